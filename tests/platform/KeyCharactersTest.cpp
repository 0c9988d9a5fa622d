/*
 * Checks that a virtual key code maps to its key's character, letters as capitals, and to 0 where
 * there is none.
 */
#include "platform/os/KeyCharacters.h"

#include "platform/os/VirtualKeys.h"

#include <gtest/gtest.h>

TEST(KeyCharactersTest, KeysTypeTheirUnshiftedCharacterOrNothing)
{
    // Codes name keys, not characters: 'a' is 0x61, the code of VK_NUMPAD1, so it gives 0.
    const struct {
        unsigned code;
        unsigned character;
    } cases[] = {
        {'A', 'A'},          {'Z', 'Z'},          {'0', '0'},      {'9', '9'},   {VK_SPACE, ' '},
        {VK_OEM_COMMA, ','}, {VK_OEM_MINUS, '-'}, {VK_RETURN, 0},  {VK_BACK, 0}, {VK_SHIFT, 0},
        {VK_LEFT, 0},        {VK_F1, 0},          {VK_NUMPAD0, 0}, {'a', 0},     {0, 0},
    };
    for (const auto& key : cases)
        EXPECT_EQ(MapVirtualKeyA(key.code, MAPVK_VK_TO_CHAR), key.character) << key.code;
    EXPECT_EQ(MapVirtualKeyA('A', 0), 0u);
}
