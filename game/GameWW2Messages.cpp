/*
 * Runs a mission's script and carries out the editor's commands. Named messages arrive in
 * OnMessage, which changes the mission's state or broadcasts further messages that it handles in
 * turn, so a dead boss leads to a completed mission and from there to EndMission. Cutscenes are
 * started and ended by messages too, while UpdateCutscene advances their clock and subtitles in
 * between. A positive endTimer marks an ending under way and keeps later results from replacing
 * it. Elements created by a message or by the editor share CreateElement and differ in whether
 * they get a name in the cast.
 */
#include "game/GameWW2.h"

#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/EditorHost.h"
#include "engine/Factories.h"
#include "engine/GameElement.h"
#include "engine/Globals.h"
#include "engine/InputController.h"
#include "engine/Matrix3.h"
#include "engine/MessageServer.h"
#include "engine/TextManager.h"
#include "engine/WW2Parameters.h"
#include "game/CharacterPlayerControl.h"
#include "game/HudWW2.h"
#include "game/Player.h"
#include "game/WW2Level.h"
#include "platform/app/TreeCtrl.h"
#include "render/RenderWare.h"
#include "render/World.h"
#include "sound/Voice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

constexpr float MESSAGE_DEFAULT_SECONDS = 5.0f;
constexpr float STATUS_TEXT_SECONDS = 3.0f;
constexpr float MISSION_END_SECONDS = 4.0f;
constexpr float CUTSCENE_END_SECONDS = 2.0f;
constexpr float FAILED_TEXT_SECONDS = 4.0f;
constexpr float SUBTITLE_SECONDS = 4.0f;
constexpr float CUTSCENE_CANCELLED = 9999.0f;
constexpr int MISSION_FAILED_TEXT = 100;
constexpr float CREATE_DISTANCE = 10.0f;

// Only counts up, even across a reset, so numbers are not handed out twice in one run.
int createdCount = 0;

// A text id and the moment it appears, in seconds from the start of its cutscene.
struct Subtitle {
    float time;
    int text;
};

// The subtitles are held by pointer, so count has to be kept equal to the array's length by hand.
// The number is the cutscene's place in the order in which the level starts them, beginning with
// 1.
struct Cutscene {
    int level;
    int number; // 0 for any
    const Subtitle* subtitles;
    int count;
    // Seconds after which the end is broadcast; it has to lie after the last subtitle for that one
    // to be seen.
    float end;
    bool closing; // the level ends with it
};

const Subtitle LEVEL3_FIRST[] = {{1, 301}, {5, 303}, {7, 304}, {10, 305}, {13, 306}, {15, 307}, {18, 308}};
const Subtitle LEVEL3_SECOND[] = {{1, 312}, {2.5f, 313}, {5, 314}, {8.5f, 315}, {11, 316}, {15, 317}};
const Subtitle LEVEL3_THIRD[] = {{1, 318}, {5, 319}, {6.5f, 320}};
const Subtitle LEVEL8[] = {{0.3f, 802}, {3, 803}, {5, 804}, {7, 805}};

const Cutscene CUTSCENES[] = {
    {3, 1, LEVEL3_FIRST, 7, 22.5f, false},
    {3, 2, LEVEL3_SECOND, 6, 17.0f, false},
    {3, 3, LEVEL3_THIRD, 3, 8.0f, true},
    {8, 0, LEVEL8, 4, 8.5f, true},
};

// The first matching row wins, so a row with number 0 would hide later rows of the same level.
// Levels without a row give null, and their cutscenes run without subtitles or a timed end.
const Cutscene* FindCutscene(int level, int number)
{
    for (const Cutscene& cutscene : CUTSCENES)
        if (cutscene.level == level && (cutscene.number == 0 || cutscene.number == number))
            return &cutscene;
    return nullptr;
}

int Id(const char* name)
{
    return MessageServer::Instance()->GetMessageId(name);
}

void Broadcast(const char* name, const char* data)
{
    MessageServer::Instance()->Send(MessageServer::BROADCAST, Id(name), data);
}

// Serves as the clipboard for object settings: copying writes this file and pasting reads it.
const char* const TEMP_SETTINGS = "__temp__.txt";

