#pragma once

#include "engine/Rect.h"
#include "game/MenuItem.h"
#include "render/TextDisplay.h"

// The rectangle of a menu item's text as the menu draws it, in pixels from the item's anchor.
inline Rect MenuItemText(const MenuItem& entry)
{
    TextDisplay* display = TextDisplay::Instance();
    display->PushState();
    display->SetFont("headline");
    display->style.xScale = display->style.yScale = entry.scale;
    display->horizontalAlignment = entry.alignment;
    Rect text = display->GetTextRect(entry.text.c_str());
    display->PopState();
    display->horizontalAlignment = 0;
    return text;
}
