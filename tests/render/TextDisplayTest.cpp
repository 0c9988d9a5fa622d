/*
 * Draws text through the shared TextDisplay on a real raster and reads the pixels back. The first
 * fixture uses made-up solid glyphs, so that the edges of each character can be probed to the
 * pixel. The second opens a window, loads the demo game's data file and prints a tagged paragraph
 * in three fonts, which is saved as a picture and searched for bright pixels. Both fixtures enter
 * their own Font members in the display and call Exit before those members go away.
 */
#include "render/TextDisplay.h"

#include "engine/FileSystem.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Raster.h"
#include "render/Font.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "tests/render/FontTestSupport.h"
#include "tests/render/RenderTestSupport.h"

#include <filesystem>
#include <memory>

namespace
{

// The build folder: the test runs from build/tests/render.
std::filesystem::path BuildFolder()
{
    // The link leads to the running executable; the first parent_path drops its name and the other
    // two climb from render over tests to build. The result does not depend on the current
    // directory, and canonical throws if the link cannot be resolved.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path();
}

class TextDisplayTest : public RenderTest
{
protected:
    void TearDown() override
    {
        // The display outlives the fixture but was given the address of its font, so it has to let
        // go of it before the font is destroyed.
        display->Exit();
        RenderTest::TearDown();
    }

    TextDisplay* display = TextDisplay::Instance();
    Font font;
};

TEST_F(TextDisplayTest, GlyphsLandWhereTheirRunsSay)
{
    // Solid glyphs 11 wide and 20 high advancing 10; a space advances 5.
    gfx::Image::SetSearchPath("");
    ASSERT_TRUE(GlyphRow(EqualGlyphs(111, 11, 20))->Write("glyphs.bmp"));
    ASSERT_TRUE(font.Create("glyphs.bmp", nullptr, FONT_CHARACTERS));
    font.letterSpacing = -1.0f;
    display->AddFont("default", &font);
    display->Init();
    display->textBox = Rect(4.0f, 6.0f, 56.0f, 40.0f);
    display->style.colour = Color(1.0f, 0.0f, 0.0f, 1.0f);

    const char* text = "A <color 0 255 0>B</color>";
    std::vector<TextRun> runs = display->Tokenize(text);
    display->Layout(runs, Rect(6.0f, 9.0f, 56.0f, 40.0f));
    ASSERT_EQ(runs[3].text, "B");
    // A starts at the box edge 6 and advances 10, the space adds 5, so B starts at 21. The runs
    // are A, space, opening tag, B and closing tag, which makes B number 3.
    EXPECT_FLOAT_EQ(runs[3].rect.x, 21.0f);

    BeginFrame();
    // The offset is added to the text box: 4 + 2 and 6 + 3 give the corner (6, 9) that Layout was
    // given above.
    display->Print(text, 2.0f, 3.0f);
    EndFrame();
    const gfx::Rgba RED = {255, 0, 0, 255};
    const gfx::Rgba GREEN = {0, 255, 0, 255};
    const gfx::Rgba BLACK = {0, 0, 0, 255};
    // The probes sit on both sides of the glyph edges. A covers x 6 to 16 and y 9 to 28, B covers
    // x 21 to 31; the columns 5, 17, 20 and 32 and the rows 8 and 29 must stay black.
    const struct {
        int x, y;
        gfx::Rgba colour;
    } probes[] = {{6, 9, RED},    {16, 28, RED},  {5, 9, BLACK},   {6, 8, BLACK},  {6, 29, BLACK},
                  {17, 9, BLACK}, {21, 9, GREEN}, {31, 28, GREEN}, {20, 9, BLACK}, {32, 9, BLACK}};
    for (const auto& probe : probes) {
        EXPECT_TRUE(Near(Probe(probe.x, probe.y), probe.colour)) << probe.x << ", " << probe.y;
    }
    // The colour tag turned B green during Print, yet the caller's red is still in place
    // afterwards.
    EXPECT_FLOAT_EQ(display->style.colour.r, 1.0f);
}

// The demo game directory's three fonts draw a paragraph with tags into a picture for people to read:
// build/text_display.png.
class TextParagraphTest : public RenderWindowTest
{
protected:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 480;

    void SetUp() override
    {
        RenderWindowTest::SetUp();
        archive = BuildFolder() / "game" / "data" / "data.dat";
        // If an ASSERT here fails, the test body is skipped but TearDown still runs, with whatever
        // was set up so far.
        ASSERT_TRUE(std::filesystem::exists(archive)) << "no demo game directory at " << archive;
        // The list is handed over by address, which is why it is a member and not a local of
        // SetUp. It has to be in place before Initialise, so that the wanted size of 640 x 480 is
        // among the modes on offer.
        gfx::VideoModes::SetFakeList(&modes);
        RenderWare* renderWare = RenderWare::Instance();
        renderWare->wantedWidth = WIDTH;
        renderWare->wantedHeight = HEIGHT;
        ASSERT_TRUE(renderWare->Initialise(window));
        camera = renderWare->GetPrimaryCamera();
        renderWare->SetCamera(camera);
        FileSystem::Instance()->LoadDataFile(archive.c_str());
    }

