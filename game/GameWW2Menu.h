#pragma once

#include "engine/GameState.h"
#include "engine/Rect.h"
#include "engine/String.h"
#include "game/GameFonts.h"
#include "game/MenuItem.h"
#include "game/SavegameSlot.h"

#include <vector>

class InputMapperGameWW2Menu;
class Texture;
class World;

// The game's menu: the logos at the first start, the main menu, new game, the savegame pages, the options
// with their sub-pages, the credits, the level page that starts a mission and the victory page. Entered by a
// change it owns the screen, its fonts, texts and sounds; pushed over the play state ("esc") it shares the
// play state's and offers resume, load, save, options and leave, reporting the choice in the options' menu
// result before it pops itself.
class GameWW2Menu : public GameState
{
public:
    enum Page {
        PAGE_MAIN = 0,
        PAGE_MISSIONS = 1,
        PAGE_LOAD = 2,
        PAGE_SAVE = 3,
        PAGE_OPTIONS = 4,
        PAGE_CREDITS = 5,
        PAGE_NEW_GAME = 6,
        PAGE_LEVEL = 7,
        PAGE_VIDEO_MODE = 8,
        PAGE_DETAIL = 9,
        PAGE_CONTROLS = 10,
        PAGE_MOUSE = 11,
        PAGE_KEYS = 12,
        PAGE_KEY_CAPTURE = 13,
        PAGE_VICTORY = 14,
        PAGE_VOLUME = 15,
        PAGE_LOGOS = 16,
    };
    static constexpr int BACKGROUND_COUNT = 15;
    static constexpr int LOGO_COUNT = 3;
    // Selection: nothing under the pointer, and the savegame pages' first item before a slot is chosen.
    static constexpr int NO_SELECTION = -1;
    static constexpr int BLOCKED = -2;

    // A line of the credits or the victory page where the scroll offset puts it, in design units: the top of its
    // first row, the height its rows take at the line spacing (0 for an empty line), and whether the scroll
    // window shows it.
    struct ScrollerLine {
        String text;
        float y;
        float height;
        bool shown;
    };

    bool Init() override;
    bool Exit() override;
    bool Update(float dt) override;
    bool Render() override;
    bool PacesFrames() const override { return true; }

    // Rebuilds the item list of the page, with nothing chosen and the first item selected (on the capture page
    // none, so that it captures at once).
    void SetPage(int page);
    // Steps the selection with the arrow keys or puts it on the item under the pointer.
    void Navigate();
    void DrawItems();
    void DrawScroller();
    bool ScrollerEnded();
    std::vector<ScrollerLine> LayOutScroller();
    // Loads background 0 to 14 unless it is loaded; other indices are no picture.
    void LoadBackground(int index);
    void PlaySound(const char* effect);
    void ScanSavegames();
    // Enters a code into the binding being edited: a bound key pressed again is removed, a third key drops the
    // older one.
    void AssignKey(int code);
    // On the capture page: this frame's mouse buttons, wheel and released key, while the pointer is not on
    // the back item.
    void CaptureKey();
    String KeyName(int code) const;
    String BindingText(int binding) const;

    int GetPage() const { return page; }
    int GetSelection() const { return selection; }
    int GetChosenIndex() const { return chosenIndex; }
    int GetBackgroundIndex() const { return backgroundIndex; }
    const std::vector<MenuItem>& GetItems() const { return items; }
    const SavegameSlot& GetSlot(int index) const { return slots[index]; }
    const std::vector<int>& GetVideoModes() const { return videoModes; }
    int GetLogoIndex() const { return logoIndex; }
    float GetLogoTimer() const { return logoTimer; }
    bool IsWaitingForConfirmation() const { return waitingForConfirmation; }
    float GetScrollOffset() const { return scrollOffset; }
    float GetPulseTime() const { return pulseTime; }
    void SetEditedBinding(int binding) { editedBinding = binding; }

    // Whether "QUICK START" has been typed in this run.
    static bool quickStart;

private:
    // The first line of the text.
    static String Text(int id);
    static float Value(const char* action);

    void BuildPage();
    void BuildOptionPage();
    void AddItem(const String& text, float y);
    void AddText(int textId, float y);
    // The slots after the two fixed items: every numbered one, or those that exist.
    void AddSlotItems(bool allNumbered);
    void BuildVideoModeItems();
    void BuildKeyItems();
    void BuildVideoModeList();
    void LoadSounds();
    Texture* LoadPicture(const char* name);
    void ReleasePictures();
    // Writes options.txt; a failure is said in a box, once for a run of failures.
    void SaveOptions();

    // False after quit.
    bool UpdatePage(float dt);
    bool Choose(int item);
    bool ChooseMain(int item);
    void ChooseOption(int item);
    void ChooseSavegame(int item);
    void ChooseVideoMode(int entry);
    void StartLevel(int level);
    void ShowLevelPicture();
    void UpdateLogos(float dt);
    bool Selected() const;

    bool CanStepOnto(int item) const;
    void Step(int direction);
    bool PointerHasMoved();
    void RememberPointer();
    void FindItemUnderPointer();

    bool FirstSavegameItemBlocked() const;
    const SavegameSlot& ChosenSlot() const;
    void BlockFirstSavegameItem();
    void ShowSaveOverwrite();
    void RememberHeldKeys();
    Rect SliderArea(int slider) const;
    float& SliderVolume(int slider);
    void UpdateVolumeSliders();

    float ScrollTop() const;
    // The scrolling lines' style and text box; the end puts back the screen's box that the begin returned.
    Rect BeginScrollerText();
    void EndScrollerText(const Rect& screen);
    void ApplyScreenScale();
    Texture* BackgroundPicture() const;
    void DrawPage();
    void DrawPicture(Texture* texture, const Rect& design);
    void DrawFullScreen(Texture* texture);
    // Black over the whole screen.
    void DrawFade(float alpha);
    void DrawLogoOverlay();
    void DrawVolumeSliders();
    void DrawVolumeHeadings();
    void DrawSavegameThumbnail();
    void DrawSavegameMission();
    void DrawCaptureTexts();
    void DrawCentred(const String& text, float y, float scale);

    World* menuWorld = nullptr;
    World* previousWorld = nullptr;
    GameFonts fonts;
    InputMapperGameWW2Menu* inputMapper = nullptr;
    Texture* backgrounds[BACKGROUND_COUNT] = {};
    Texture* logos[LOGO_COUNT] = {};
    int backgroundIndex = 0;
    Texture* sliderBar = nullptr;
    Texture* sliderKnob = nullptr;
    int page = PAGE_MAIN;
    int selection = 0;
    int chosenIndex = -1;
    float pulseTime = 0.0f;
    float scrollOffset = 0.0f;
    float horizontalScale = 1.0f;
    float verticalScale = 1.0f;
    float screenWidth = 800.0f;
    float screenHeight = 600.0f;
    std::vector<int> videoModes;
    std::vector<MenuItem> items;
    int editedBinding = 0;
    int logoIndex = 0;
    float logoTimer = 1.0f;
    bool waitingForConfirmation = false;
    SavegameSlot slots[SavegameSlot::COUNT];
    bool pushed = false;
    bool optionsUnsaved = false; // the last save of the options failed and was said
    // The pointer's position at the last look, in raster pixels.
    int pointerX = -1;
    int pointerY = -1;
    // Keys held when the capture page opened: their release is not a key for the binding.
    std::vector<int> keysHeldAtCapture;
};
