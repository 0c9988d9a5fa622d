/*
 * Draws text that carries tags in angle brackets for style, line breaks and alignment. Print and
 * GetTextRect cut the text into runs and send them through the same Layout, so measuring and
 * drawing agree. Layout's steps depend on their order: styles decide sizes, sizes decide line
 * breaks, breaks decide line heights and positions, and the last step shifts whole lines sideways.
 * The member style is shared working state that measuring and drawing read, so the steps that
 * change it put it back.
 */
#include "render/TextDisplay.h"

#include "engine/Tokenizer.h"
#include "render/Font.h"
#include "render/Primitives2D.h"

#include <algorithm>

namespace
{

const char* const TAG_SEPARATORS = " \t";
constexpr float FAR_AWAY = 1000000000.0f;

// The first word of a tag names it.
String TagName(const TextRun& run)
{
    return Tokenizer(run.text, TAG_SEPARATORS).NextString();
}

// The tag's second word; empty when the tag has none.
String TagArgument(const TextRun& run)
{
    Tokenizer words(run.text, TAG_SEPARATORS);
    words.Skip(1);
    return words.NextString();
}

int HighestLine(const std::vector<TextRun>& runs)
{
    int highest = -1;
    for (const TextRun& run : runs) {
        highest = std::max(highest, run.line);
    }
    return highest;
}

// The alignment stacks of one text: their bottom entry, the default, is never taken off.
void PushAlignment(std::vector<int>& stack, const String& word, int fallback)
{
    // A tag without a word repeats the current alignment, so that its closing tag still has an
    // entry of its own to take off.
    if (word.empty()) {
        stack.push_back(stack.back());
    } else if (word == "top") {
        stack.push_back(TextDisplay::ALIGN_TOP);
    } else if (word == "bottom") {
        stack.push_back(TextDisplay::ALIGN_BOTTOM);
    } else {
        stack.push_back(fallback);
    }
}

void PopAlignment(std::vector<int>& stack)
{
    if (stack.size() > 1) {
        stack.pop_back();
    }
}

} // namespace

bool TextDisplay::Init()
{
    // Leaves the font null when no font named default has been added yet; the next AddFont then
    // fills the gap.
    SetFont("default");
    style.colour = COLOR_WHITE;
    style.xScale = 1.0f;
    style.yScale = 1.0f;
    horizontalAlignment = 0;
    verticalAlignment = ALIGN_TOP;
    styleStack.clear();
    xFactor = 1.0f;
    yFactor = 1.0f;
    return true;
}

bool TextDisplay::Exit()
{
    fonts.clear();
    style.font = nullptr;
    return true;
}

void TextDisplay::AddFont(const char* name, Font* font)
{
    fonts[name] = font;
    if (!style.font) {
        style.font = font;
    }
}

void TextDisplay::SetFont(const char* name)
{
    style.font = FindFont(name);
}

Font* TextDisplay::FindFont(const char* name) const
{
    auto entry = fonts.find(name);
    return entry == fonts.end() ? nullptr : entry->second;
}

void TextDisplay::PushState()
{
    styleStack.push_back(style);
}

void TextDisplay::PopState()
{
    if (styleStack.empty()) {
        return;
    }
    style = styleStack.back();
    styleStack.pop_back();
}

void TextDisplay::Print(const char* text, float x, float y)
{
    std::vector<TextRun> runs = Tokenize(text);
    // x and y move the box without shrinking it, so lines still wrap at the full textBox width.
    // Layout does not use the height: long text runs on past the bottom.
    Layout(runs, Rect(textBox.x + x, textBox.y + y, textBox.width, textBox.height));
    DrawRuns(runs);
}

Rect TextDisplay::GetTextRect(const char* text)
{
    std::vector<TextRun> runs = Tokenize(text);
    Layout(runs, textBox);
    float left = FAR_AWAY;
    float top = FAR_AWAY;
    float right = -FAR_AWAY;
    float bottom = -FAR_AWAY;
    for (const TextRun& run : runs) {
        // Spaces and tags are left out, so a space at the end of a line does not widen the
        // rectangle.
        if (run.kind != TextRun::WORD) {
            continue;
        }
        left = std::min(left, run.rect.x);
        top = std::min(top, run.rect.y);
        right = std::max(right, run.rect.x + run.rect.width);
        bottom = std::max(bottom, run.rect.y + run.rect.height);
    }
    return Rect(left, top, right - left, bottom - top);
}

