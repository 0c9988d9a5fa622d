#pragma once

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Singleton.h"
#include "engine/String.h"

#include <map>
#include <vector>

class Font;

// Colour, scales and font of a run of text.
class TextStyle
{
public:
    Color colour = COLOR_WHITE;
    float xScale = 1.0f;
    float yScale = 1.0f;
    Font* font = nullptr; // none measures 0 and draws nothing
};

// One element of a laid-out text: a word, a single space or the text between a tag's angle brackets.
class TextRun
{
public:
    enum Kind { WORD = 0, SPACE = 1, TAG = 2, DROPPED_SPACE = 3 };

    String text;
    int kind = WORD;
    Rect rect; // screen pixels
    TextStyle style;
    int line = 0; // -1 for a dropped space
};

// Draws screen text in the bitmap fonts: one string with formatting tags in angle brackets ("color r g b a",
// "scale s", "font name", "br", "center", "halign word", "valign word" and their closing tags) is broken into
// lines that fit the text box, placed from the box's top down, aligned and drawn one quad per character.
class TextDisplay : public Singleton<TextDisplay>
{
public:
    enum Alignment { ALIGN_RIGHT = 1, ALIGN_CENTER = 2, ALIGN_TOP = 3, ALIGN_BOTTOM = 4 };

    // Selects the font "default", white, scales and factors 1, left and top alignment, no saved styles.
    bool Init();
    // Forgets every font; a font must not be destroyed while it is still entered here.
    bool Exit();
    // Enters the font (not owned) under the name; the first font entered becomes the current one.
    void AddFont(const char* name, Font* font);
    // An unknown name leaves no current font.
    void SetFont(const char* name);

    void PushState();
    // Nothing changes on an empty stack.
    void PopState();

    // Lays the text out in the text box moved by (x, y) and draws it. The current style and the style stack
    // are those on entry afterwards, whatever the text's tags.
    void Print(const char* text, float x, float y);
    // The bounding rectangle of the text's words laid out in the text box; for a text without words
    // (1000000000, 1000000000, -2000000000, -2000000000).
    Rect GetTextRect(const char* text);

    // The steps of Print, open so that a layout can be checked without drawing.
    std::vector<TextRun> Tokenize(const char* text) const;
    void Layout(std::vector<TextRun>& runs, const Rect& box);

    // In the current style, with the factors.
    float GetStringWidth(const char* text) const;
    float GetLineHeight() const;
    // One quad per character, the top of the text line at y.
    void DrawString(float x, float y, const char* text) const;

    TextStyle style;
    int horizontalAlignment = 0;       // 1 right, 2 centre, else left
    int verticalAlignment = ALIGN_TOP; // 2 centre, 4 bottom, else top
    Rect textBox;
    // Multiply glyph sizes and advances, not positions: a layout designed for one screen size fits another.
    float xFactor = 1.0f;
    float yFactor = 1.0f;

private:
    Font* FindFont(const char* name) const;
    void ApplyStyles(std::vector<TextRun>& runs);
    void ApplyStyleTag(const String& tag, size_t floor);
    void MeasureRuns(std::vector<TextRun>& runs);
    void BreakLines(std::vector<TextRun>& runs, float boxWidth) const;
    void PlaceLines(std::vector<TextRun>& runs, float boxX, float boxY) const;
    void AlignLines(std::vector<TextRun>& runs, float boxWidth) const;
    void DrawRuns(const std::vector<TextRun>& runs);

    std::vector<TextStyle> styleStack;
    std::map<String, Font*> fonts;
};
