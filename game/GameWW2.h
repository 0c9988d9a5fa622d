#pragma once

#include "engine/Color.h"
#include "engine/GameState.h"
#include "engine/MessageListener.h"
#include "engine/Rect.h"
#include "engine/String.h"
#include "game/GameFonts.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CameraControl;
class File;
class GameElement;
class HudWW2;
class InputMapperGameWW2;
class Object;
class RenderEngine;
class SavegameText;
class Texture;
class Voice;
class WW2Level;
namespace gfx
{
class Image;
}

// The play state: loads one level behind its loading bar, plays it frame by frame, pauses into the menu,
// keeps its savegames and level settings, and ends the level by its messages.
class GameWW2 : public GameState, public MessageListener
{
public:
    static constexpr int VOICE_COUNT = 5; // 0 the music, 1 to 4 the cutscenes

    GameWW2();
    ~GameWW2() override;
    GameWW2(const GameWW2&) = delete;
    GameWW2& operator=(const GameWW2&) = delete;

    // The current state when it is a play state, else null.
    static GameWW2* Current();

    bool Init() override;
    bool Exit() override;
    bool Update(float dt) override;
    bool Render() override;
    // The start screen waits for the player as the menu does.
    bool PacesFrames() const override { return startScreen; }
    intptr_t OnMessage(int message, const void* data) override;
    // The editor's commands; "rename object" answers 1 when the name changed, every other command 0.
    int Command(const char* name, void* argument, void* data) override;

    // Draws the loading bar at the loading percent; with present the drawing is a frame of its own.
    virtual void DrawLoadingBar(bool present);
    float GetLoadingPercent() const { return loadingPercent; }
    // The centred status line for the seconds, fading in and out.
    void SetStatusText(const char* text, float seconds);
    // Null when the class is not registered. Transient elements stay out of the Cast.
    GameElement* CreateElement(const char* className, const char* name, bool transient);
    // For the settings reader: the class text must start with "class ".
    bool CreateElementFromClassName(const char* classText, const char* name);
    // False, with an error line and the old file kept, when the savegame cannot be written.
    bool SaveGame(const char* path);
    // SaveGame with the level's state taken now and the writing to the disk left to the background write; a
    // failure keeps the old file and is logged when the write is waited for.
    void SaveGameInBackground(const char* path);
    // Reads a savegame of this level; a missing file or one of another level changes nothing.
    bool LoadGame(const char* path);
    void LoadSettings(const char* fileName);
    // The Cast's settings into the level's settings folder, then the blocks of the last settings read that no
    // object took, as they were read; the file before keeps its date in its name. A save that cannot be
    // written says so in a box and leaves the file and no backup.
    void SaveSettings(const char* fileName);
    // One object's settings as a section of the name; false, with the old file kept, when it cannot be written.
    bool SaveObject(const char* path, Object* object, const char* name);
    // The first section of the file into the object, whatever the section's name; false when the file cannot
    // be opened.
    bool LoadObject(const char* path, Object* object);
    // Save and load through the file chooser, with the label as the initial file name.
    void ExportObject(Object* object, const char* label);
    void ImportObject(Object* object, const char* label);

    // The file dialog of import and export: asked whether it saves, with the initial file name and the
    // filter, it answers true with the chosen path, or false for cancel. None answers cancel.
    using FileChooser = std::function<bool(bool save, const char* initialName, const char* filter, String& path)>;
    static void SetFileChooser(FileChooser chooser);

    // Takes the element out of play and out of the Cast; it is deleted at the end of the update.
    void DeleteObject(GameElement* element);
    // Keeps the group of the object's Cast name and replaces the rest; false when the name is taken.
    bool RenameObject(Object* object, const char* newLabel);
    // The elements, the level and the player back to their start; the level's course from the beginning.
    void Reset();

