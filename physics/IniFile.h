#pragma once

#include "engine/String.h"

#include <vector>

// Reads a text file of "[section]" lines and "key=value" lines and answers typed lookups by section and key.
// Names and keys are compared exactly. A lookup of a missing section or key is reported once in the log and
// answered with 0 or the empty text.
class IniFile
{
public:
    // 0 when the file was read, 1 when it could not be opened (nothing changes then). Loading a second file
    // adds to what is held; a key read again replaces its value.
    int Load(const char* fileName);

    float GetFloat(const char* section, const char* key);
    int GetInt(const char* section, const char* key);
    String GetString(const char* section, const char* key);

    // The first value (in file order) whose leading number, as GetFloat reads it, is not finite ("nan",
    // "inf", "1e999"); false when there is none.
    bool FindNonFiniteNumber(String& section, String& key) const;

private:
    struct Entry {
        String key;
        String value;
    };

    struct Section {
        String name;
        std::vector<Entry> entries;
    };

    void ReadLine(char* line, String& currentSection);
    void SetValue(const String& section, const String& key, const String& value);
    int FindSection(const char* name) const;
    int FindCachedSection(const char* name);
    // The value of the key in the section; a missing key is reported and added with an empty value.
    const String* LookUp(int section, const char* sectionName, const char* key);

    std::vector<Section> sections;
    String cachedName;
    int cachedSection = -1;
};
