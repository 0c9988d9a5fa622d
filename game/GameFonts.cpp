/*
 * Creates, registers and frees one set of fonts. AddGameFonts hands TextDisplay the record's own
 * pointers, so CreateGameFonts has to come first.
 */
#include "game/GameFonts.h"

#include "engine/Globals.h"
#include "render/Font.h"
#include "render/TextDisplay.h"

namespace
{

constexpr float HEADLINE_LETTER_SPACING = -5.0f;

Font* CreateFont(const char* imageName, const char* maskName)
{
    // With qualityName "High" this ends in misc\High\fonts\, so both globals must be set before
    // the fonts are created.
    String folder = projectPath + "misc\\" + qualityName + "\\fonts\\";
    Font* font = new Font();
    font->Create((folder + imageName).c_str(), maskName, FONT_CHARACTERS);
    return font;
}

} // namespace

void CreateGameFonts(GameFonts& fonts)
{
    fonts.text = CreateFont("text.bmp", "text_alpha.bmp");
    fonts.headline = CreateFont("headline.bmp", "headline_alpha.bmp");
    fonts.headline->letterSpacing = HEADLINE_LETTER_SPACING;
    fonts.debug = CreateFont("debug.bmp", "debug_alpha.bmp");
}

void AddGameFonts(const GameFonts& fonts)
{
    TextDisplay* display = TextDisplay::Instance();
    display->AddFont("default", fonts.text);
    // The same font under a second name, which is why it is deleted only once.
    display->AddFont("text", fonts.text);
    display->AddFont("headline", fonts.headline);
    display->AddFont("debug", fonts.debug);
}

void DeleteGameFonts(GameFonts& fonts)
{
    delete fonts.text;
    delete fonts.headline;
    delete fonts.debug;
    // Null pointers make a second call harmless.
    fonts = GameFonts();
}
