/*
 * Reads text tables into a multimap from number to text and answers lookups by number and line.
 * Load reads the whole file, cuts it into rows and hands each to ParseLine, which takes the number
 * itself and the text from ExtractText. GetText and HasText both go through Find, so they agree on
 * what exists. A miss in GetText is logged and gives a visible marker text.
 */
#include "engine/TextManager.h"

#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/FileUtil.h"

#include <cstdio>
#include <vector>

namespace
{

constexpr size_t MAX_LINE_LENGTH = 9999;
// Far beyond any text table; a larger file is not read into memory.
constexpr size_t MAX_FILE_BYTES = 64 << 20;
const char* const TEXT_NOT_FOUND = "**TEXT*NOT*FOUND***";

// The text column: from after the first ';' to the next ';' outside quotes. A quote toggles quoting, two
// quotes stand for one.
String ExtractText(const String& line)
{
    String text;
    size_t at = line.find(';');
    if (at == String::npos)
        return text;
    bool quoted = false;
    for (at++; at < line.size(); at++) {
        char c = line[at];
        // The pair must be tested before the single quote, or it would toggle twice and vanish.
        // The row 5;"say ""hi""";note gives say "hi", and the last ';' ends the text.
        if (c == '"' && at + 1 < line.size() && line[at + 1] == '"') {
            text += '"';
            at++;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            break;
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace

bool TextManager::Load(const char* path)
{
    if (!FileUtil::FileExists(path)) {
        DebugError("could not open text file: %s\n", path);
        return false;
    }
    int64_t length = FileUtil::FileLength(path);
    if (!FileUtil::FitsLimit(path, length, MAX_FILE_BYTES))
        return false;
    File* file = FileSystem::Instance()->OpenRead(path);
    if (!file)
        return false;
    std::vector<char> buffer(static_cast<size_t>(length));
    int got = file->read(buffer.data(), static_cast<int>(buffer.size()));
    FileSystem::Instance()->Close(file);
    // A short read keeps just the bytes that arrived; a count of 0 or below leaves no rows.
    buffer.resize(got > 0 ? got : 0);

    // Only a carriage return ends a line; line feeds are dropped wherever they stand.
    const size_t before = texts.size();
    String line;
    size_t at = 0;
    while (at < buffer.size()) {
        line.clear();
        bool cut = false;
        for (; at < buffer.size() && buffer[at] != '\r'; at++) {
            if (buffer[at] == '\n')
                continue;
            if (line.size() < MAX_LINE_LENGTH)
                line += buffer[at];
            else
                cut = true;
        }
        if (cut)
            DebugWarning("text file %s: a line longer than %d characters is cut\n", path,
                         static_cast<int>(MAX_LINE_LENGTH));
        while (at < buffer.size() && (buffer[at] == '\r' || buffer[at] == '\n'))
            at++;
        ParseLine(line);
    }
    if (texts.size() == before)
        DebugError("text file %s holds no texts\n", path);
    return true;
}

void TextManager::ParseLine(const String& line)
{
    int id = 0;
    if (line.empty() || line[0] == '#' || sscanf(line.c_str(), "%d", &id) != 1)
        return;
    texts.emplace(id, ExtractText(line));
}

const String* TextManager::Find(int id, int line) const
{
    // For an absent id this lands on the next higher one or the end, and a line number too high
    // steps there too; the test after the loop catches both.
    auto it = texts.lower_bound(id);
    for (int step = 0; it != texts.end() && it->first == id && step < line; step++)
        ++it;
    if (it == texts.end() || it->first != id)
        return nullptr;
    return &it->second;
}

String TextManager::GetText(int id, int line) const
{
    if (const String* text = Find(id, line))
        return *text;
    DebugError("Could not find Text #%d, line %d\n", id, line);
    return TEXT_NOT_FOUND;
}

bool TextManager::HasText(int id, int line) const
{
    return Find(id, line) != nullptr;
}

bool TextManager::Clear()
{
    texts.clear();
    return true;
}
