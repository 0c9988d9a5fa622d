// The pages that read and write the player's data: savegames, video mode, detail, mouse, key bindings and the
// sound volumes.
#include "game/GameWW2Menu.h"

#include "engine/InputController.h"
#include "engine/KeyboardInput.h"
#include "engine/MainProgram.h"
#include "engine/MouseInput.h"
#include "engine/RenderWindow.h"
#include "engine/TextManager.h"
#include "engine/WW2Parameters.h"
#include "game/InitGameLevel.h"
#include "platform/gfx/VideoMode.h"
#include "platform/os/KeyCharacters.h"
#include "platform/os/Window.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/TextDisplay.h"

#include <algorithm>

namespace
{

constexpr int BACK_TO_OPTIONS_TEXT = 1302;
constexpr int BACK_TO_CONTROLS_TEXT = 1303;
constexpr float BACK_Y = 500.0f;
// The name of binding n is text 1400 + n, so these texts must stay consecutive and in the order of
// keyBindings.
constexpr int BINDING_LABEL_TEXT = 1400;
// The capture page's heading and the binding's name, inside the panel.
constexpr float CAPTURE_HEADING_Y = 85.0f;
constexpr float CAPTURE_LABEL_Y = 145.0f;
// The key table inside the background's panel (150 to 650 across): the labels from the left, the keys from the
// right, each margin from the screen's edge.
constexpr float KEY_TABLE_MARGIN = 165.0f;
constexpr float KEY_TABLE_TOP = 75.0f;
constexpr float KEY_ROW = 30.0f;
constexpr float KEY_TABLE_SCALE = 0.44f;
constexpr int NO_KEY_TEXT = 1450;
constexpr int SPACE_TEXT = 1451;
constexpr int KEY_LIST_TEXT = 1452;
constexpr int SAVE_TEXT = 1761;
constexpr int NO_SAVEGAME_TEXT = 1764;
constexpr float NO_SAVEGAME_Y = 200.0f;
// The savegame pages inside their background's panel (150 to 650 across, 62.5 to 569 down, in design units):
// the chosen slot's picture and its mission and play time on the left, the slots on the right, the two fixed
// items (load or save, and back) below.
const Rect THUMBNAIL_AREA(170.0f, 80.0f, 220.0f, 165.0f);
constexpr float MISSION_LINE_Y = 262.0f;
constexpr float INFO_LINE_Y = 297.0f;
constexpr float SLOT_LIST_X = 410.0f;
constexpr float SLOT_LIST_TOP = 75.0f;
constexpr float SLOT_LIST_SPACING = 35.0f;
constexpr float SLOT_LIST_SCALE = 0.65f;
// Item 0 is load or save and item 1 is back, so slot items start at index 2. The tests of
// chosenIndex against 2 in the savegame methods depend on this order.
constexpr size_t FIXED_SAVEGAME_ITEMS = 2;
constexpr int OVERWRITE_TEXT = 1763;
constexpr int FIRST_LEVEL = 1;
// Virtual key codes fit in 1 to 255. Code 0 stands for an empty place in a binding and the
// negative codes for mouse input.
constexpr int KEY_CODE_COUNT = 256;

// Keys without a character, in the order of their names from text 1452 on.
const int NAMED_KEYS[] = {-1, -2, -3, -4, 38, 40, 37, 39, 17, 16, 36, 35, 33, 34, 45, 46, 13, 8};

// The position of the size in the videoMode option's table, or -1.
int SizePosition(int width, int height)
{
    for (int position = 0; position < VIDEO_MODE_COUNT; position++)
        if (VIDEO_MODE_SIZES[position].width == width && VIDEO_MODE_SIZES[position].height == height)
            return position;
    return -1;
}

} // namespace

// The page's items are built from the slots' labels and exists flags, so a scan shows in the list
// only once the page has been built again.
void GameWW2Menu::ScanSavegames()
{
    for (int slot = 0; slot < SavegameSlot::COUNT; slot++)
        slots[slot].Scan(slot);
}

