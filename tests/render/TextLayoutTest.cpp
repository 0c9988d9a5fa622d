/*
 * Checks how tagged text is cut into runs and how these are placed in a box, by numbers alone and
 * without drawing. Tokenize turns a string into words, spaces and tags; Layout then walks the
 * runs, applies the tags to a running style and gives each word its line, rectangle and style. The
 * tests find runs by their index or by their word and compare them with values worked out by hand.
 * They share the one TextDisplay, so SetUp enters two fonts there and TearDown calls Exit.
 */
#include "render/Font.h"
#include "render/TextDisplay.h"

#include "tests/engine/LogTest.h"
#include "tests/render/FontTestSupport.h"

namespace
{

// Layouts measured without a device. In the font "default" every character advances 10 and a space 5 (glyphs
// 11 wide with letter spacing -1), and lines are 20 high; so "abcd" is 40 wide.
class TextLayoutTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        ASSERT_TRUE(small.CreateGlyphs(*GlyphRow(EqualGlyphs(111, 11, 20)), "small", FONT_CHARACTERS));
        small.letterSpacing = -1.0f;
        // Its letter spacing is not set here; the cases below count on an advance of the full 21,
        // so "cd" is 42 wide and 40 high.
        ASSERT_TRUE(big.CreateGlyphs(*GlyphRow(EqualGlyphs(111, 21, 40)), "big", FONT_CHARACTERS));
        display->AddFont("default", &small);
        display->AddFont("big", &big);
        display->Init();
        display->textBox = Rect(0.0f, 0.0f, 100.0f, 50.0f);
    }

    void TearDown() override
    {
        display->Exit();
        LogTest::TearDown();
    }

    // Both steps are needed: Tokenize yields only the runs, and lines, rectangles and styles are
    // filled in by Layout. The box is taken from the display, so a test changes textBox before it
    // calls this.
    std::vector<TextRun> Lay(const char* text)
    {
        std::vector<TextRun> runs = display->Tokenize(text);
        display->Layout(runs, display->textBox);
        return runs;
    }

    TextDisplay* display = TextDisplay::Instance();
    Font small;
    Font big;
};

// The expected place of one word; x and y are measured from the top left corner of the box, which
// lies at (0, 0) here.
struct Placed {
    const char* word;
    int line;
    float x, y, width, height;
};

// One text with its box. Only the words listed are checked, so a case may leave out those that add
// nothing.
struct LayoutCase {
    const char* name;
    const char* text;
    float boxWidth;
    // The default alignment for lines without a tag of their own: 0 is left, 1 is right.
    int alignment;
    std::vector<Placed> words;
};

