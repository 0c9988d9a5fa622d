/*
 * Parses settings text into sections of key and value strings, in the order they are first met,
 * and converts a value to a number only when asked. Load feeds lines to ReadLine, which keeps the
 * current section in a string owned by Load and stores through SetValue. The typed getters share
 * LookUp, which also writes: it adds a key it cannot find to a known section, so they are not
 * const. Sections are only appended, which keeps the cached index valid.
 */
#include "physics/IniFile.h"

#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr int LINE_BUFFER_SIZE = 150; // longer lines arrive in chunks, each read as a line of its own
constexpr int MESSAGE_SIZE = 120;

void ReportMissing(const char* section, const char* key)
{
    char message[MESSAGE_SIZE];
    if (key)
        snprintf(message, sizeof(message), "Key[%s][%s] - not defined", section, key);
    else
        snprintf(message, sizeof(message), "Key[%s][*] - not defined", section);
    DebugPrint("%s\n", message);
}

// Trailing spaces go too, so a line of spaces alone ends up empty and is skipped; tabs stay.
void StripLineEnd(char* line)
{
    size_t length = strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r' || line[length - 1] == ' '))
        line[--length] = '\0';
}

} // namespace

int IniFile::Load(const char* fileName)
{
    File* file = FileSystem::Instance()->OpenReadText(fileName);
    if (!file)
        return 1;
    String currentSection;
    char line[LINE_BUFFER_SIZE];
    while (!file->eof() && file->gets(line, LINE_BUFFER_SIZE))
        ReadLine(line, currentSection);
    FileSystem::Instance()->Close(file);
    return 0;
}

void IniFile::ReadLine(char* line, String& currentSection)
{
    // Tested on the raw line, so a semicolon after a leading space does not start a comment.
    if (line[0] == ';')
        return;
    StripLineEnd(line);
    size_t length = strlen(line);
    if (length == 0)
        return;
    if (line[0] == '[') {
        // The name lies between the first and the last character, whatever they are.
        currentSection = length >= 2 ? String(line + 1, length - 2) : String();
        return;
    }
    // The first equals sign splits the line: "a=b=c" gives key "a" and value "b=c". Spaces next to
    // the sign stay in the key or value, and a line without one is ignored.
    const char* equals = strchr(line, '=');
    if (equals)
        SetValue(currentSection, String(line, size_t(equals - line)), String(equals + 1));
}

void IniFile::SetValue(const String& section, const String& key, const String& value)
{
    int index = FindSection(section.c_str());
    if (index < 0) {
        sections.push_back({section, {}});
        index = int(sections.size()) - 1;
    }
    for (Entry& entry : sections[index].entries) {
        if (entry.key == key) {
            entry.value = value;
            return;
        }
    }
    sections[index].entries.push_back({key, value});
}

int IniFile::FindSection(const char* name) const
{
    for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].name == name)
            return int(i);
    }
    return -1;
}

// Only a found section is taken from the cache, so a section that a later file adds is found.
int IniFile::FindCachedSection(const char* name)
{
    if (cachedSection >= 0 && cachedName == name)
        return cachedSection;
    cachedName = name;
    cachedSection = FindSection(name);
    return cachedSection;
}

const String* IniFile::LookUp(int section, const char* sectionName, const char* key)
{
    if (section < 0) {
        ReportMissing(sectionName, nullptr);
        return nullptr;
    }
    std::vector<Entry>& entries = sections[section].entries;
    for (const Entry& entry : entries) {
        if (entry.key == key)
            return &entry.value;
    }
    ReportMissing(sectionName, key);
    // The empty entry keeps the next lookup of this key from being reported again. The returned
    // pointer lasts only until entries grows, so the getters use it at once.
    entries.push_back({key, String()});
    return &entries.back().value;
}

float IniFile::GetFloat(const char* section, const char* key)
{
    const String* value = LookUp(FindCachedSection(section), section, key);
    return value ? strtof(value->c_str(), nullptr) : 0.0f;
}

int IniFile::GetInt(const char* section, const char* key)
{
    const String* value = LookUp(FindCachedSection(section), section, key);
    if (!value)
        return 0;
    long number = strtol(value->c_str(), nullptr, 10);
    // Where long is wider than int, 3000000000 is held to INT_MAX instead of wrapping.
    return number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : int(number);
}

bool IniFile::FindNonFiniteNumber(String& section, String& key) const
{
    for (const Section& candidate : sections) {
        for (const Entry& entry : candidate.entries) {
            char* end = nullptr;
            const float number = strtof(entry.value.c_str(), &end);
            if (end != entry.value.c_str() && !std::isfinite(number)) {
                section = candidate.name;
                key = entry.key;
                return true;
            }
        }
    }
    return false;
}

String IniFile::GetString(const char* section, const char* key)
{
    // Searches afresh and leaves the cached section of the number getters in place.
    const String* value = LookUp(FindSection(section), section, key);
    return value ? *value : String();
}
