#pragma once

#include "engine/Singleton.h"
#include "engine/String.h"

namespace gfx
{
class Image;
}

constexpr int KEY_BINDING_COUNT = 13;
constexpr int PLAYER_WEAPON_COUNT = 14;
constexpr int VIDEO_MODE_COUNT = 5;

struct ScreenSize {
    int width;
    int height;
};

// The screen sizes the videoMode option chooses from, by position.
extern const ScreenSize VIDEO_MODE_SIZES[VIDEO_MODE_COUNT];

// Input codes per action row: first and second binding. A code >= 0 is a virtual-key code (0 unbound);
// -1 and -2 are the left and right mouse button, -3 and -4 the wheel turned forward and backward.
extern int keyBindings[KEY_BINDING_COUNT][2];

// What the player chose on the options page and what has to survive from one game state to the next.
// The options and key bindings are kept in "options.txt".
class WW2Parameters : public Singleton<WW2Parameters>
{
public:
    // Writes the options file through a temporary file; false, with a log line, when it cannot be written.
    // A file that Load found damaged is kept aside under its name + ".damaged"; a save that fails leaves it
    // where it was.
    bool Save(const char* fileName);
    // Reads each option by its key, wherever its line stands; a missing file changes nothing, a missing key
    // leaves its value. A file that exists but cannot be read, or holds a line that is no option, is logged
    // and marked damaged. Values out of their range are brought into it with a warning.
    void Load(const char* fileName);

    // The options as they are used: values out of their range are brought into it with a warning.
    int GetVideoMode() const;
    int GetDifficulty() const;
    int GetQuality() const;
    float GetSfxVolume() const;
    float GetMusicVolume() const;

    int level = -1;
    int menuResult = 0; // 0 resume, 1 leave or won, 2 save, 3 load
    bool inGame = false;
    String savegameToLoad;
    bool firstStart = true;
    String savegameSlotName;
    float sfxVolume = 0.5f;
    float musicVolume = 0.5f;
    int difficulty = 1; // 0 easy, 1 normal, 2 hard
    int quality = 2;    // 0 low, 1 medium, 2 high
    int videoMode = 1;  // index into the start-up's table of screen sizes
    bool invertMouse = false;
    float viewDistance = 100.0f;
    bool weaponAvailable[PLAYER_WEAPON_COUNT] = {true, true, true, true, true, true, true,
                                                 true, true, true, true, true, true, true};
    int weaponAmmunition[PLAYER_WEAPON_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int weaponClips[PLAYER_WEAPON_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    float startHealth = 100.0f;
    bool missionWon = false;
    // The 320 x 240 picture of the screen taken when the pause menu opens: the savegame thumbnail. The play
    // state creates and destroys it.
    gfx::Image* pausePicture = nullptr;

private:
    // False when the line holds no known key with a number that fits it.
    bool ReadOption(const String& line);
    void UseValuesInRange();
    bool KeepDamagedFileAside(const char* fileName, const char* aside, bool& moved);
    int InRange(const char* name, int value, int low, int high, int fallback) const;
    float InRange(const char* name, float value) const;

    String damagedFile; // the name Load found damaged, until Save keeps it aside
};