// Expects the two fixed items to be in the list already, since it appends behind them and may
// blank item 0.
void GameWW2Menu::AddSlotItems(bool allNumbered)
{
    int listed = 0;
    for (int slot = 0; slot < SavegameSlot::COUNT; slot++) {
        bool listedOnPage = allNumbered ? slot >= SavegameSlot::FIRST_NUMBERED : slots[slot].exists;
        if (!listedOnPage)
            continue;
        // The row follows the number of slots listed so far, not the slot number, so that skipped
        // slots leave no gap: if only slots 0 and 3 exist, they stand at 75 and 110.
        MenuItem item(slots[slot].label, SLOT_LIST_X, SLOT_LIST_TOP + SLOT_LIST_SPACING * listed++);
        item.scale = SLOT_LIST_SCALE;
        item.alignment = 0;
        // As the list may skip slots, the item's index does not tell the slot. ChosenSlot finds
        // its way back through this value.
        item.value = slot;
        items.push_back(item);
    }
    // Where nothing is listed, nothing is offered to load: the load item keeps its place, blank, so that back
    // keeps its index.
    if (!allNumbered && listed == 0) {
        items[0].text = "";
        items[0].notSelectable = true;
    }
}

bool GameWW2Menu::FirstSavegameItemBlocked() const
{
    if (page != PAGE_LOAD && page != PAGE_SAVE)
        return false;
    // This test has to come before ChosenSlot, which would index the items with a negative number.
    if (chosenIndex < 0)
        return true;
    // A savegame that names no mission is listed but cannot be started.
    return page == PAGE_LOAD && !ChosenSlot().CanLoad();
}

// Valid only while chosenIndex points at a slot item. The callers test for that first or rely on
// item 0 being blocked until a slot has been chosen.
const SavegameSlot& GameWW2Menu::ChosenSlot() const
{
    return slots[items[chosenIndex].value];
}

// Item 0 acts on the chosen slot, and ChooseSavegame reads that slot without a test of its own.
// Turning the selection into BLOCKED marks the item as unavailable while keeping it apart from
// NO_SELECTION.
void GameWW2Menu::BlockFirstSavegameItem()
{
    if (selection == 0 && FirstSavegameItemBlocked())
        selection = BLOCKED;
}

// Works in two steps: choosing a slot item only marks it, and item 0 then saves to or loads from
// the marked slot. Item 0 is reached last, after back and the slots have been ruled out.
void GameWW2Menu::ChooseSavegame(int item)
{
    WW2Parameters* options = WW2Parameters::Instance();
    if (item == 1) {
        SetPage(PAGE_MAIN);
    } else if (item >= 2) {
        chosenIndex = item;
    } else if (page == PAGE_SAVE) {
        // Nothing is written to disk here. The result code and the slot's bare file name must be
        // in the options before the state is popped, because they are all that this menu hands
        // over.
        options->menuResult = 2;
        options->savegameSlotName = ChosenSlot().fileName;
        MainProgram::Instance()->PopState();
    } else {
        const SavegameSlot& slot = ChosenSlot();
        options->level = slot.level;
        // Unlike saving, loading passes the whole relative path: a file name of "autosave" becomes
        // "Savegames\autosave.txt".
        options->savegameToLoad = "Savegames\\" + slot.fileName + ".txt";
        // Over a running game the load is only reported, with result 3. Otherwise no play state is
        // there to take it, so the level is set up here and its page opened.
        if (pushed) {
            options->menuResult = 3;
            MainProgram::Instance()->PopState();
        } else {
            InitGameLevel();
            SetPage(PAGE_LEVEL);
        }
    }
}

// Changes the text of item 0 in place, without rebuilding the page, which would lose the chosen
// slot. A slot that exists gets the overwrite text, an unused one the plain save text.
void GameWW2Menu::ShowSaveOverwrite()
{
    if (page == PAGE_SAVE && chosenIndex >= 2)
        items[0].text = Text(ChosenSlot().exists ? OVERWRITE_TEXT : SAVE_TEXT);
}

void GameWW2Menu::DrawSavegameThumbnail()
{
    if (chosenIndex >= 2)
        DrawPicture(ChosenSlot().thumbnail, THUMBNAIL_AREA);
}

