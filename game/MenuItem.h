#pragma once

#include "engine/Rect.h"
#include "engine/String.h"

// One line of text on a menu page, placed in the 800 x 600 design space: x is an offset from the anchor
// that the alignment gives within the screen (left edge, right edge or centre), y from the top.
class MenuItem
{
public:
    MenuItem(const String& text, float x, float y) : text(text), position(x, y, 0.0f, 0.0f) {}

    String text;
    Rect position;
    float scale = 1.0f;
    int alignment = 2; // TextDisplay's code: 0 left, 1 right, 2 centred
    // Drawn, but never hit, selected or stepped onto.
    bool notSelectable = false;
    // The savegame slot on the savegame pages.
    int value = 0;
};
