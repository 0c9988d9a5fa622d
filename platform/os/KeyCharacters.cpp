/*
 * Turns a virtual-key code into its unshifted character: letters, digits and the space stand for
 * themselves, and a table supplies the punctuation.
 */
#include "platform/os/KeyCharacters.h"

#include "platform/os/VirtualKeys.h"

namespace
{

struct KeyCharacter {
    unsigned code;
    unsigned character;
};

const KeyCharacter PUNCTUATION[] = {
    {VK_OEM_1, ';'},      {VK_OEM_PLUS, '='}, {VK_OEM_COMMA, ','}, {VK_OEM_MINUS, '-'},
    {VK_OEM_PERIOD, '.'}, {VK_OEM_2, '/'},    {VK_OEM_3, '`'},     {VK_OEM_4, '['},
    {VK_OEM_5, '\\'},     {VK_OEM_6, ']'},    {VK_OEM_7, '\''},    {VK_OEM_102, '\\'},
};

} // namespace

unsigned MapVirtualKeyA(unsigned code, unsigned mapType)
{
    if (mapType != MAPVK_VK_TO_CHAR)
        return 0;
    bool letter = code >= 'A' && code <= 'Z';
    bool digit = code >= '0' && code <= '9';
    // A letter's code is its capital character, so 'A' comes back as 65 without a table entry.
    if (letter || digit || code == VK_SPACE)
        return code;
    for (const KeyCharacter& key : PUNCTUATION)
        if (key.code == code)
            return key.character;
    return 0;
}
