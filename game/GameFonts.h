#pragma once

class Font;

// The three fonts every full-screen state draws its texts with.
struct GameFonts {
    Font* text = nullptr;
    Font* headline = nullptr;
    Font* debug = nullptr;
};

// Creates the text, headline and debug fonts from the project's "misc\<quality>\fonts\" folder, each with its
// alpha mask; the headline font is set 5 texels tighter. A font whose image is missing is still created (it
// draws nothing), so the record always holds three fonts.
void CreateGameFonts(GameFonts& fonts);
// Enters them with TextDisplay as "default" and "text" (the text font), "headline" and "debug".
void AddGameFonts(const GameFonts& fonts);
// Deletes the three fonts and empties the record; TextDisplay must not draw with them afterwards.
void DeleteGameFonts(GameFonts& fonts);