void GameWW2Menu::DrawSavegameMission()
{
    // With only the fixed items in the list no savegame was found, and the page says so.
    if (page == PAGE_LOAD && items.size() == FIXED_SAVEGAME_ITEMS) {
        TextDisplay* display = TextDisplay::Instance();
        display->PushState();
        display->style.colour = COLOR_WHITE;
        DrawCentred(Text(NO_SAVEGAME_TEXT), NO_SAVEGAME_Y, SLOT_LIST_SCALE);
        display->PopState();
        // DrawCentred leaves the display centred, so left alignment is put back by hand after the
        // pop.
        display->horizontalAlignment = 0;
    }
    if (chosenIndex < 2)
        return;
    const SavegameSlot& slot = ChosenSlot();
    TextDisplay* display = TextDisplay::Instance();
    display->PushState();
    display->horizontalAlignment = 0;
    display->style.xScale = display->style.yScale = 0.5f;
    display->style.colour = COLOR_WHITE;
    display->SetFont("headline");
    // Print takes screen pixels, so the design coordinates are scaled here. DrawPicture gets the
    // same area unscaled.
    float x = THUMBNAIL_AREA.x * horizontalScale;
    // A slot that names no mission shows its info line alone.
    if (slot.level >= FIRST_LEVEL)
        display->Print(FormatString("Mission %d", slot.level).c_str(), x, MISSION_LINE_Y * verticalScale);
    display->Print(slot.info.c_str(), x, INFO_LINE_Y * verticalScale);
    display->PopState();
}

// Fills videoModes with indices into the render system's mode list, at most one for each size of
// the table and in the table's order. A size without an exclusive mode is left out.
void GameWW2Menu::BuildVideoModeList()
{
    videoModes.clear();
    RenderWare* renderWare = RenderWare::Instance();
    for (const ScreenSize& size : VIDEO_MODE_SIZES) {
        // Zero also means that no mode was found, which works because mode 0 is never offered.
        int winner = 0;
        int deepest = -1;
        for (int index = 0; index < renderWare->GetVideoModeCount(); index++) {
            gfx::VideoMode mode;
            renderWare->GetVideoMode(index, mode);
            bool fits = mode.width == size.width && mode.height == size.height;
            // The deepest mode of a size wins, and the first of equals stays. If index 4 has 16
            // bits and index 7 has 32 at the same size, 7 is kept.
            if (fits && (mode.flags & gfx::VIDEO_MODE_EXCLUSIVE) && mode.depth > deepest) {
                winner = index;
                deepest = mode.depth;
            }
        }
        // Mode 0 is the windowed desktop mode, never a choice.
        if (winner != 0)
            videoModes.push_back(winner);
    }
}

// Appends the items of the current option page. Back comes last on each page except the key page,
// and ChooseOption recognises it by that position.
void GameWW2Menu::BuildOptionPage()
{
    backgroundIndex = 2;
    WW2Parameters* options = WW2Parameters::Instance();
    switch (page) {
    case PAGE_VIDEO_MODE:
        BuildVideoModeItems();
        AddText(BACK_TO_OPTIONS_TEXT, BACK_Y);
        break;
    case PAGE_DETAIL:
        // The item's index is the quality value itself, so the three texts 1160 to 1162 must
        // follow the order of the qualities. They stand at 150, 210 and 270.
        for (int quality = 0; quality < 3; quality++)
            AddText(1160 + quality, 150.0f + 60.0f * quality);
        chosenIndex = options->GetQuality();
        AddText(BACK_TO_OPTIONS_TEXT, BACK_Y);
        break;
    case PAGE_CONTROLS:
        AddText(1180, 150.0f);
        AddText(1181, 210.0f);
        AddText(BACK_TO_OPTIONS_TEXT, BACK_Y);
        break;
    case PAGE_MOUSE:
        // The text states the current setting, so the page has to be rebuilt when the setting is
        // toggled.
        AddText(options->invertMouse ? 1171 : 1170, 250.0f);
        AddText(BACK_TO_CONTROLS_TEXT, BACK_Y);
        break;
    case PAGE_KEYS:
        BuildKeyItems();
        break;
    case PAGE_KEY_CAPTURE:
        AddText(1304, BACK_Y);
        RememberHeldKeys();
        break;
    case PAGE_VOLUME:
        AddText(BACK_TO_OPTIONS_TEXT, BACK_Y);
        break;
    }
}