TEST_F(TextLayoutTest, WordsArePlacedByTheTagsAndTheBox)
{
    const LayoutCase cases[] = {
        {"three words in a box of 100",
         "abcd efgh ijkl",
         100,
         0,
         {{"abcd", 0, 0, 0, 40, 20}, {"efgh", 0, 45, 0, 40, 20}, {"ijkl", 1, 0, 20, 40, 20}}},
        // The space that ends line 0 counts: 90 wide, so right alignment moves it by 10.
        {"the space ending a line counts",
         "abcd efgh ijkl",
         100,
         1,
         {{"abcd", 0, 10, 0, 40, 20}, {"efgh", 0, 55, 0, 40, 20}, {"ijkl", 1, 60, 20, 40, 20}}},
        // The space itself overflows 85: it is dropped, and the second line is 40 wide.
        {"an overflowing space is dropped",
         "abcd efgh ijkl",
         85,
         1,
         {{"abcd", 0, 0, 0, 40, 20}, {"ijkl", 1, 45, 20, 40, 20}}},
        {"scale 2", "<scale 2>abcd", 100, 0, {{"abcd", 0, 0, 0, 80, 40}}},
        {"scale 2 0.5", "<scale 2 0.5>ab", 100, 0, {{"ab", 0, 0, 0, 40, 10}}},
        {"a font tag",
         "ab <font big>cd</font> ef",
         200,
         0,
         {{"ab", 0, 0, 0, 20, 20}, {"cd", 0, 25, 0, 42, 40}, {"ef", 0, 72, 0, 20, 20}}},
        {"leading br", "<br>abcd", 100, 0, {{"abcd", 1, 0, 0, 40, 20}}},
        {"two br", "abcd<br><br>efgh", 100, 0, {{"abcd", 0, 0, 0, 40, 20}, {"efgh", 2, 0, 20, 40, 20}}},
        {"br with a blank does not break", "abcd<br >efgh", 100, 0, {{"efgh", 0, 40, 0, 40, 20}}},
        {"center at the start", "<center>abcd", 100, 0, {{"abcd", 0, 30, 0, 40, 20}}},
        {"center after a word",
         "abcd<center>efgh</center>",
         100,
         0,
         {{"abcd", 0, 0, 0, 40, 20}, {"efgh", 1, 30, 20, 40, 20}}},
        {"halign top aligns left", "<halign top>abcd", 100, 0, {{"abcd", 0, 0, 0, 40, 20}}},
        {"halign bottom aligns left", "<halign bottom>abcd", 100, 1, {{"abcd", 0, 0, 0, 40, 20}}},
        {"halign right centres", "<halign right>abcd", 100, 0, {{"abcd", 0, 30, 0, 40, 20}}},
        {"right alignment", "abcd", 100, 1, {{"abcd", 0, 60, 0, 40, 20}}},
        {"a closing halign keeps the default", "</halign></center>abcd", 100, 1, {{"abcd", 0, 60, 0, 40, 20}}},
        {"an oversized word stands alone",
         "ab abcdefghijkl ab",
         100,
         0,
         {{"abcdefghijkl", 1, 0, 20, 120, 20}, {"ab", 0, 0, 0, 20, 20}}},
        {"an oversized word overflows to the left", "abcdefghijkl", 100, 1, {{"abcdefghijkl", 1, -20, 0, 120, 20}}},
        {"valign bottom",
         "<valign bottom>ab <scale 2>cd</scale> ef",
         200,
         0,
         {{"ab", 0, 0, 20, 20, 20}, {"cd", 0, 25, 0, 40, 40}, {"ef", 0, 70, 20, 20, 20}}},
        {"valign centre", "<valign middle>ab <scale 2>cd</scale>", 200, 0, {{"ab", 0, 0, 10, 20, 20}}},
        {"an open tag is a word", "ab <cd ef", 200, 0, {{"cd ef", 0, 25, 0, 45, 20}}},
        {"characters without glyph advance by the spacing", "a\tb\xF8", 200, 0, {{"a\tb\xF8", 0, 0, 0, 18, 20}}},
    };
    for (const LayoutCase& c : cases) {
        display->textBox.width = c.boxWidth;
        display->horizontalAlignment = c.alignment;
        std::vector<TextRun> runs = Lay(c.text);
        for (const Placed& expected : c.words) {
            const TextRun* run = nullptr;
            for (const TextRun& candidate : runs) {
                if (candidate.kind == TextRun::WORD && candidate.text == expected.word && !run) {
                    run = &candidate;
                }
            }
            // Without a match the test ends here, since the checks below read through the pointer.
            ASSERT_NE(run, nullptr) << c.name << ": " << expected.word;
            EXPECT_EQ(run->line, expected.line) << c.name << ": " << expected.word;
            EXPECT_FLOAT_EQ(run->rect.x, expected.x) << c.name << ": " << expected.word;
            EXPECT_FLOAT_EQ(run->rect.y, expected.y) << c.name << ": " << expected.word;
            EXPECT_FLOAT_EQ(run->rect.width, expected.width) << c.name << ": " << expected.word;
            EXPECT_FLOAT_EQ(run->rect.height, expected.height) << c.name << ": " << expected.word;
        }
    }
}