    void TearDown() override
    {
        TextDisplay::Instance()->Exit();
        FileSystem::Instance()->CloseDataFile();
        RenderWare::Instance()->SetCamera(nullptr);
        RenderWindowTest::TearDown();
    }

    const std::vector<gfx::VideoMode> modes = {{WIDTH, HEIGHT, 32, 0, 60, 3}};
    std::filesystem::path archive;
    PrimaryCamera* camera = nullptr;
    Font text;
    Font headline;
    Font debug;
};

TEST_F(TextParagraphTest, ParagraphInEachFontIsWrittenAsPicture)
{
    const String folder = "game\\misc\\High\\fonts\\";
    ASSERT_TRUE(text.Create((folder + "text.bmp").c_str(), "text_alpha.bmp", FONT_CHARACTERS));
    ASSERT_TRUE(headline.Create((folder + "headline.bmp").c_str(), "headline_alpha.bmp", FONT_CHARACTERS));
    ASSERT_TRUE(debug.Create((folder + "debug.bmp").c_str(), "debug_alpha.bmp", FONT_CHARACTERS));
    headline.letterSpacing = -5.0f;
    EXPECT_FALSE(Contains("Warning!!"));

    TextDisplay* display = TextDisplay::Instance();
    display->AddFont("default", &text);
    display->AddFont("text", &text);
    display->AddFont("headline", &headline);
    display->AddFont("debug", &debug);
    display->Init();
    display->textBox = Rect(24.0f, 20.0f, 592.0f, 440.0f);
    // The accented characters are written as hex escapes so that each stays a single byte whatever
    // the encoding of this source.
    const char* paragraph =
        "<center><font headline>Veskaline: Dunmarrow</font></center>"
        "<br>The <color 255 90 70>red</color> word, a <scale 1.5>larger</scale> one, <color 120 200 255 150>"
        "translucent blue</color> and <scale 0.75>smaller</scale> words break into lines that fit the box of "
        "592 pixels. Accents: \xE4\xF6\xFC \xC4\xD6\xDC \xDF \xE9\xE8\xEA\xEB \xE7 \xF1 \xA1Ol\xE9! 20\xB0 \x9C"
        "<br><center>0123456789 !$%&/()?+'-.,;:\"</center>"
        "<br><valign bottom><scale 2>Big</scale> and small on one bottom line.</valign>"
        "<br><font debug>debug font: The quick brown fox jumps over the lazy dog. 0123456789</font>"
        "<br><font headline><scale 0.6><color 255 220 120>A smaller headline</color></scale></font>";
    ASSERT_TRUE(camera->Clear(Color(0.12f, 0.14f, 0.2f, 1.0f), 3));
    ASSERT_TRUE(camera->BeginUpdate());
    display->Print(paragraph, 0.0f, 0.0f);
    EXPECT_TRUE(camera->EndUpdate());

    // The picture is read only after EndUpdate, when the frame is complete. ReadImage hands over
    // ownership, as ReadPng does below.
    std::unique_ptr<gfx::Image> picture(camera->GetFrameRaster()->ReadImage());
    ASSERT_NE(picture, nullptr);
    std::string path = (BuildFolder() / "text_display.png").string();
    ASSERT_TRUE(gfx::WritePng(*picture, path.c_str()));
    std::unique_ptr<gfx::Image> written(gfx::ReadPng(path.c_str()));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->GetWidth(), WIDTH);

    // Text was drawn, and only inside the box's width.
    Rect bounds = display->GetTextRect(paragraph);
    EXPECT_GE(bounds.x, 24.0f);
    EXPECT_LE(bounds.x + bounds.width, 616.0f);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            gfx::Rgba p = picture->GetPixel(x, y);
            // The clear colour is about (31, 36, 51), far below the limit, so a pixel that passes
            // belongs to bright text. Dark or strongly coloured words are not counted: the red
            // one, for example, has a green part of only 90.
            if (p.r > 128 && p.g > 128) {
                // The condition picks which of the two counters is raised. The box covers the
                // columns 24 to 615, as 24 + 592 is 616.
                ++(x >= 24 && x < 616 ? inside : outside);
            }
        }
    }
    EXPECT_GT(inside, 2000);
    EXPECT_EQ(outside, 0);
}

} // namespace