// Cuts the text at spaces and angle brackets. An a, a space, a br tag and a b give four runs:
// WORD, SPACE, TAG, WORD. Two spaces give two SPACE runs and an empty tag gives none; spaces
// inside a tag stay in its text, to be split when the tag is read.
std::vector<TextRun> TextDisplay::Tokenize(const char* text) const
{
    std::vector<TextRun> runs;
    String word;
    bool inTag = false;
    auto add = [&runs](const String& runText, int kind) {
        TextRun run;
        run.text = runText;
        run.kind = kind;
        runs.push_back(run);
    };
    for (const char* c = text; *c; ++c) {
        if (inTag) {
            if (*c == '>') {
                if (!word.empty()) {
                    add(word, TextRun::TAG);
                }
                word.clear();
                inTag = false;
            } else {
                word += *c;
            }
        } else if (*c == '<') {
            if (!word.empty()) {
                add(word, TextRun::WORD);
            }
            word.clear();
            inTag = true;
        } else if (*c == ' ') {
            if (!word.empty()) {
                add(word, TextRun::WORD);
            }
            word.clear();
            add(" ", TextRun::SPACE);
        } else {
            word += *c;
        }
    }
    // A tag left open is drawn as a word.
    if (!word.empty()) {
        add(word, TextRun::WORD);
    }
    return runs;
}

void TextDisplay::Layout(std::vector<TextRun>& runs, const Rect& box)
{
    ApplyStyles(runs);
    MeasureRuns(runs);
    BreakLines(runs, box.width);
    PlaceLines(runs, box.x, box.y);
    AlignLines(runs, box.width);
}

void TextDisplay::ApplyStyles(std::vector<TextRun>& runs)
{
    PushState();
    // Closing tags never reach below this depth, into the caller's saved styles.
    size_t floor = styleStack.size();
    for (TextRun& run : runs) {
        if (run.kind == TextRun::TAG) {
            ApplyStyleTag(run.text, floor);
        }
        run.style = style;
    }
    // Tags left open are dropped with the text.
    styleStack.resize(floor);
    PopState();
}

void TextDisplay::ApplyStyleTag(const String& tag, size_t floor)
{
    Tokenizer words(tag, TAG_SEPARATORS);
    String name = words.NextString();
    // A closing tag does not check what it closes: /font after a font and then a scale tag takes
    // back the scale, the newest change.
    if (name == "/scale" || name == "/color" || name == "/font") {
        if (styleStack.size() > floor) {
            PopState();
        }
        return;
    }
    if (name != "scale" && name != "color" && name != "font") {
        return;
    }
    // A word the tag lacks keeps the current value.
    PushState();
    int count = words.GetRemaining();
    if (name == "scale") {
        if (count == 1) {
            style.xScale = style.yScale = words.NextFloat();
        } else if (count >= 2) {
            style.xScale = words.NextFloat();
            style.yScale = words.NextFloat();
        }
    } else if (name == "color") {
        // Missing colours keep their value, but alpha starts from 1: the tag color 255 0 sets red
        // to 1 and green to 0, keeps blue and ends opaque.
        float channels[4] = {style.colour.r, style.colour.g, style.colour.b, 1.0f};
        for (int i = 0; i < std::min(count, 4); ++i) {
            channels[i] = words.NextFloat() / 255.0f;
        }
        style.colour.Set(channels[0], channels[1], channels[2], channels[3]);
    } else if (count >= 1) {
        // An unknown name gives a null font, whose words measure 0 by 0 and draw nothing.
        style.font = FindFont(words.NextString().c_str());
    }
}

void TextDisplay::MeasureRuns(std::vector<TextRun>& runs)
{
    TextStyle saved = style;
    for (TextRun& run : runs) {
        if (run.kind != TextRun::WORD && run.kind != TextRun::SPACE) {
            continue;
        }
        style = run.style;
        run.rect.width = GetStringWidth(run.text.c_str());
        run.rect.height = GetLineHeight();
    }
    style = saved;
}

void TextDisplay::BreakLines(std::vector<TextRun>& runs, float boxWidth) const
{
    int line = 0;
    float lineWidth = 0.0f;
    for (TextRun& run : runs) {
        bool breaks = lineWidth + run.rect.width > boxWidth;
        if (run.kind == TextRun::TAG) {
            // A center tag opens a line only when the current one already has width. The tag
            // itself belongs to the new line, so AlignLines meets it before that line's words.
            breaks = breaks || run.text == "br" || (run.text == "center" && lineWidth != 0.0f);
        }
        if (breaks) {
            ++line;
            lineWidth = 0.0f;
        }
        // Spaces at the start of a line, including one that caused the break, are dropped: line -1
        // matches none of the later loops, which count from 0.
        if (run.kind == TextRun::SPACE && lineWidth == 0.0f) {
            run.kind = TextRun::DROPPED_SPACE;
            run.line = -1;
            continue;
        }
        run.line = line;
        lineWidth += run.rect.width;
    }
}