TEST_F(TextLayoutTest, TokensAreWordsSpacesAndTags)
{
    // A tag ends the word before it, and the empty tag "<>" parts c from d without leaving a run
    // of its own.
    std::vector<TextRun> runs = display->Tokenize(" ab<color 1 2 3>c<>d ");
    const struct {
        const char* text;
        int kind;
    } expected[] = {{" ", TextRun::SPACE}, {"ab", TextRun::WORD}, {"color 1 2 3", TextRun::TAG},
                    {"c", TextRun::WORD},  {"d", TextRun::WORD},  {" ", TextRun::SPACE}};
    ASSERT_EQ(runs.size(), std::size(expected));
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, expected[i].text) << i;
        EXPECT_EQ(runs[i].kind, expected[i].kind) << i;
    }
    // Layout drops the leading space from every line.
    runs = Lay(" ab");
    // A dropped space stays in the list, so the indices of the later runs do not shift; its line
    // of -1 tells that it was not placed.
    EXPECT_EQ(runs[0].kind, TextRun::DROPPED_SPACE);
    EXPECT_EQ(runs[0].line, -1);
}

TEST_F(TextLayoutTest, StyleTagsColourTheirWordsOnly)
{
    display->style.colour = Color(0.0f, 1.0f, 0.0f, 1.0f);
    display->style.xScale = 3.0f;
    std::vector<TextRun> runs = Lay("ab <color 255 0 0>cd</color> <color 255 255 255 128>ef</color> <scale 2>gh");
    // Tags and spaces count as runs too: ab is 0, the first tag 2, cd 3, ef 7, the space after it
    // 9 and gh 11.
    const Color& red = runs[3].style.colour;
    EXPECT_EQ(runs[3].text, "cd");
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.g, 0.0f);
    EXPECT_FLOAT_EQ(red.a, 1.0f);
    // HasAlpha answers true here although the alpha is 1.0, so it does not tell whether a colour
    // is translucent.
    EXPECT_TRUE(red.HasAlpha());
    EXPECT_FLOAT_EQ(runs[0].style.colour.r, 0.0f);
    EXPECT_FLOAT_EQ(runs[0].style.colour.g, 1.0f);
    EXPECT_FLOAT_EQ(runs[7].style.colour.a, 128.0f / 255.0f);
    // Behind the closing tag the green of the caller applies again.
    EXPECT_FLOAT_EQ(runs[9].style.colour.r, 0.0f);
    // The tag replaces the scale and does not multiply it: the result is 2, not 3 * 2 = 6.
    EXPECT_FLOAT_EQ(runs[11].style.xScale, 2.0f);
    // The caller's style is untouched, the unclosed scale tag included.
    EXPECT_FLOAT_EQ(display->style.colour.r, 0.0f);
    EXPECT_FLOAT_EQ(display->style.colour.g, 1.0f);
    EXPECT_FLOAT_EQ(display->style.xScale, 3.0f);
}

TEST_F(TextLayoutTest, UnbalancedClosingTagsLeaveTheCallersStylesAlone)
{
    display->style.colour = Color(0.0f, 1.0f, 0.0f, 1.0f);
    // Green is now on the stack and blue is current. If a closing tag without an opening one took
    // the saved entry, ab would turn green and the PopState below would find nothing to restore.
    display->PushState();
    display->style.colour = Color(0.0f, 0.0f, 1.0f, 1.0f);
    std::vector<TextRun> runs = Lay("</color>ab</scale></font>cd");
    EXPECT_FLOAT_EQ(runs[1].style.colour.b, 1.0f);
    EXPECT_FLOAT_EQ(display->style.colour.b, 1.0f);
    display->PopState();
    EXPECT_FLOAT_EQ(display->style.colour.g, 1.0f);
    // An empty stack stays as it is.
    display->PopState();
    EXPECT_FLOAT_EQ(display->style.colour.g, 1.0f);
}