    int GetLevelNumber() const { return levelNumber; }
    // Slot 0 the music, 1 to 4 the cutscenes.
    Voice* GetVoice(int slot) const { return voices[slot]; }
    bool IsAtStartScreen() const { return startScreen; }
    bool IsPaused() const { return paused; }
    float GetPlayTime() const { return playTime; }
    float GetEndTimer() const { return endTimer; }
    int GetFadeMode() const { return fadeMode; }
    float GetFadeProgress() const { return fadeProgress; }
    const String& GetStatusText() const { return statusText; }
    // The status line's backdrop on the screen, which holds its text.
    Rect GetStatusLineRect();
    float GetStatusTime() const { return statusTime; }
    float GetStatusOpacity() const { return statusOpacity; }
    int GetGuardsState() const { return guardsState; }
    bool IsCutsceneRunning() const { return cutsceneRunning; }
    int GetCutsceneNumber() const { return cutsceneNumber; }
    // A savegame's level logic brings back the cutscenes already seen.
    void SetCutsceneNumber(int number) { cutsceneNumber = number; }
    WW2Level* GetLevel() const { return level; }
    HudWW2* GetHud() const { return hud; }
    RenderEngine* GetRenderEngine() const { return renderEngine; }
    // Owned: deleted at Exit after the level's Unload.
    std::vector<Object*>& GetLevelObjects() { return levelObjects; }
    std::vector<CameraControl*>& GetCameraControls() { return cameraControls; }
    std::vector<GameElement*>& GetElements() { return elements; }
    // Particle systems, fires and power-ups: not in the world, updated here and drawn by the level.
    std::vector<GameElement*>& GetSideList() { return sideList; }
    // 0 the player control drives the view; n >= 1 camera control n (counting from 1).
    int activeCamera = 0;
    // The waypoint the compass points to; negative hides the mark.
    int waypoint = 1;
    // Set by the first hit on a friendly soldier.
    bool friendlyFire = false;
    Color clearColor = Color(0.0f, 0.0f, 0.0f, 1.0f);

private:
    void CreateVoices();
    void RegisterCastObjects();
    void WarmUpPhysics();
    void SetLoadingPercent(float percent);
    bool LoadStopsForClose() const;
    void DeleteOwnedObjects();
    // Destroys the picture a pause kept for the savegame thumbnail.
    void ForgetPausePicture();
    // What is down when the level starts or play goes on was pressed for the menu or the start screen: it acts
    // in play only once pressed again.
    static void IgnoreHeldInput();
    // Frame steps.
    void Pause();
    void Resume();
    void ApplyCheats();
    bool UpdateEndTimer(float dt);
    // F8: the quicksave of this level, unless the mission is won. Says on screen whether it loaded.
    void QuickLoad();
    // A quickload that loaded takes back a lost mission's ending: play goes on from the savegame.
    void CancelLostEnding();
    void QuickSave();
    void UpdateStatusLine(float dt);
    void UpdateCompass();
    void UpdateFade(float dt);
    bool RenderStartScreen();
    void RenderStatusLine();
    // The status line's text style and box; gives the text box before.
    Rect BeginStatusText();
    // With the style begun: the backdrop, and the y the text is printed at.
    Rect LayOutStatusLine(float& y);
    void EndStatusText(const Rect& screen);
    void RenderFade();
    void CaptureScreen();
    void EndMission(bool won, float seconds);
    // slot + ".txt" and its picture slot + ".bmp", both or neither, written and renamed by the background write
    // with the level's state taken now; the HUD says saved (or "save failed") once the pair is in place. A save
    // asked for while another file is being written waits in line, so that the frame never does.
    void SaveWithThumbnail(const String& slot, const gfx::Image* thumbnail, const char* saved);
    // The HUD's word on the save that the background write has finished since, and the next save in line started.
    void ShowFinishedSave();
    // The saves in line, written before the state goes.
    void FinishSaves();
    void StartCutscene();
    void EndCutscene();
    void UpdateCutscene(float dt);
    void WriteSavegame(File* file);
    void LoadSavegameBlocks(File* file, const char* path);
    bool CreatesKnownClass(const String& classText, const char* path, int index) const;
    bool FitsLevel(const SavegameText& text, const char* path) const;
    // Spawned elements leave play; they are deleted at the end of the update.
    void RetireSpawnedElements();
    void Retire(GameElement* element);
    void DeleteRetiredElements();
    // The blocks of the settings text whose names are not among the taken ones, kept for the next save.
    void KeepUntakenBlocks(File* file, const std::vector<String>& taken);

    RenderEngine* renderEngine = nullptr;
    // The blocks of the level's settings file that no object of the level read (the on-foot weapons of a
    // vehicle level, an element of a class this build lacks): each block's name and its text with its
    // separator line.
    std::vector<std::pair<String, std::string>> untakenBlocks;
    std::vector<Object*> levelObjects;
    std::vector<CameraControl*> cameraControls;
    std::vector<GameElement*> elements;
    std::vector<GameElement*> sideList;
    std::vector<GameElement*> retired;
    WW2Level* level = nullptr;
    HudWW2* hud = nullptr;
    int levelNumber = 5;
    GameFonts fonts;
    String statusText;
    float statusTime = 0.0f;
    float statusOpacity = 0.0f;
    float endTimer = 0.0f;
    // The running ending is that of a lost mission, or of a won one. A won mission stays won whatever the pause
    // menu leaves in the menu result meanwhile, unless the player leaves the mission or loads a game there.
    bool endingLost = false;
    bool endingWon = false;
    InputMapperGameWW2* inputMapper = nullptr;
    bool paused = false;
    int fadeMode = 0; // 0 none, 1 in from black, 2 out to black
    float fadeProgress = 0.0f;
    bool cutsceneRunning = false;
    float cutsceneTime = 0.0f;
    int cutsceneNumber = 0;
    float playTime = 0.0f;
    int guardsState = 0; // 0 quiet, 1 activated, 2 alarmed
    bool bossCar = false;
    Texture* loadingFrame = nullptr;
    Texture* loadingFill = nullptr;
    float loadingPercent = 0.0f;
    // The performance count at the loading bar's last shown frame.
    int64_t loadingFrameCount = 0;
    bool startScreen = true;
    Voice* voices[VOICE_COUNT] = {};
    // A save of a pair: what it replaces, its write, its outcome and what the HUD says when it succeeds.
    struct PairSave {
        std::vector<std::string> names;
        std::function<void()> write;
        std::shared_ptr<bool> outcome;
        const char* message = nullptr;
    };
    std::deque<PairSave> waitingSaves;
    PairSave runningSave; // outcome null while none runs
};
