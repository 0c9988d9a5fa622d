#pragma once

#include "engine/String.h"

#include <vector>

// The messages window: every logged text as one list line, the last line selected.
class CMessageWindow
{
public:
    // Appends the text without one trailing newline.
    void AddMessage(const char* text);
    void Clear();

    const std::vector<String>& GetLines() const { return lines; }
    // The selected line, -1 when the list is empty.
    int GetSelection() const { return static_cast<int>(lines.size()) - 1; }

private:
    std::vector<String> lines;
};