// Must run while the item list is empty: the entry number serves as index into both items and
// videoModes, and ChooseVideoMode gets it back as the chosen item.
void GameWW2Menu::BuildVideoModeItems()
{
    RenderWare* renderWare = RenderWare::Instance();
    PrimaryCamera* camera = renderWare->GetPrimaryCamera();
    for (int entry = 0; entry < int(videoModes.size()); entry++) {
        gfx::VideoMode mode;
        renderWare->GetVideoMode(videoModes[entry], mode);
        AddItem(FormatString("%d x %d", mode.width, mode.height), 150.0f + 50.0f * entry);
        // The mark follows the size the camera renders at, not the stored option. Without a camera
        // no entry is marked.
        if (camera && int(camera->GetWidth()) == mode.width && int(camera->GetHeight()) == mode.height)
            chosenIndex = entry;
    }
}

// The order is fixed: the labels first, so that a label's index is its binding, then back at
// KEY_BINDING_COUNT, then the key texts. The key texts cannot be selected and would shift the
// other indices if they came earlier.
void GameWW2Menu::BuildKeyItems()
{
    for (int binding = 0; binding < KEY_BINDING_COUNT; binding++) {
        MenuItem label(Text(BINDING_LABEL_TEXT + binding), KEY_TABLE_MARGIN, KEY_TABLE_TOP + KEY_ROW * binding);
        label.scale = KEY_TABLE_SCALE;
        label.alignment = 0;
        items.push_back(label);
    }
    AddText(BACK_TO_CONTROLS_TEXT, BACK_Y);
    for (int binding = 0; binding < KEY_BINDING_COUNT; binding++) {
        MenuItem keys(BindingText(binding), -KEY_TABLE_MARGIN, KEY_TABLE_TOP + KEY_ROW * binding);
        keys.scale = KEY_TABLE_SCALE;
        keys.alignment = TextDisplay::ALIGN_RIGHT;
        keys.notSelectable = true;
        items.push_back(keys);
    }
}

void GameWW2Menu::ChooseOption(int item)
{
    WW2Parameters* options = WW2Parameters::Instance();
    int back = page == PAGE_MOUSE || page == PAGE_KEYS ? PAGE_CONTROLS : PAGE_OPTIONS;
    // Back is tested before the page's own items; otherwise back on the detail page, item 3, would
    // be stored as a quality. The key page needs its own test because key texts follow back there.
    if (item == int(items.size()) - 1 || (page == PAGE_KEYS && item == KEY_BINDING_COUNT)) {
        SetPage(back);
    } else if (page == PAGE_VIDEO_MODE) {
        ChooseVideoMode(item);
    } else if (page == PAGE_DETAIL) {
        options->quality = item;
        chosenIndex = item;
    } else if (page == PAGE_MOUSE) {
        options->invertMouse = !options->invertMouse;
        SetPage(PAGE_MOUSE);
    } else if (page == PAGE_KEYS) {
        // The capture page draws and changes the binding held here, so it is set before the page
        // opens.
        editedBinding = item;
        SetPage(PAGE_KEY_CAPTURE);
    }
}

void GameWW2Menu::ChooseVideoMode(int entry)
{
    RenderWare* renderWare = RenderWare::Instance();
    gfx::VideoMode mode;
    renderWare->GetVideoMode(videoModes[entry], mode);
    PrimaryCamera* camera = renderWare->GetPrimaryCamera();
    // Only the size is compared. Choosing the size already in use leaves the display, window and
    // camera as they are.
    bool active = camera && int(camera->GetWidth()) == mode.width && int(camera->GetHeight()) == mode.height;
    if (!active) {
        gfx::VideoModes::Select(videoModes[entry]);
        // The full-screen window renders at the mode's size, so that the pointer meets the items it shows.
        HWND window = renderWindow.GetHwnd();
        // A window inside another one keeps its place and size; only a top-level window is moved
        // to the corner and resized.
        if (window && IsWindow(window) && !GetParent(window))
            MoveWindow(window, 0, 0, mode.width, mode.height);
        if (camera)
            camera->SetRasterSize(mode.width, mode.height);
    }
    // The option names the size, which start-up looks up in its own table of sizes.
    int position = SizePosition(mode.width, mode.height);
    // A size missing from the table leaves the stored option unchanged instead of writing -1 into
    // it.
    if (position >= 0)
        WW2Parameters::Instance()->videoMode = position;
    // Building the page again moves the mark to the new size, which is read from the camera.
    SetPage(PAGE_VIDEO_MODE);
}

