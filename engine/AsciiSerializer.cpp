/*
 * Turns settings values into indented text and back through one set of calls, with the writing
 * flag choosing the direction. Writing sends lines straight to the file and tracks just the
 * indentation. Reading first flattens a section into a list of entries with depths; each lookup
 * then starts at a shared cursor and, on success, moves it. BeginSection steps the cursor into a
 * section, which confines later searches to that section, and EndSection moves it past an end
 * entry. A value that is missing from the text leaves the caller's variable as it was.
 */
#include "engine/AsciiSerializer.h"

#include "engine/Color.h"
#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Tokenizer.h"
#include "engine/Vector3.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr int LINE_BUFFER_SIZE = 999;
constexpr int INDENT_STEP = 4;
constexpr int MAX_NUMBERS = 4; // a quaternion's or a colour's
const char* const ANY_NAME = "***BADHACK***";

} // namespace

AsciiSerializer::AsciiSerializer(File* file, bool writing, const char* source)
    : file(file), writing(writing), source(source ? source : "an unnamed file")
{
    if (!writing)
        Parse();
}

void AsciiSerializer::Parse()
{
    char buffer[LINE_BUFFER_SIZE];
    int depth = 0;
    while (!file->eof() && file->gets(buffer, LINE_BUFFER_SIZE)) {
        // The drop from depth 1 to 0 marks the close of the top-level section. Stopping there
        // leaves the file at the next object for another serializer.
        int before = depth;
        ParseLine(buffer, depth);
        if (before == 1 && depth == 0)
            break;
    }
}

// A section's own entry carries the outer depth, while its contents and its closing brace are one
// deeper: a top-level section is at 0, its values and its "}" at 1. Lines that start with anything
// else, such as "{", "#" or "class type:", yield no entry. Only blanks are skipped as indentation,
// not tabs.
void AsciiSerializer::ParseLine(const char* line, int& depth)
{
    while (*line == ' ')
        line++;
    if (*line == '[') {
        const char* typeEnd = strchr(line + 1, ']');
        const char* nameStart = strchr(line, '"');
        const char* nameEnd = nameStart ? strchr(nameStart + 1, '"') : nullptr;
        if (!typeEnd || !nameEnd)
            return;
        entries.push_back({SECTION_ENTRY, String(nameStart + 1, nameEnd), String(line + 1, typeEnd), depth});
        depth++;
    } else if (*line == '}') {
        entries.push_back({END_ENTRY, String(), String(), depth});
        depth--;
    } else if (*line == '"') {
        const char* keyEnd = strchr(line + 1, '"');
        if (!keyEnd)
            return;
        // The value keeps everything after the key's closing quote, the separating blank included;
        // the readers deal with that.
        entries.push_back({VALUE_ENTRY, String(line + 1, keyEnd), String(keyEnd + 1), depth});
    }
}

void AsciiSerializer::WriteLine(const char* format, ...)
{
    // Pads an empty string to the current indentation, which prints that many blanks.
    file->printf("%*s", indentation, "");
    va_list args;
    va_start(args, format);
    file->vprintf(format, args);
    va_end(args);
    file->printf("\n");
}

// A null type skips the comparison with the entry's value, which for a value entry is its text and
// not a type.
bool AsciiSerializer::Matches(int at, EntryKind kind, const char* key, const char* type) const
{
    const Entry& entry = entries[at];
    return entry.kind == kind && entry.key == key && (!type || entry.value == type);
}

bool AsciiSerializer::Search(EntryKind kind, const char* key, const char* type)
{
    int count = static_cast<int>(entries.size());
    if (count == 0)
        return false;
    // A cursor past the end searches from the last entry instead.
    int at = cursor < count ? cursor : count - 1;
    int depth = entries[at].depth;
    // From a value at depth 1 this walks back to just after the section's entry at depth 0, so
    // lookups can come in any order. The first match from there wins, and a failed search leaves
    // the cursor alone.
    while (at > 0 && entries[at - 1].depth >= depth)
        at--;
    for (; at < count - 1 && entries[at].depth >= depth; at++) {
        if (Matches(at, kind, key, type)) {
            cursor = at;
            return true;
        }
    }
    return false;
}

