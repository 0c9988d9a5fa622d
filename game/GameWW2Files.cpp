#include "game/GameWW2.h"

#include "engine/AsciiSerializer.h"
#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/FileUtil.h"
#include "engine/GameElement.h"
#include "engine/Globals.h"
#include "game/WW2Level.h"
#include "render/RenderWare.h"
#include "render/World.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

constexpr int LINE_SIZE = 999;
constexpr int BLOCKS_PER_STEP = 20;
constexpr float BAR_STEP = 5.0f;
constexpr float BAR_SETTINGS_END = 90.0f;
const char* const SEPARATOR = "# ------------------------------------------------";
const char* const OBJECT_START = "OBJECT START";
const char* const DYNAMIC_OBJECT_START = "DYNAMIC OBJECT START";
const char* const CLASS_PREFIX = "class ";

// Reads lines up to the next block start; false at the end of the file.
bool FindBlockStart(File* file, bool& dynamic)
{
    char line[LINE_SIZE];
    while (!file->eof() && file->gets(line, LINE_SIZE)) {
        if (strncmp(line, DYNAMIC_OBJECT_START, strlen(DYNAMIC_OBJECT_START)) == 0) {
            dynamic = true;
            return true;
        }
        if (strncmp(line, OBJECT_START, strlen(OBJECT_START)) == 0) {
            dynamic = false;
            return true;
        }
    }
    return false;
}

// The text between the first two double quotes of the next line; false without two quotes.
bool ReadQuoted(File* file, String& text)
{
    char line[LINE_SIZE];
    if (!file->gets(line, LINE_SIZE))
        return false;
    const char* open = strchr(line, '"');
    const char* close = open ? strchr(open + 1, '"') : nullptr;
    if (!close)
        return false;
    text.assign(open + 1, close);
    return true;
}

String FolderOf(const char* path)
{
    const char* slash = strrchr(path, '\\');
    return slash ? String(path, slash) : String();
}

} // namespace

bool GameWW2::SaveGame(const char* path)
{
    String folder = FolderOf(path);
    if (!folder.empty())
        FileUtil::CreateFolder(folder.c_str());
    bool saved = FileUtil::ReplaceFile(path, [this](File* file) {
        int seconds = int(playTime);
        file->printf("%s\n", SEPARATOR);
        file->printf("Savegame %d:%02d:%02d\n", seconds / 3600, seconds / 60 % 60, seconds % 60);
        file->printf("level: %d\n", levelNumber);
        file->printf("\n");
        AsciiSerializer serializer(file, true);
        file->printf("%s\n%s\n", SEPARATOR, OBJECT_START);
        file->printf("class type: \"class %s\"\n", level->GetClassName());
        level->Serialize(&serializer, "LevelLogic");
        for (size_t i = 0; i < elements.size(); i++) {
            GameElement* element = elements[i];
            bool dynamic = (element->GetStatusFlags() & GameElement::SPAWNED) != 0;
            file->printf("%s\n%s\n", SEPARATOR, dynamic ? DYNAMIC_OBJECT_START : OBJECT_START);
            file->printf("class type: \"class %s\"\n", element->GetClassName());
            element->SerializeState(&serializer, FormatString("object %d", int(i)).c_str());
        }
        return true; // write errors show when the file is closed
    });
    if (!saved)
        DebugError("could not write the savegame <%s>\n", path);
    return saved;
}

bool GameWW2::LoadGame(const char* path)
{
    File* file = FileSystem::Instance()->OpenReadText(path);
    if (!file) {
        DebugWarning("no savegame <%s> to load\n", path);
        return false;
    }
    char line[LINE_SIZE] = {};
    int savedLevel = -1;
    for (int i = 0; i < 3 && file->gets(line, LINE_SIZE); i++) {
    }
    if (sscanf(line, "level: %d", &savedLevel) != 1 || savedLevel != levelNumber) {
        DebugWarning("savegame <%s> is not one of level %d: not loaded\n", path, levelNumber);
        FileSystem::Instance()->Close(file);
        return false;
    }
    RetireSpawnedElements();
    LoadSavegameBlocks(file);
    FileSystem::Instance()->Close(file);
    return true;
}

void GameWW2::RetireSpawnedElements()
{
    World* world = RenderWare::Instance()->GetWorld();
    for (GameElement* element : elements) {
        if (!(element->GetStatusFlags() & GameElement::SPAWNED))
            continue;
        if (world)
            world->RemoveRenderObject(element);
        sideList.erase(std::remove(sideList.begin(), sideList.end(), element), sideList.end());
        retired.push_back(element);
    }
    elements.erase(
        std::remove_if(elements.begin(), elements.end(),
                       [](GameElement* element) { return (element->GetStatusFlags() & GameElement::SPAWNED) != 0; }),
        elements.end());
}

void GameWW2::DeleteRetiredElements()
{
    for (GameElement* element : retired)
        delete element;
    retired.clear();
}

void GameWW2::LoadSavegameBlocks(File* file)
{
    bool dynamic = false;
    for (int index = -1; FindBlockStart(file, dynamic); index++) {
        String classText;
        if (!ReadQuoted(file, classText) || classText.compare(0, strlen(CLASS_PREFIX), CLASS_PREFIX) != 0) {
            DebugError("savegame block %d has no class line: skipped\n", index);
            continue;
        }
        GameElement* element = nullptr;
        if (dynamic) {
            element = CreateElement(classText.c_str() + strlen(CLASS_PREFIX), nullptr, true);
            if (!element)
                continue;
        } else if (index >= 0 && index < int(elements.size())) {
            element = elements[index];
        }
        AsciiSerializer serializer(file, false);
        if (index < 0) {
            level->Serialize(&serializer, "LevelLogic");
        } else if (element) {
            element->SerializeState(&serializer, FormatString("object %d", index).c_str());
            if (dynamic)
                element->SetStatusFlags(element->GetStatusFlags() | GameElement::SPAWNED);
        }
    }
}

bool GameWW2::CreateElementFromClassName(const char* classText, const char* name)
{
    if (strncmp(classText, CLASS_PREFIX, strlen(CLASS_PREFIX)) != 0)
        return false;
    return CreateElement(classText + strlen(CLASS_PREFIX), name, false) != nullptr;
}

void GameWW2::LoadSettings(const char* fileName)
{
    String path = projectPath + FormatString("settings\\level%02d\\", levelNumber) + fileName;
    File* file = FileSystem::Instance()->OpenReadText(path.c_str());
    if (!file)
        return;
    bool dynamic = false;
    for (int block = 1; FindBlockStart(file, dynamic); block++) {
        int start = file->tell();
        String classText;
        String name;
        bool readable = ReadQuoted(file, classText) && ReadQuoted(file, name);
        file->seek(start, 0);
        if (readable) {
            if (dynamic)
                CreateElementFromClassName(classText.c_str(), name.c_str());
            if (Object* object = Cast::Instance()->Find(name.c_str())) {
                AsciiSerializer serializer(file, false);
                serializer.Value(name.c_str(), object);
            }
        }
        if (block % BLOCKS_PER_STEP == 0 && loadingPercent < BAR_SETTINGS_END)
            SetLoadingPercent(loadingPercent + BAR_STEP);
    }
    FileSystem::Instance()->Close(file);
}