// Runs while the capture page is being built, before any capture. Code 0 is left out because it
// means no key.
void GameWW2Menu::RememberHeldKeys()
{
    keysHeldAtCapture.clear();
    for (int code = 1; code < KEY_CODE_COUNT; code++)
        if (KeyboardInput::Instance()->IsDown(code))
            keysHeldAtCapture.push_back(code);
}

// Turns this frame's input into calls of AssignKey. Keys count on release, mouse buttons and wheel
// at once, and several inputs in one frame are entered one after the other.
void GameWW2Menu::CaptureKey()
{
    // The key that chose the binding is released on this page: only keys pressed here count.
    int released = KeyboardInput::Instance()->GetReleasedKey();
    // The key is struck off before the early return below. If it were released over the back item
    // and stayed in the list, its next real press would be ignored.
    bool heldBefore = std::erase(keysHeldAtCapture, released) > 0;
    // With the pointer on the back item a click means leaving the page and must not end up in the
    // binding.
    if (selection >= 0)
        return;
    int pressed;
    MouseInput* mouse = MouseInput::Instance();
    mouse->GetButtonEvents(pressed);
    // Mouse input uses the codes -1 to -4, which cannot collide with virtual key codes. KeyName
    // finds their names in NAMED_KEYS.
    if (pressed & MouseInput::BUTTON_LEFT)
        AssignKey(-1);
    if (pressed & MouseInput::BUTTON_RIGHT)
        AssignKey(-2);
    if (mouse->GetWheel() > 0)
        AssignKey(-3);
    if (mouse->GetWheel() < 0)
        AssignKey(-4);
    if (released != 0 && !heldBefore)
        AssignKey(released);
}

// Changes keyBindings at once and keeps the first place filled before the second. The code must
// not be 0, the mark of an empty place.
void GameWW2Menu::AssignKey(int code)
{
    if (editedBinding < 0 || editedBinding >= KEY_BINDING_COUNT)
        return;
    int& first = keyBindings[editedBinding][0];
    int& second = keyBindings[editedBinding][1];
    if (code == first) {
        // The second key moves up so that no gap is left in front of it.
        first = second;
        second = 0;
    } else if (code == second) {
        second = 0;
    } else if (first == 0) {
        first = code;
    } else if (second == 0) {
        second = code;
    } else {
        // For example, keys 65 and 66 with 67 pressed become 66 and 67; pressing 66 then removes
        // it and leaves 67 alone.
        first = second;
        second = code;
    }
}

String GameWW2Menu::KeyName(int code) const
{
    if (code == 0)
        return "";
    // Negative mouse codes are kept from the Windows call, which returns 0 for a key without a
    // character.
    unsigned character = code > 0 ? MapVirtualKeyA(unsigned(code), MAPVK_VK_TO_CHAR) : 0;
    // A space in brackets could not be read, so this key has a text of its own.
    if (character == ' ')
        return Text(SPACE_TEXT);
    if (character != 0)
        return FormatString("(%c)", char(character));
    const int* named = std::find(std::begin(NAMED_KEYS), std::end(NAMED_KEYS), code);
    // The position in the table picks the text: code 37 is at position 6 and gets text 1458.
    if (named != std::end(NAMED_KEYS))
        return Text(KEY_LIST_TEXT + int(named - NAMED_KEYS));
    // A key with neither character nor name still shows something: F1 appears as "(code 112)".
    return FormatString("(code %d)", code);
}