bool AsciiSerializer::FindEntry(const char* name)
{
    // Trying the cursor first saves a search when values are read in file order. It also lets
    // adjacent entries of the same name be read one after another, where a search would return the
    // first each time.
    if (cursor < static_cast<int>(entries.size()) && Matches(cursor, VALUE_ENTRY, name, nullptr))
        return true;
    if (Search(VALUE_ENTRY, name, nullptr))
        return true;
    DebugPrint("AsciiDialogSerializer: FindEntry <%s> not found (started search in %d)\n", name, cursor);
    return false;
}

bool AsciiSerializer::FindSection(const char* typeName, const char* name)
{
    if (cursor < static_cast<int>(entries.size())) {
        bool anyName = strcmp(name, ANY_NAME) == 0;
        // For the wildcard, the entry is compared with its own key, which leaves the type to
        // decide. The search below has no wildcard and looks for the name literally.
        if (Matches(cursor, SECTION_ENTRY, anyName ? entries[cursor].key.c_str() : name, typeName))
            return true;
    }
    if (Search(SECTION_ENTRY, name, typeName))
        return true;
    DebugPrint("AsciiDialogSerializer: FindSection <%s> not found\n", name);
    return false;
}

const String* AsciiSerializer::ReadValue(const char* name)
{
    if (!FindEntry(name))
        return nullptr;
    // The pointer stays valid because the entry list does not change after parsing.
    return &entries[cursor++].value;
}

bool AsciiSerializer::ReadFloats(const char* name, const String& text, float* numbers, int count)
{
    Tokenizer tokens(text, " \t");
    // Numbers are gathered here first, so a bad third one does not leave the caller's first two
    // overwritten. The count must not exceed MAX_NUMBERS.
    float read[MAX_NUMBERS];
    for (int i = 0; i < count; i++) {
        read[i] = tokens.NextFloat();
        if (!std::isfinite(read[i])) {
            Refuse(name, text, "is not a finite number");
            return false;
        }
    }
    std::copy(read, read + count, numbers);
    return true;
}

void AsciiSerializer::Refuse(const char* name, const String& text, const char* why)
{
    // Trims a copy for the message; the parsed entry stays as it is.
    String shown = text;
    shown.erase(0, shown.find_first_not_of(" \t"));
    shown.erase(shown.find_last_not_of(" \t\r\n") + 1);
    DebugWarning("%s: \"%s\" %s (%s): the value is kept\n", source.c_str(), name, why, shown.c_str());
}

void AsciiSerializer::Value(const char* name, Quaternion* value)
{
    if (writing) {
        WriteLine("\"%s\" %f %f %f %f", name, value->w, value->x, value->y, value->z);
    } else if (const String* text = ReadValue(name)) {
        float n[4];
        if (ReadFloats(name, *text, n, 4))
            *value = Quaternion(n[0], n[1], n[2], n[3]);
    }
}

void AsciiSerializer::Value(const char* name, Color* value)
{
    if (writing) {
        WriteLine("\"%s\" %f %f %f %f", name, value->r, value->g, value->b, value->a);
    } else if (const String* text = ReadValue(name)) {
        float n[4];
        if (ReadFloats(name, *text, n, 4))
            value->Set(n[0], n[1], n[2], n[3]);
    }
}

void AsciiSerializer::Value(const char* name, Vector3* value)
{
    if (writing) {
        WriteLine("\"%s\" %f %f %f", name, value->x, value->y, value->z);
    } else if (const String* text = ReadValue(name)) {
        float n[3];
        // Fewer than three tokens keep the old vector without a warning, whereas a quaternion or
        // colour takes 0 for missing numbers.
        if (Tokenizer(*text, " \t").GetCount() >= 3 && ReadFloats(name, *text, n, 3))
            value->Set(n[0], n[1], n[2]);
    }
}

