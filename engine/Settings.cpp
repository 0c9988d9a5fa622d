#include "engine/Settings.h"

#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/Tokenizer.h"

namespace
{

constexpr int LINE_BUFFER_SIZE = 999;

String Upper(String text)
{
    text.ToUpper();
    return text;
}

} // namespace

bool Settings::Load(const char* name)
{
    fileName = name;
    File* file = FileSystem::Instance()->OpenReadText(name);
    if (!file) {
        DebugError("Settings::Load could not open file <%s>\n", name);
        return false;
    }
    // A read error ends the loop as well as the end of the file, so an unreadable file cannot hang loading.
    char buffer[LINE_BUFFER_SIZE];
    while (!file->eof() && file->gets(buffer, LINE_BUFFER_SIZE)) {
        String line(buffer);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.push_back(line);
    }
    FileSystem::Instance()->Close(file);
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