String GameWW2Menu::BindingText(int binding) const
{
    int first = keyBindings[binding][0];
    int second = keyBindings[binding][1];
    if (first == 0 && second == 0)
        return Text(NO_KEY_TEXT);
    String secondName = KeyName(second);
    // An empty second place has an empty name, and the comma is then left out.
    if (secondName.empty())
        return KeyName(first);
    return KeyName(first) + " , " + secondName;
}

void GameWW2Menu::DrawCaptureTexts()
{
    TextDisplay* display = TextDisplay::Instance();
    display->PushState();
    display->style.colour = COLOR_WHITE;
    DrawCentred(Text(1190), CAPTURE_HEADING_Y, 1.0f);
    DrawCentred(Text(BINDING_LABEL_TEXT + editedBinding), CAPTURE_LABEL_Y, 1.0f);
    // The binding is read afresh at each drawing, so a captured key appears without rebuilding the
    // page.
    DrawCentred(BindingText(editedBinding), 250.0f, 0.75f);
    display->PopState();
    display->horizontalAlignment = 0;
}

// Leaves alignment, scale and font changed, so callers put it between PushState and PopState and
// reset the alignment themselves. The height is in design units.
void GameWW2Menu::DrawCentred(const String& text, float y, float scale)
{
    TextDisplay* display = TextDisplay::Instance();
    display->horizontalAlignment = TextDisplay::ALIGN_CENTER;
    display->style.xScale = display->style.yScale = scale;
    display->SetFont("headline");
    display->Print(text.c_str(), 0.0f, y * verticalScale);
}

// Returns screen pixels for the pointer test. The design numbers match the knob's row in
// DrawVolumeSliders and must change together with it: 192 down for the first slider, 342 for the
// second.
Rect GameWW2Menu::SliderArea(int slider) const
{
    return Rect(208.0f * horizontalScale, (192.0f + 150.0f * slider) * verticalScale, 384.0f * horizontalScale,
                32.0f * verticalScale);
}

// Hands out the option itself, so an assignment to the result changes the volume setting. Slider 0
// is the effects, any other number the music.
float& GameWW2Menu::SliderVolume(int slider)
{
    WW2Parameters* options = WW2Parameters::Instance();
    return slider == 0 ? options->sfxVolume : options->musicVolume;
}

// Runs while the drag input is held and needs no record of where the drag began: the slider under
// the pointer takes the value.
void GameWW2Menu::UpdateVolumeSliders()
{
    if (Value("menu drag") == 0.0f)
        return;
    float x = Value("menu mouse x");
    float y = Value("menu mouse y");
    for (int slider = 0; slider < 2; slider++) {
        Rect area = SliderArea(slider);
        bool inside = x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
        // At a horizontal scale of 1 the divisor is 384 - 48 = 336, so a pointer 176 pixels into
        // the area gives 168 / 336 = 0.5. The first 8 pixels clamp to 0, and from 344 on the
        // volume is 1.
        if (inside)
            SliderVolume(slider) = std::clamp((x - area.x - 8.0f) / (area.width - 48.0f), 0.0f, 1.0f);
    }
}

void GameWW2Menu::DrawVolumeSliders()
{
    for (int slider = 0; slider < 2; slider++) {
        // The options may hold a value outside 0 to 1, which would draw the knob beyond the bar.
        float volume = std::clamp(SliderVolume(slider), 0.0f, 1.0f);
        DrawPicture(sliderBar, Rect(208.0f, 200.0f + 150.0f * slider, 384.0f, 16.0f));
        // The knob travels 352, the bar's 384 less its own width of 32, so at full volume it spans
        // 560 to 592 and ends flush with the bar.
        DrawPicture(sliderKnob, Rect(208.0f + 352.0f * volume, 192.0f + 150.0f * slider, 32.0f, 32.0f));
    }
}

void GameWW2Menu::DrawVolumeHeadings()
{
    TextDisplay* display = TextDisplay::Instance();
    display->PushState();
    display->style.colour = COLOR_WHITE;
    DrawCentred(Text(1104), 100.0f, 1.0f);
    DrawCentred(Text(1105), 250.0f, 1.0f);
    display->PopState();
    display->horizontalAlignment = 0;
}