// The next default name that no object goes by: a level's settings may already use "Crate_41".
String UnusedName(const char* className)
{
    String name;
    // A taken name uses up its number: with the count at 40 and "Crate_41" in the cast, the loop
    // goes on to "Crate_42".
    do
        name = FormatString("Game Elements|%s_%d", className, ++createdCount);
    while (Cast::Instance()->Find(name.c_str()));
    return name;
}

// Searches the whole cast by address. Null means the object was never given a name, as with
// transient elements.
CastMember* MemberOf(const Object* object)
{
    Cast* cast = Cast::Instance();
    for (int i = 0; i < cast->GetMemberCount(); i++)
        if (cast->GetMember(i)->GetObject() == object)
            return cast->GetMember(i);
    return nullptr;
}

} // namespace

// The type of data depends on the message; the branches here read it as text, which may be null.
// The result is 0 except for "create element", which returns the new element as a number.
intptr_t GameWW2::OnMessage(int message, const void* data)
{
    const char* text = static_cast<const char*>(data);
    if (message == Id("message")) {
        int id = 0;
        float seconds = MESSAGE_DEFAULT_SECONDS;
        // The seconds are optional: "1002" shows the text for 5 seconds, "1002 8" for 8. Data that
        // does not begin with a number shows nothing.
        if (text && sscanf(text, "%d %f", &id, &seconds) >= 1)
            SetStatusText(TextManager::Instance()->GetText(id, 0).c_str(), seconds);
    }
    if (message == Id("status text") && text)
        hud->AddMessage(text, STATUS_TEXT_SECONDS);
    if (message == Id("next waypoint")) {
        waypoint = 0;
        if (text)
            sscanf(text, "%d", &waypoint);
    }
    if (message == Id("autosave"))
        SaveGame("Savegames\\autosave.txt");
    // While an ending counts down, further results are ignored, so the first one stands.
    if (message == Id("mission completed") && endTimer <= 0.0f)
        EndMission(true, MISSION_END_SECONDS);
    if (message == Id("create element") && text)
        return reinterpret_cast<intptr_t>(CreateElement(text, nullptr, true));
    if (message == Id("cutscene"))
        StartCutscene();
    if (message == Id("cutscene end"))
        EndCutscene();
    // The state goes from 0 (waiting) to 1 (armed) to 2 (alarmed). Shots before the guards are
    // armed have no effect, and the alarm is raised once until Reset sets the state back.
    if (message == Id("activate guards") && guardsState == 0)
        guardsState = 1;
    if (message == Id("fire") && guardsState == 1) {
        guardsState = 2;
        Broadcast("activate group", "1");
        Broadcast("boss panic", nullptr);
    }
    if (message == Id("boss car"))
        bossCar = true;
    if (message == Id("boss dead") && endTimer <= 0.0f) {
        Broadcast("message", "1002");
        Broadcast("mission completed", nullptr);
    }
    if (message == Id("boss car dead")) {
        // The same event wins or loses the mission: the car may only be destroyed after "boss car"
        // has been received.
        if (bossCar) {
            Broadcast("message", "1002");
            Broadcast("mission completed", nullptr);
        } else {
            Broadcast("mission failed", nullptr);
        }
    }
    // During a closing scene the mission is as good as won, so a failure no longer counts.
    if (message == Id("mission failed") && endTimer <= 0.0f && !Player::Instance()->inClosingScene) {
        EndMission(false, MISSION_END_SECONDS);
        SetStatusText(TextManager::Instance()->GetText(MISSION_FAILED_TEXT, 0).c_str(), FAILED_TEXT_SECONDS);
    }
    return 0;
}

// Only starts the countdown and records the result; the state is not left here. A loss does not
// clear missionWon.
void GameWW2::EndMission(bool won, float seconds)
{
    WW2Parameters* options = WW2Parameters::Instance();
    endTimer = seconds;
    endingLost = !won;
    endingWon = won;
    options->menuResult = won ? 1 : 0;
    if (won)
        options->missionWon = true;
}

void GameWW2::StartCutscene()
{
    // The player may be under another kind of control, in which case there is nothing to lock.
    if (auto* onFoot = dynamic_cast<CharacterPlayerControl*>(level->GetPlayerControl()))
        onFoot->SetLocked(true);
    cutsceneRunning = true;
    cutsceneTime = 0.0f;
    // Counted before the lookups below, so the first cutscene of a level is number 1 and finds its
    // row and voice under that number.
    cutsceneNumber++;
    const Cutscene* cutscene = FindCutscene(levelNumber, cutsceneNumber);
    if (cutscene && cutscene->closing)
        Player::Instance()->inClosingScene = true;
    // The number can grow past the voices, and a place may be empty, so both are tested.
    if ((levelNumber == 3 || levelNumber == 8) && cutsceneNumber < VOICE_COUNT && voices[cutsceneNumber])
        voices[cutsceneNumber]->Play();
}