void AsciiSerializer::Value(const char* name, String* value)
{
    if (writing) {
        WriteLine("\"%s\" \"%s\"", name, value->c_str());
    } else if (const String* text = ReadValue(name)) {
        // Takes what lies between the first and the last quote, so quotes inside survive: "say
        // "hi"" gives say "hi". With no quote or a single one, the string becomes empty.
        size_t first = text->find('"');
        size_t last = text->rfind('"');
        if (first == String::npos || first == last)
            value->clear();
        else
            *value = text->substr(first + 1, last - first - 1);
    }
}

void AsciiSerializer::Value(const char* name, bool* value)
{
    // Starts from the current value, so a missing or refused number leaves the flag unchanged. Any
    // number other than 0 reads as true.
    int number = *value ? 1 : 0;
    Value(name, &number);
    *value = number != 0;
}

void AsciiSerializer::Value(const char* name, float* value)
{
    if (writing) {
        WriteLine("\"%s\" %f", name, *value);
    } else if (const String* text = ReadValue(name)) {
        // The result can be ignored, since the value is stored only on success.
        ReadFloats(name, *text, value, 1);
    }
}

void AsciiSerializer::Value(const char* name, int* value)
{
    if (writing) {
        WriteLine("\"%s\" %d", name, *value);
    } else if (const String* text = ReadValue(name)) {
        // strtoll, not "%d": a number beyond the int's range must not wrap into a plausible one.
        String token = Tokenizer(*text, " \t").NextString();
        char* end = nullptr;
        // strtoll sets errno on a range error but does not clear it on success, so an old ERANGE
        // would be mistaken for a new one.
        errno = 0;
        long long number = strtoll(token.c_str(), &end, 10);
        // Text without leading digits gives 0, while 3000000000 is refused and the old value
        // stays. Digits followed by other characters count up to those: "12abc" gives 12.
        if (end == token.c_str())
            *value = 0;
        else if (errno == ERANGE || number < INT_MIN || number > INT_MAX)
            Refuse(name, *text, "does not fit an int");
        else
            *value = int(number);
    }
}

void AsciiSerializer::Value(const char* name, Object* child)
{
    // A null child writes and reads nothing. A reader fills an object that already exists; the
    // class line written here is not used to create one.
    if (!child)
        return;
    if (writing)
        WriteLine("class type: \"class %s\"", child->GetClassName());
    child->Serialize(this, name);
}

void AsciiSerializer::BeginSection(const char* typeName, const char* name)
{
    if (writing) {
        WriteLine("[%s] \"%s\"", typeName, name);
        WriteLine("{");
        indentation += INDENT_STEP;
    } else if (FindSection(typeName, name)) {
        // The entry after the section's own is one level deeper, even in an empty section, where
        // it is the closing brace. That depth is what keeps searches inside.
        cursor++;
    }
}

void AsciiSerializer::EndSection()
{
    if (writing) {
        indentation = indentation > INDENT_STEP ? indentation - INDENT_STEP : 0;
        WriteLine("}");
        file->printf("\n");
        return;
    }
    int count = static_cast<int>(entries.size());
    int start = cursor;
    while (cursor < count - 1 && entries[cursor].kind != END_ENTRY)
        cursor++;
    cursor++;
    // The end of the outermost section is normally the last entry. Stepping past it would leave
    // the cursor outside the list, so it returns to where it was.
    if (cursor >= count)
        cursor = start;
}

void AsciiSerializer::Comment(const char* text)
{
    if (!writing)
        return;
    // An empty text gives a blank line without indentation or "#".
    if (text[0] == '\0')
        file->printf("\n");
    else
        WriteLine("# %s", text);
}
