/*
 * Loads the game's fonts from the demo archive and looks them up by name in the text display, then
 * repeats the load with a quality folder that does not exist. The fonts are created, added to the
 * display, and deleted only after the display has exited.
 */
#include "game/GameFonts.h"

#include "engine/Globals.h"

#include "render/Font.h"
#include "render/TextDisplay.h"
#include "tests/game/DemoGameTest.h"

using GameFontsTest = DemoGameTest;

TEST_F(GameFontsTest, TheThreeFontsAreReadAndEnteredUnderTheirFourNames)
{
    GameFonts fonts;
    CreateGameFonts(fonts);
    ASSERT_NE(fonts.text, nullptr);
    ASSERT_NE(fonts.headline, nullptr);
    ASSERT_NE(fonts.debug, nullptr);
    for (Font* font : {fonts.text, fonts.headline, fonts.debug})
        EXPECT_EQ(font->GetGlyphCount(), 111);
    EXPECT_FLOAT_EQ(fonts.headline->letterSpacing, -5.0f);
    EXPECT_FLOAT_EQ(fonts.text->letterSpacing, 0.0f);
    EXPECT_TRUE(Contains("Create Font: game\\misc\\High\\fonts\\headline.bmp"));
    EXPECT_FALSE(Contains("Warning!!"));

    TextDisplay* display = TextDisplay::Instance();
    AddGameFonts(fonts);
    // After Init the current style already uses the text font, without any call to SetFont.
    display->Init();
    EXPECT_EQ(display->style.font, fonts.text);
    // "default" and "text" must lead to the same font, which is why three fonts have four names.
    const struct {
        const char* name;
        Font* font;
    } names[] = {{"default", fonts.text}, {"text", fonts.text}, {"headline", fonts.headline}, {"debug", fonts.debug}};
    for (const auto& entry : names) {
        display->SetFont(entry.name);
        EXPECT_EQ(display->style.font, entry.font) << entry.name;
    }
    display->Exit();
    DeleteGameFonts(fonts);
    EXPECT_EQ(fonts.text, nullptr);
    EXPECT_EQ(fonts.headline, nullptr);
}

TEST_F(GameFontsTest, AMissingFontImageStillGivesAFont)
{
    // The quality word is part of the image path, so this makes the font images impossible to
    // find.
    qualityName = "Missing";
    GameFonts fonts;
    CreateGameFonts(fonts);
    ASSERT_NE(fonts.debug, nullptr);
    // The font object exists without an image, so code that uses it must expect a null raster.
    EXPECT_EQ(fonts.debug->GetRaster(), nullptr);
    EXPECT_TRUE(Contains("could not open font game\\misc\\Missing\\fonts\\debug.bmp"));
    DeleteGameFonts(fonts);
    // The word is a global shared with other tests.
    qualityName = "High";
}
