#include "editor/MessageWindow.h"

void CMessageWindow::AddMessage(const char* text)
{
    String line(text);
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    lines.push_back(line);
}

void CMessageWindow::Clear()
{
    lines.clear();
}
