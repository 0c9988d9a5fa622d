/*
 * Reads an open savegame into memory, cuts it into lines and decides whether the whole of it can
 * be accepted. Check goes through size, bytes and header, then passes each later line to
 * CheckBlockLine, which hands the lines inside a block's section to CheckSectionLine. The line
 * checks share expect, depth and blocks, which carry the place within the block structure from one
 * line to the next. A fault ends the check at once, and its text is kept for the caller.
 */
#include "game/SavegameText.h"

#include "engine/File.h"
#include "game/BlockLines.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{

const char* const LEVEL_PREFIX = "level:";
const char* const CLASS_LINE_PREFIX = "class type:";
const char* const BLANKS = " \t";

bool StartsWith(const char* text, const char* prefix)
{
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

bool IsBlank(const char* text)
{
    return text[strspn(text, BLANKS)] == '\0';
}

// Text files carry no control characters but tabs and line ends.
bool IsBinary(unsigned char c)
{
    // The unsigned type keeps bytes from 0x80 up positive, so accented letters pass. A zero byte
    // is refused, and so the C string calls further down see each line to its end.
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}

// A whole integer within the int's range, blanks around it allowed.
bool ParseInt(const char* text, int& value)
{
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    long long number = strtoll(text, &end, 10);
    // The long long leaves room to compare: 2147483648 parses and is then refused as above
    // INT_MAX. On refusal value keeps what it had.
    if (end == text || !IsBlank(end) || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return false;
    value = int(number);
    return true;
}

// The text between the first two double quotes; empty without them.
String QuotedText(const char* line)
{
    const char* open = strchr(line, '"');
    const char* close = open ? strchr(open + 1, '"') : nullptr;
    return close ? String(open + 1, close) : String();
}

bool IsIntegerToken(const String& token)
{
    // A sign alone is no integer: for "-" digits is 1, which is not below the size of 1.
    size_t digits = token[0] == '-' || token[0] == '+' ? 1 : 0;
    return digits < token.size() && token.find_first_not_of("0123456789", digits) == String::npos;
}

// Every blank-separated word is a number; an integer fits an int.
bool AreNumbers(const char* text)
{
    int count = 0;
    for (const char* at = text + strspn(text, BLANKS); *at; at += strspn(at, BLANKS), count++) {
        String token(at, at + strcspn(at, BLANKS));
        at += token.size();
        int integer = 0;
        // 3000000000 is refused here, while 3000000000.0 has a point and needs only to satisfy
        // strtod.
        if (IsIntegerToken(token) && !ParseInt(token.c_str(), integer))
            return false;
        char* end = nullptr;
        strtod(token.c_str(), &end);
        if (end != token.c_str() + token.size())
            return false;
    }
    // A name with nothing after it has no words and is refused.
    return count > 0;
}

} // namespace

// Needs a fresh object: expect, depth, blocks and fault are not reset here.
bool SavegameText::Check(File* file)
{
    int64_t size = file->size();
    if (size < 0 || size > MAX_BYTES) {
        fault = FormatString("is %lld bytes long, larger than any savegame", static_cast<long long>(size));
        return false;
    }
    String bytes(size_t(size), '\0');
    if (file->read(bytes.data(), int(size)) != size)
        return Fail(0, "cannot be read whole");
    std::vector<String> lines;
    // A line feed at the very end adds no empty last line, since start then equals the size and
    // the loop stops.
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find('\n', start);
        if (end == String::npos)
            end = bytes.size();
        String line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (unsigned char c : line)
            if (IsBinary(c))
                return Fail(int(lines.size()) + 1, "holds binary data");
        lines.push_back(line);
        start = end + 1;
    }
    if (!CheckHeader(lines))
        return false;
    for (size_t i = SAVEGAME_HEADER_LINES; i < lines.size(); i++)
        if (!CheckBlockLine(lines[i], int(i) + 1))
            return false;
    // Catches a file cut off after a block start, after a class line or within an open section.
    if (expect != BLOCK_START)
        return Fail(int(lines.size()), "ends inside a block");
    if (blocks == 0)
        return Fail(int(lines.size()), "holds no block");
    return true;
}

bool SavegameText::CheckHeader(const std::vector<String>& lines)
{
    // Must come before the reads of lines[1] and lines[2]. An empty file passes 0 to Fail, which
    // then names no line.
    if (lines.size() < SAVEGAME_HEADER_LINES)
        return Fail(int(lines.size()), "ends within its header");
    info = lines[1];
    const String& levelLine = lines[2];
    if (!StartsWith(levelLine.c_str(), LEVEL_PREFIX) || !ParseInt(levelLine.c_str() + strlen(LEVEL_PREFIX), level)) {
        level = 0;
        return Fail(SAVEGAME_HEADER_LINES, "names no level that an int holds");
    }
    return true;
}

// Outside a block only blank lines, comments and block starts; a block is its class line and one section.
bool SavegameText::CheckBlockLine(const String& line, int number)
{
    const char* text = line.c_str();
    switch (expect) {
    case BLOCK_START:
        if (StartsWith(text, OBJECT_START) || StartsWith(text, DYNAMIC_OBJECT_START)) {
            expect = CLASS_LINE;
            blocks++;
            return true;
        }
        if (IsBlank(text) || text[0] == '#')
            return true;
        return Fail(number, "stands outside any block");
    case CLASS_LINE:
        expect = SECTION;
        if (!StartsWith(text, CLASS_LINE_PREFIX))
            return Fail(number, "is no class line");
        // blocks was already raised at the block start, so 1 means the first block.
        if (blocks == 1)
            levelClass = QuotedText(text);
        return true;
    case SECTION:
        return CheckSectionLine(text + strspn(text, " "), number);
    }
    return false;
}

// The lines the settings reader takes, each whole; a line it would pass over is a fault here.
bool SavegameText::CheckSectionLine(const char* line, int number)
{
    if (*line == '\0' || *line == '#' || StartsWith(line, CLASS_LINE_PREFIX))
        return true;
    if (*line == '[') {
        const char* nameStart = strchr(line, '"');
        if (!strchr(line, ']') || !nameStart || !strchr(nameStart + 1, '"'))
            return Fail(number, "is a section line without its type or name");
        // Depth counts section lines, not opening braces: a section with one nested inside goes 1,
        // 2, then 1 and 0 at the two closing braces, and 0 ends the block.
        depth++;
        return true;
    }
    // Stands ahead of the brace tests, so a closing brace cannot take depth below 0.
    if (depth == 0)
        return Fail(number, "stands in a block before its section");
    if (*line == '{')
        return true;
    if (*line == '}') {
        if (--depth == 0)
            expect = BLOCK_START;
        return true;
    }
    if (*line == '"') {
        const char* keyEnd = strchr(line + 1, '"');
        if (!keyEnd)
            return Fail(number, "is a value without the end of its name");
        const char* value = keyEnd + 1 + strspn(keyEnd + 1, BLANKS);
        if (*value == '"')
            return strchr(value + 1, '"') != nullptr || Fail(number, "is a text without its closing quote");
        return AreNumbers(value) || Fail(number, "is a value that is not a number, or not one that fits");
    }
    if (StartsWith(line, OBJECT_START) || StartsWith(line, DYNAMIC_OBJECT_START))
        return Fail(number, "starts a block before the one above closes");
    return Fail(number, "is no line of a section");
}

bool SavegameText::Fail(int number, const char* what)
{
    if (fault.empty())
        fault = number > 0 ? FormatString("line %d %s", number, what) : String(what);
    return false;
}