void TextDisplay::PlaceLines(std::vector<TextRun>& runs, float boxX, float boxY) const
{
    // Kept across lines, so a valign tag holds over line breaks until it is closed.
    std::vector<int> alignment = {verticalAlignment};
    float penY = boxY;
    int highest = HighestLine(runs);
    // The tallest run of a line must be known before its runs can be placed, hence two passes over
    // each line.
    for (int line = 0; line <= highest; ++line) {
        float lineHeight = 0.0f;
        for (const TextRun& run : runs) {
            if (run.line == line) {
                lineHeight = std::max(lineHeight, run.rect.height);
            }
        }
        float penX = boxX;
        for (TextRun& run : runs) {
            if (run.line != line) {
                continue;
            }
            if (run.kind == TextRun::TAG) {
                String name = TagName(run);
                if (name == "valign") {
                    PushAlignment(alignment, TagArgument(run), ALIGN_CENTER);
                } else if (name == "/valign") {
                    PopAlignment(alignment);
                }
            }
            float offset = 0.0f;
            if (alignment.back() == ALIGN_CENTER) {
                offset = (lineHeight - run.rect.height) / 2.0f;
            } else if (alignment.back() == ALIGN_BOTTOM) {
                offset = lineHeight - run.rect.height;
            }
            run.rect.x = penX;
            run.rect.y = penY + offset;
            penX += run.rect.width;
        }
        penY += lineHeight;
    }
}

void TextDisplay::AlignLines(std::vector<TextRun>& runs, float boxWidth) const
{
    std::vector<int> alignment = {horizontalAlignment};
    int highest = HighestLine(runs);
    for (int line = 0; line <= highest; ++line) {
        int lineAlignment = alignment.back();
        bool seenText = false;
        float lineWidth = 0.0f;
        for (const TextRun& run : runs) {
            if (run.line != line) {
                continue;
            }
            // The alignment in force at the line's first word or space holds for the whole line; a
            // tag after that counts only for later lines.
            if (!seenText && (run.kind == TextRun::WORD || run.kind == TextRun::SPACE)) {
                lineAlignment = alignment.back();
                seenText = true;
            }
            if (run.kind == TextRun::TAG) {
                String name = TagName(run);
                if (name == "center") {
                    alignment.push_back(ALIGN_CENTER);
                } else if (name == "halign") {
                    PushAlignment(alignment, TagArgument(run), ALIGN_CENTER);
                } else if (name == "/center" || name == "/halign") {
                    PopAlignment(alignment);
                }
            }
            lineWidth += run.rect.width;
        }
        float offset = 0.0f;
        if (lineAlignment == ALIGN_RIGHT) {
            offset = boxWidth - lineWidth;
        } else if (lineAlignment == ALIGN_CENTER) {
            offset = (boxWidth - lineWidth) / 2.0f;
        }
        for (TextRun& run : runs) {
            if (run.line == line) {
                run.rect.x += offset;
            }
        }
    }
}

void TextDisplay::DrawRuns(const std::vector<TextRun>& runs)
{
    TextStyle saved = style;
    for (const TextRun& run : runs) {
        if (run.kind == TextRun::WORD) {
            style = run.style;
            DrawString(run.rect.x, run.rect.y, run.text.c_str());
        }
    }
    style = saved;
}

float TextDisplay::GetStringWidth(const char* text) const
{
    if (!style.font) {
        return 0.0f;
    }
    float scale = style.xScale * xFactor;
    float width = 0.0f;
    for (const char* c = text; *c; ++c) {
        // Spacing follows the last character too: two characters 10 wide with spacing 1 at scale 2
        // measure 44. DrawString advances by the same sum, and the two must stay in step.
        width += (style.font->GetCharWidth(*c) + style.font->letterSpacing) * scale;
    }
    return width;
}

float TextDisplay::GetLineHeight() const
{
    return style.font ? style.font->GetLineHeight() * style.yScale * yFactor : 0.0f;
}

void TextDisplay::DrawString(float x, float y, const char* text) const
{
    const Font* font = style.font;
    if (!font || !font->GetRaster()) {
        return;
    }
    float xScale = style.xScale * xFactor;
    float yScale = style.yScale * yFactor;
    for (const char* c = text; *c; ++c) {
        Rect uv;
        Rect size;
        font->GetGlyphUV(*c, uv);
        // A character without glyph draws nothing.
        if (font->GetGlyphSize(*c, size)) {
            Primitives2D::DrawTexturedRect(font->GetRaster(), Rect(x, y, size.width * xScale, size.height * yScale), uv,
                                           style.colour);
        }
        // Done for a character without glyph as well, which GetStringWidth has counted like the
        // others.
        x += (font->GetCharWidth(*c) + font->letterSpacing) * xScale;
    }
}