// Gives control back to the player. Level 8 is won here, whereas level 3 gets its victory from
// UpdateCutscene after the third scene.
void GameWW2::EndCutscene()
{
    if (auto* onFoot = dynamic_cast<CharacterPlayerControl*>(level->GetPlayerControl()))
        onFoot->SetLocked(false);
    cutsceneRunning = false;
    if (levelNumber == 8)
        EndMission(true, CUTSCENE_END_SECONDS);
}

void GameWW2::UpdateCutscene(float dt)
{
    if (!cutsceneRunning)
        return;
    float previous = cutsceneTime;
    cutsceneTime += dt;
    if (InputController::Instance()->GetValue("cancel cutscene") != 0.0f) {
        for (int slot = 1; slot < VOICE_COUNT; slot++)
            if (voices[slot])
                voices[slot]->Stop();
        // The jump past every end time lets the next update without the cancel input finish the
        // scene the usual way. No subtitle appears then, because the previous time is already
        // beyond them all.
        cutsceneTime = CUTSCENE_CANCELLED;
        return;
    }
    const Cutscene* cutscene = FindCutscene(levelNumber, cutsceneNumber);
    // Without a row the scene runs until a "cutscene end" message comes from elsewhere.
    if (!cutscene)
        return;
    for (int i = 0; i < cutscene->count; i++) {
        const Subtitle& subtitle = cutscene->subtitles[i];
        // A subtitle is shown in the one frame that passes its time, whatever the frame rate: one
        // at 2.5 appears in the step from 2.49 to 2.51. A time of 0 would never be passed, as the
        // clock starts there.
        if (previous < subtitle.time && subtitle.time <= cutsceneTime)
            SetStatusText(TextManager::Instance()->GetText(subtitle.text, 0).c_str(), SUBTITLE_SECONDS);
    }
    if (cutsceneTime <= cutscene->end)
        return;
    // Nothing in this method stops the scene; cutsceneRunning is cleared when EndCutscene answers
    // this message.
    Broadcast("cutscene end", nullptr);
    if (levelNumber == 3 && cutsceneNumber == 3)
        Broadcast("mission completed", nullptr);
    // Removes the last subtitle, which could otherwise outlast the scene.
    statusTime = -1.0f;
    statusText.clear();
}

// Returns null for a class the factory does not know. Otherwise the element joins elements and
// then either the side list or the world, never both.
GameElement* GameWW2::CreateElement(const char* className, const char* name, bool transient)
{
    GameElement* element = GameElementFactory::Instance()->Create(className);
    if (!element)
        return nullptr;
    elements.push_back(element);
    if (strcmp(className, "GeParticleSystem") == 0 || strcmp(className, "Fire") == 0 ||
        strcmp(className, "PowerUp") == 0) {
        sideList.push_back(element);
    } else if (World* world = RenderWare::Instance()->GetWorld()) {
        world->AddRenderObject(element);
    }
    // A transient element stays out of the cast and so cannot be found or renamed by name. Others
    // take the given name or the next unused one.
    if (!transient) {
        String castName = name ? String(name) : UnusedName(className);
        Cast::Instance()->Add(element, castName.c_str(), true);
    }
    RenderWare* renderWare = RenderWare::Instance();
    // The offset is turned by the camera's orientation, which puts the element 10 units along the
    // camera's own z axis.
    element->SetPosition(*renderWare->GetCameraPosition() +
                         *renderWare->GetCameraOrientation() * Vector3(0.0f, 0.0f, CREATE_DISTANCE));
    // Whichever way it came, the browser shows the new element.
    if (EditorHost* editor = GetEditorHost()) {
        editor->FillObjectsBrowser();
        editor->SelectInObjectsBrowser(element);
    }
    return element;
}

