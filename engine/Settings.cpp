#include "engine/Settings.h"

#include "engine/Debug.h"
#include "engine/FileUtil.h"
#include "engine/Tokenizer.h"

namespace
{

// A configuration is a few lines long: a larger file is not one.
constexpr size_t MAXIMUM_FILE_SIZE = 16 * 1024 * 1024;

String Upper(String text)
{
    text.ToUpper();
    return text;
}

} // namespace

bool Settings::Load(const char* name)
{
    fileName = name;
    // Lines are read whole, whatever their length: the tail of a long comment is no setting.
    std::string bytes;
    if (FileUtil::ReadWholeFile(name, bytes, MAXIMUM_FILE_SIZE) != FileUtil::ReadResult::Read) {
        DebugError("Settings::Load could not open file <%s>\n", name);
        return false;
    }
    for (String& line : FileUtil::SplitLines(bytes)) {
        // Every reader stops at a NUL byte: the line is read up to it, and said to be damaged.
        if (size_t end = line.find('\0'); end != String::npos) {
            DebugError("Settings::Load: line %zu of <%s> holds a NUL byte: it is read up to it\n", lines.size() + 1,
                       name);
            line.resize(end);
        }
        lines.push_back(std::move(line));
    }
    return true;
}

bool Settings::Find(String& line, const char* name, const char* section) const
{
    String wantedName = Upper(name);
    String wantedSection = section ? Upper(section) : String();
    bool inSection = false;
    for (const String& candidate : lines) {
        Tokenizer words(candidate, " \t");
        if (candidate[0] == '#' || words.GetCount() == 0)
            continue;
        String first = Upper(words.NextString());
        if (first == "SECTION") {
            if (words.GetRemaining() > 0) {
                if (section && Upper(words.NextString()) == wantedSection)
                    inSection = true;
            } else {
                DebugError("Section defined without name\n");
            }
        }
        if (first == "ENDSECTION")
            inSection = false;
        if ((!section || inSection) && first == wantedName) {
            line = candidate;
            return true;
        }
    }
    return false;
}
