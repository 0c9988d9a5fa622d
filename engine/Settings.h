#pragma once

#include "engine/String.h"

#include <vector>

// One loaded settings file: lines of a name and its values, "#" comment lines and SECTION/ENDSECTION blocks.
class Settings
{
public:
    bool Load(const char* fileName);
    // The first line that holds the setting, inside the section when one is given; names and sections
    // match without regard to case.
    bool Find(String& line, const char* name, const char* section) const;

private:
    String fileName;
    std::vector<String> lines;
};
