#include "game/SavegameSlot.h"

#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/FileUtil.h"
#include "engine/Globals.h"
#include "engine/TextManager.h"
#include "game/SavegameText.h"
#include "render/TextureManager.h"

#include <cerrno>
#include <cstring>

namespace
{

constexpr int FIRST_LEVEL = 1;
constexpr int LAST_LEVEL = 10;
constexpr int EMPTY_SLOT_TEXT = 1762;
// Shown in place of the play time: the label keeps to the width of the list.
const char* const DAMAGED_INFO = "Damaged savegame";

} // namespace

void SavegameSlot::Scan(int index)
{
    if (index == AUTOSAVE) {
        fileName = "autosave";
        label = "Autosave";
    } else if (index == QUICKSAVE) {
        fileName = "quicksave";
        label = "Quicksave";
    } else {
        fileName = FormatString("savegame%02d", index - 1);
        label = TextManager::Instance()->GetText(EMPTY_SLOT_TEXT, 0);
    }
    String basePath = "Savegames\\" + fileName;
    info = "";
    level = 0;
    damaged = false;
    String path = basePath + ".txt";
    // The savegame and its picture of one save, never of two.
    FileUtil::FolderHold folder(path.c_str());
    exists = FileUtil::FileExists(path.c_str());
    if (!exists) {
        int reason = errno;
        // A directory, a device or a link loop in the slot's place is said, not passed over.
        if (FileUtil::NameExists(path.c_str()))
            DebugWarning("SavegameSlot: %s is there but cannot be read (%s): the slot holds no savegame\n",
                         path.c_str(), strerror(reason));
        return;
    }
    if (index >= FIRST_NUMBERED)
        label = FormatString("Saved Game %d", index - 1);
    ReadHeader(path);
    // The autosave is written without a picture: it shows the placeholder, so that a chosen slot always has one.
    if (!thumbnail)
        LoadThumbnail(basePath);
}

void SavegameSlot::ReadHeader(const String& path)
{
    File* file = FileSystem::Instance()->OpenReadText(path.c_str());
    if (!file)
        return;
    SavegameText text;
    damaged = !text.Check(file);
    FileSystem::Instance()->Close(file);
    if (damaged) {
        DebugWarning("SavegameSlot: %s is damaged (%s)\n", path.c_str(), text.GetFault().c_str());
        info = DAMAGED_INFO;
        return;
    }
    info = text.GetInfo();
    level = text.GetLevel();
    // A level outside the missions would pick a picture and a mission that do not exist.
    if (level != 0 && (level < FIRST_LEVEL || level > LAST_LEVEL)) {
        DebugWarning("SavegameSlot: %s names level %d, which is no mission\n", path.c_str(), level);
        level = 0;
    }
}

void SavegameSlot::LoadThumbnail(const String& basePath)
{
    String picture = basePath + ".bmp";
    if (!FileUtil::FileExists(picture.c_str()))
        picture = projectPath + "Menu\\defaultLoading.bmp";
    thumbnail = TextureManager::Instance()->CreateTexture(picture.c_str(), nullptr);
}
