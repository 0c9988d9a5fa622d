#pragma once

#include "engine/Singleton.h"
#include "engine/String.h"

#include <map>

// The player-visible texts, by number. A number may carry several texts, its lines 0, 1, ...
class TextManager : public Singleton<TextManager>
{
public:
    // Adds the rows of a text table: "id;text" rows ending in carriage returns, "#" comment rows, quoted
    // text with doubled quotes. Loading more files adds to the table.
    bool Load(const char* path);
    String GetText(int id, int line) const;
    bool HasText(int id, int line) const;
    bool Clear();

private:
    void ParseLine(const String& line);
    // The line-th text of the id, or null.
    const String* Find(int id, int line) const;

    std::multimap<int, String> texts;
};