// The name decides what the two pointers mean: argument is an object or, for creation, a class
// name; data is a label or, for renaming, a tree item. The result is 1 only after a successful
// rename.
int GameWW2::Command(const char* name, void* argument, void* data)
{
    Object* object = static_cast<Object*>(argument);
    const char* label = static_cast<const char*>(data);
    EditorHost* editor = GetEditorHost();
    if (strcmp(name, "show objectsettings") == 0) {
        if (editor)
            editor->ShowObjectsBrowser();
        return 0;
    }
    if (strcmp(name, "load settings") == 0) {
        LoadSettings("settings.txt");
        if (editor)
            editor->RefreshObjectSettings(nullptr);
        return 0;
    }
    if (strcmp(name, "save settings") == 0) {
        SaveSettings("settings.txt");
        return 0;
    }
    if (strcmp(name, "import settings") == 0) {
        ImportObject(object, label);
        if (editor)
            editor->RefreshObjectSettings(object);
        return 0;
    }
    if (strcmp(name, "export settings") == 0) {
        ExportObject(object, label);
        return 0;
    }
    if (strcmp(name, "create game element") == 0) {
        if (argument)
            CreateElement(static_cast<const char*>(argument), nullptr, false);
        return 0;
    }
    if (strcmp(name, "delete object") == 0) {
        // A null object fails this cast as well and ends in the same message box.
        if (auto* element = dynamic_cast<GameElement*>(object))
            DeleteObject(element);
        else
            DebugMessageBox("only game elements!");
        if (editor)
            editor->FillObjectsBrowser();
        return 0;
    }
    if (strcmp(name, "rename object") == 0) {
        const auto* edited = static_cast<const TVITEM*>(data);
        // A missing item or text changes nothing and answers 0, just like a refused name.
        return edited && edited->text && RenameObject(object, edited->text) ? 1 : 0;
    }
    if (strcmp(name, "paste settings") == 0) {
        LoadObject(TEMP_SETTINGS, object);
        if (editor)
            editor->RefreshObjectSettings(object);
        return 0;
    }
    if (strcmp(name, "copy settings") == 0) {
        SaveObject(TEMP_SETTINGS, object, label);
        return 0;
    }
    if (strcmp(name, "select gameelement") == 0) {
        if (editor)
            editor->SelectInObjectsBrowser(object);
        return 0;
    }
    if (strcmp(name, "reload text") == 0) {
        // The old texts are dropped first, so that entries removed from the file do not live on.
        TextManager::Instance()->Clear();
        TextManager::Instance()->Load((projectPath + "text_english.csv").c_str());
        return 0;
    }
    if (strcmp(name, "reset") == 0) {
        Reset();
        if (editor)
            editor->RefreshObjectSettings(nullptr);
    }
    return 0;
}

void GameWW2::DeleteObject(GameElement* element)
{
    // An open settings dialog would write into the element once it is freed.
    if (EditorHost* editor = GetEditorHost())
        editor->CloseObjectSettings(element);
    // Elements of the game are handed to Retire; any other element is only taken out of the cast.
    if (std::find(elements.begin(), elements.end(), element) != elements.end())
        Retire(element);
    else
        Cast::Instance()->Remove(element);
}

bool GameWW2::RenameObject(Object* object, const char* newLabel)
{
    CastMember* member = MemberOf(object);
    if (!member) {
        DebugError("rename object: the object has no name to change\n");
        return false;
    }
    String name = member->GetName();
    size_t bar = name.rfind('|');
    // Only the part after the last bar is replaced, so the object stays in its group: "Game
    // Elements|Crate_41" with the label "Door" becomes "Game Elements|Door".
    String newName = (bar == String::npos ? String() : name.substr(0, bar + 1)) + newLabel;
    Object* named = Cast::Instance()->Find(newName.c_str());
    // Finding the object itself is no conflict, so keeping the old label succeeds.
    if (named && named != object) {
        DebugMessageBox("name not unique");
        return false;
    }
    member->SetName(newName.c_str());
    return true;
}

void GameWW2::Reset()
{
    for (GameElement* element : elements)
        element->Reset();
    level->Restart();
    Player::Instance()->Reset();
    cutsceneRunning = false;
    cutsceneTime = 0.0f;
    // Starting from 0 again makes the next cutscene number 1, so a restarted level plays its
    // subtitles and voices from the first scene.
    cutsceneNumber = 0;
    guardsState = 0;
    bossCar = false;
    waypoint = 1;
}
