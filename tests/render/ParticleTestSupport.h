#pragma once

#include "engine/AsciiSerializer.h"
#include "engine/FileSystem.h"
#include "engine/Object.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// Settings text of an object, written and read through AsciiSerializer in the current directory.
namespace settings
{

inline std::string Write(Object& object, const char* name)
{
    File* file = FileSystem::Instance()->OpenWriteText("settings.txt");
    EXPECT_NE(file, nullptr);
    if (!file)
        return "";
    {
        AsciiSerializer writer(file, true);
        object.Serialize(&writer, name);
    }
    FileSystem::Instance()->Close(file);
    std::ifstream in("settings.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void Read(Object& object, const char* name, const std::string& text)
{
    std::ofstream("settings.txt") << text;
    File* file = FileSystem::Instance()->OpenReadText("settings.txt");
    ASSERT_NE(file, nullptr);
    {
        AsciiSerializer reader(file, false);
        object.Serialize(&reader, name);
    }
    FileSystem::Instance()->Close(file);
}

// The text with the first occurrence of a value line's number replaced: Replace(text, "\"Type\" 0", "\"Type\" 1").
inline std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace settings