TEST_F(TextLayoutTest, TagsWithMissingWordsKeepTheCurrentValues)
{
    display->style.colour = Color(0.2f, 0.4f, 0.6f, 1.0f);
    display->style.yScale = 3.0f;
    // The colour tag gives two numbers only, so red and green become 1 and 0 while blue stays at
    // 0.6. The runs are numbered with their tags: ab is 1, cd 3, ef 5, gh 9 and ij 11.
    std::vector<TextRun> runs = Lay("<color 255 0>ab<scale>cd<font>ef</font></scale></color>gh<font nowhere>ij");
    const TextStyle& ab = runs[1].style;
    EXPECT_FLOAT_EQ(ab.colour.r, 1.0f);
    EXPECT_FLOAT_EQ(ab.colour.g, 0.0f);
    EXPECT_FLOAT_EQ(ab.colour.b, 0.6f);
    EXPECT_FLOAT_EQ(ab.colour.a, 1.0f);
    EXPECT_FLOAT_EQ(runs[3].style.yScale, 3.0f);
    EXPECT_EQ(runs[5].style.font, &small);
    // The closing tags have brought back the caller's colour.
    EXPECT_FLOAT_EQ(runs[9].style.colour.r, 0.2f);
    // A name that no font was entered under measures nothing.
    EXPECT_EQ(runs[11].style.font, nullptr);
    EXPECT_FLOAT_EQ(runs[11].rect.width, 0.0f);
}

TEST_F(TextLayoutTest, TextRectBoundsTheWords)
{
    display->textBox = Rect(10.0f, 20.0f, 100.0f, 50.0f);
    Rect rect = display->GetTextRect("abcd efgh ijkl");
    EXPECT_FLOAT_EQ(rect.x, 10.0f);
    EXPECT_FLOAT_EQ(rect.y, 20.0f);
    // The bounds go round words only: the first line ends with "efgh" at 85, and the space behind
    // it, which counts for alignment, is left out here.
    EXPECT_FLOAT_EQ(rect.width, 85.0f);
    EXPECT_FLOAT_EQ(rect.height, 40.0f);
    // Neither text holds a word. The result is then an inverted rectangle: from 1e9 with a size of
    // -2e9 its far edge lies at -1e9. A caller can tell it by the negative width.
    for (const char* text : {"", " <br> <scale 2>"}) {
        rect = display->GetTextRect(text);
        EXPECT_FLOAT_EQ(rect.x, 1000000000.0f);
        EXPECT_FLOAT_EQ(rect.y, 1000000000.0f);
        EXPECT_FLOAT_EQ(rect.width, -2000000000.0f);
        EXPECT_FLOAT_EQ(rect.height, -2000000000.0f);
    }
}

TEST_F(TextLayoutTest, FactorsScaleSizesButNotTheBox)
{
    display->xFactor = 0.5f;
    display->yFactor = 2.0f;
    // 40 * 0.5 = 20 for the width and 20 * 2 = 40 for the height, while the corner of the box
    // below stays at 10.
    EXPECT_FLOAT_EQ(display->GetStringWidth("abcd"), 20.0f);
    EXPECT_FLOAT_EQ(display->GetLineHeight(), 40.0f);
    display->textBox = Rect(10.0f, 20.0f, 100.0f, 50.0f);
    Rect rect = display->GetTextRect("abcd");
    EXPECT_FLOAT_EQ(rect.x, 10.0f);
    EXPECT_FLOAT_EQ(rect.width, 20.0f);
}

TEST_F(TextLayoutTest, FontsAreSelectedByName)
{
    display->SetFont("big");
    EXPECT_EQ(display->style.font, &big);
    display->SetFont("unknown");
    // An unknown name clears the font instead of keeping the last one; text then measures 0 until
    // a known font is selected.
    EXPECT_EQ(display->style.font, nullptr);
    EXPECT_FLOAT_EQ(display->GetStringWidth("abc"), 0.0f);
    EXPECT_FLOAT_EQ(display->GetLineHeight(), 0.0f);
    display->Init();
    EXPECT_EQ(display->style.font, &small);
    display->Exit();
    EXPECT_EQ(display->style.font, nullptr);
    // Entering a font as "default" selects it at once when none is current, without another Init.
    display->AddFont("default", &big);
    EXPECT_EQ(display->style.font, &big);
}

} // namespace
