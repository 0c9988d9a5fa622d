/*
 * Lists the characters of a text that cannot be kept: double quotes, control characters, bytes
 * that form no UTF-8 character and whatever Overlay cannot draw. The text is decoded one character
 * at a time, and replacement characters are first traced back to the originals that Overlay
 * recorded. Each one found is named once, in order of appearance, with its code; the result is
 * empty when there is none.
 */
#include "editor/UnkeptCharacters.h"

#include "engine/String.h"
#include "platform/app/Overlay.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr unsigned NO_CHARACTER = 0xFFFFFFFF;

// The UTF-8 character at the position, which moves past it; NO_CHARACTER for a byte that starts none.
unsigned NextCharacter(const std::string& text, size_t& at)
{
    unsigned char lead = static_cast<unsigned char>(text[at++]);
    int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0)
        return NO_CHARACTER;
    // Strips the length bits from the lead byte: 0xC3 has one more byte, so 0xC3 & 0x1F = 3, and
    // 0xA9 then makes 3 << 6 | 0x29 = 0xE9.
    unsigned character = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 0; i < more; ++i, ++at) {
        // The position stays on the byte that did not fit, so it is read next as a character of
        // its own.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            return NO_CHARACTER;
        character = character << 6 | (static_cast<unsigned char>(text[at]) & 0x3F);
    }
    return character;
}

std::string Utf8(unsigned character)
{
    std::string text;
    if (character < 0x80) {
        text += char(character);
    } else if (character < 0x800) {
        text += char(0xC0 | character >> 6);
        text += char(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        text += char(0xE0 | character >> 12);
        text += char(0x80 | (character >> 6 & 0x3F));
        text += char(0x80 | (character & 0x3F));
    } else {
        text += char(0xF0 | character >> 18);
        text += char(0x80 | (character >> 12 & 0x3F));
        text += char(0x80 | (character >> 6 & 0x3F));
        text += char(0x80 | (character & 0x3F));
    }
    return text;
}

} // namespace

std::string UnkeptCharacters(const std::string& text)
{
    const std::string REPLACEMENT = Utf8(0xFFFD);
    std::vector<unsigned> replaced = Overlay::ReplacedCharacters();
    int stoodIn = 0;
    for (size_t at = text.find(REPLACEMENT); at != std::string::npos; at = text.find(REPLACEMENT, at + 1))
        ++stoodIn;
    // The marks in the text are matched to the end of the record: with 5 recorded and 2 marks,
    // they take entries 3 and 4. With 2 recorded and 3 marks the start is -1, so the first mark
    // stands for itself.
    int nextReplaced = int(replaced.size()) - stoodIn;
    std::string named;
    std::vector<unsigned> seen;
    for (size_t at = 0; at < text.size();) {
        size_t start = at;
        unsigned character = NextCharacter(text, at);
        std::string shown = text.substr(start, at - start);
        if (character == 0xFFFD && nextReplaced++ >= 0) {
            // The condition has already advanced the index, hence the - 1.
            character = replaced[nextReplaced - 1];
            shown = Utf8(character);
        }
        // The range tests come first, so CanDraw is not asked about control characters or
        // NO_CHARACTER.
        bool kept = character != NO_CHARACTER && character != '"' && character >= 0x20 && character != 0x7F &&
                    Overlay::CanDraw(character);
        if (kept || std::find(seen.begin(), seen.end(), character) != seen.end())
            continue;
        seen.push_back(character);
        // Control characters and stray bytes get their code alone: a tab becomes (U+0009), while a
        // quote is shown before (U+0022).
        shown = character >= 0x20 && character != 0x7F && character != NO_CHARACTER ? shown + " " : "";
        String code = character == NO_CHARACTER ? FormatString("byte 0x%02X", static_cast<unsigned char>(text[start]))
                                                : FormatString("(U+%04X)", character);
        named += (named.empty() ? "" : ", ") + shown;
        named += code;
    }
    return named;
}
