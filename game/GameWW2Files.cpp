#include "game/GameWW2.h"

#include "engine/AsciiSerializer.h"
#include "engine/BackgroundWrite.h"
#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/DeferredLog.h"
#include "engine/Factories.h"
#include "engine/File.h"
#include "engine/FileBackup.h"
#include "engine/FileSystem.h"
#include "engine/FileUtil.h"
#include "engine/GameElement.h"
#include "engine/Globals.h"
#include "engine/MemoryFile.h"
#include "game/BlockLines.h"
#include "game/SavegameText.h"
#include "game/WW2Level.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/os/CurrentDirectory.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/Messages.h"
#include "platform/os/Path.h"
#include "render/RenderWare.h"
#include "render/World.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace
{

constexpr int LINE_SIZE = 999;
// Ten times what play spawns in any level: a savegame asking for more is not one the game wrote, and hundreds
// of soldiers spawned in one place would cost memory and time with the square of their number.
constexpr int MAX_CREATED_ELEMENTS = 256;
constexpr int BLOCKS_PER_STEP = 20;
// Far more than any level's settings: a larger file's blocks past this are not kept for the next save.
constexpr int64_t MAX_SETTINGS_BYTES = 64 << 20;
constexpr float BAR_STEP = 5.0f;
constexpr float BAR_SETTINGS_END = 90.0f;
const char* const CLASS_PREFIX = "class ";
const char* const SETTINGS_FILTER = "Settings|*.txt||";

GameWW2::FileChooser fileChooser;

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

// Savegames go into a folder that a new game directory does not have yet.
void CreateFolderOf(const char* path)
{
    const char* slash = strrchr(path, '\\');
    if (slash)
        FileUtil::CreateFolder(String(path, slash).c_str());
}

void LogSaveFailed(const char* path, ErrorLog log)
{
    log("could not write the savegame <%s>\n", path);
}

String SettingsFolder(int level)
{
    return projectPath + FormatString("settings\\level%02d\\", level);
}

// The chooser's answer; the dialog may move the current directory, so it goes back to the start.
bool ChooseFile(bool save, const char* label, String& path)
{
    bool chosen =
        fileChooser && fileChooser(save, (String(label ? label : "") + ".txt").c_str(), SETTINGS_FILTER, path);
    SetCurrentDirectory(HostPath(startDirectory).c_str());
    return chosen;
}

bool StartsBlock(const std::string& line)
{
    return line.compare(0, strlen(OBJECT_START), OBJECT_START) == 0 ||
           line.compare(0, strlen(DYNAMIC_OBJECT_START), DYNAMIC_OBJECT_START) == 0;
}

// The text between the first two double quotes of the line; empty without two.
String Quoted(const std::string& line)
{
    size_t open = line.find('"');
    size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    return close == std::string::npos ? String() : String(line.substr(open + 1, close - open - 1));
}

struct SettingsBlock {
    String name;      // the section's name, on the second line after the start line
    std::string text; // from the separator line right before the start line (where there is one), as it stands
};

// A settings text cut into its blocks; what stands before the first start line belongs to none.
std::vector<SettingsBlock> SplitBlocks(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    std::vector<SettingsBlock> blocks;
    for (size_t i = 0; i < lines.size(); i++) {
        if (!StartsBlock(lines[i])) {
            if (!blocks.empty())
                blocks.back().text += lines[i];
            continue;
        }
        SettingsBlock block;
        if (i > 0 && lines[i - 1].compare(0, strlen(SEPARATOR), SEPARATOR) == 0) {
            block.text = lines[i - 1];
            if (!blocks.empty())
                blocks.back().text.resize(blocks.back().text.size() - lines[i - 1].size());
        }
        block.text += lines[i];
        if (i + 2 < lines.size())
            block.name = Quoted(lines[i + 2]);
        blocks.push_back(block);
    }
    // Written back before others, the file's last block ends its line.
    if (!blocks.empty() && blocks.back().text.back() != '\n')
        blocks.back().text += '\n';
    return blocks;
}

// The reason of the last error the settings writers logged: the text after its last ": ".
String saveFailure;

void LogSaveFailure(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    DebugError("%s", line);
    std::string text(line, strcspn(line, "\n"));
    size_t colon = text.rfind(": ");
    saveFailure = colon == std::string::npos ? text : text.substr(colon + 2);
}

} // namespace

bool GameWW2::SaveGame(const char* path)
{
    CreateFolderOf(path);
    bool saved = FileUtil::ReplaceFile(path, [this](File* file) {
        WriteSavegame(file);
        return true; // write errors show when the file is closed
    });
    if (!saved)
        LogSaveFailed(path, DebugError);
    return saved;
}

void GameWW2::SaveGameInBackground(const char* path)
{
    CreateFolderOf(path);
    MemoryFile file;
    WriteSavegame(&file);
    BackgroundWrite::Instance()->Start(path, [name = String(path), bytes = file.TakeBytes()] {
        if (!FileUtil::WriteWholeFile(name.c_str(), bytes.data(), bytes.size(), DeferError))
            LogSaveFailed(name.c_str(), DeferError);
    });
}

void GameWW2::SaveWithThumbnail(const String& slot, const gfx::Image* thumbnail, const char* saved)
{
    String text = slot + ".txt";
    String picture = slot + ".bmp";
    CreateFolderOf(text.c_str());
    MemoryFile file;
    WriteSavegame(&file);
    std::vector<unsigned char> pictureBytes;
    if (thumbnail)
        pictureBytes = gfx::EncodeBmp(*thumbnail);
    auto outcome = std::make_shared<bool>(false);
    auto write = [text, picture, bytes = file.TakeBytes(), pictureBytes, outcome] {
        // Both files are replaced or neither: a savegame never stands beside another one's picture.
        FileUtil::ReplaceGroup files(DeferError);
        bool written = FileUtil::WriteWholeFile(text.c_str(), bytes.data(), bytes.size(), DeferError);
        if (written && !pictureBytes.empty() &&
            !FileUtil::WriteWholeFile(picture.c_str(), pictureBytes.data(), pictureBytes.size(), DeferError)) {
            DeferError("could not write the savegame picture <%s>\n", picture.c_str());
            written = false;
        }
        *outcome = written && files.Commit();
        if (!*outcome)
            LogSaveFailed(text.c_str(), DeferError);
    };
    waitingSaves.push_back({{text, picture}, std::move(write), outcome, saved});
    ShowFinishedSave();
}

void GameWW2::FinishSaves()
{
    for (const PairSave& save : waitingSaves)
        BackgroundWrite::Instance()->Start(save.names, save.write);
    waitingSaves.clear();
    runningSave = PairSave();
}

void GameWW2::WriteSavegame(File* file)
{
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
}

bool GameWW2::LoadGame(const char* path)
{
    // Read whole while no save's files are being renamed into the folder.
    FileUtil::FolderHold folder(path);
    File* file = FileSystem::Instance()->OpenReadText(path);
    if (!file) {
        DebugWarning("no savegame <%s> to load\n", path);
        return false;
    }
    // Nothing of the level changes before the whole file is known to be sound.
    SavegameText text;
    if (!text.Check(file) || !FitsLevel(text, path)) {
        if (!text.GetFault().empty())
            DebugWarning("savegame <%s> is damaged (%s): not loaded\n", path, text.GetFault().c_str());
        FileSystem::Instance()->Close(file);
        return false;
    }
    file->seek(0, 0);
    char line[LINE_SIZE];
    for (int i = 0; i < SAVEGAME_HEADER_LINES; i++)
        file->gets(line, LINE_SIZE);
    RetireSpawnedElements();
    LoadSavegameBlocks(file, path);
    FileSystem::Instance()->Close(file);
    return true;
}

// Its level line and its level logic's class both name the running level: the blocks of another level's
// logic would put the player where this level has no ground.
bool GameWW2::FitsLevel(const SavegameText& text, const char* path) const
{
    if (text.GetLevel() != levelNumber) {
        DebugWarning("savegame <%s> is not one of level %d: not loaded\n", path, levelNumber);
        return false;
    }
    String levelClass = String(CLASS_PREFIX) + level->GetClassName();
    if (text.GetLevelClass() != levelClass) {
        DebugWarning("savegame <%s> says level %d but holds the level logic <%s>, not <%s>: not loaded\n", path,
                     levelNumber, text.GetLevelClass().c_str(), levelClass.c_str());
        return false;
    }
    return true;
}

void GameWW2::RetireSpawnedElements()
{
    std::vector<GameElement*> spawned;
    for (GameElement* element : elements)
        if (element->GetStatusFlags() & GameElement::SPAWNED)
            spawned.push_back(element);
    for (GameElement* element : spawned)
        Retire(element);
}

void GameWW2::Retire(GameElement* element)
{
    // The side list's elements (particles, fires, power-ups) were never in the world.
    bool inSideList = std::erase(sideList, element) != 0;
    World* world = RenderWare::Instance()->GetWorld();
    if (world && !inSideList)
        world->RemoveRenderObject(element);
    std::erase(elements, element);
    // A deleted object must not stay named.
    Cast::Instance()->Remove(element);
    retired.push_back(element);
}

void GameWW2::DeleteRetiredElements()
{
    for (GameElement* element : retired)
        delete element;
    retired.clear();
}

void GameWW2::LoadSavegameBlocks(File* file, const char* path)
{
    bool dynamic = false;
    int created = 0;
    for (int index = -1; FindBlockStart(file, dynamic); index++) {
        // The loop does not run while a savegame loads: a close asked for meanwhile stops the load.
        if (index % BLOCKS_PER_STEP == 0 && IsMessageWaiting(WM_CLOSE)) {
            DebugWarning("savegame <%s>: the game is closing, the load stops at block %d\n", path, index);
            return;
        }
        String classText;
        if (!ReadQuoted(file, classText) || classText.compare(0, strlen(CLASS_PREFIX), CLASS_PREFIX) != 0) {
            DebugWarning("savegame <%s>: block %d has no class line: skipped\n", path, index);
            continue;
        }
        GameElement* element = nullptr;
        if (dynamic) {
            if (!CreatesKnownClass(classText, path, index))
                continue;
            if (created == MAX_CREATED_ELEMENTS) {
                DebugWarning("savegame <%s>: more than %d elements to create, the load stops at block %d\n", path,
                             MAX_CREATED_ELEMENTS, index);
                return;
            }
            element = CreateElement(classText.c_str() + strlen(CLASS_PREFIX), nullptr, true);
            created++;
        } else if (index >= 0 && index < int(elements.size())) {
            element = elements[index];
        }
        AsciiSerializer serializer(file, false, path);
        if (index < 0) {
            level->Serialize(&serializer, "LevelLogic");
        } else if (element) {
            element->SerializeState(&serializer, FormatString("object %d", index).c_str());
            if (dynamic)
                element->SetStatusFlags(element->GetStatusFlags() | GameElement::SPAWNED);
        }
    }
}

// A savegame is the player's file: a class the game does not know is a damaged block, not a fault to show.
bool GameWW2::CreatesKnownClass(const String& classText, const char* path, int index) const
{
    const char* className = classText.c_str() + strlen(CLASS_PREFIX);
    if (GameElementFactory::Instance()->IsRegistered(className))
        return true;
    DebugWarning("savegame <%s>: block %d is of the unknown class <%s>: skipped\n", path, index, className);
    return false;
}

bool GameWW2::CreateElementFromClassName(const char* classText, const char* name)
{
    if (strncmp(classText, CLASS_PREFIX, strlen(CLASS_PREFIX)) != 0)
        return false;
    return CreateElement(classText + strlen(CLASS_PREFIX), name, false) != nullptr;
}

void GameWW2::LoadSettings(const char* fileName)
{
    String path = SettingsFolder(levelNumber) + fileName;
    File* file = FileSystem::Instance()->OpenReadText(path.c_str());
    if (!file)
        return;
    std::vector<String> taken;
    bool dynamic = false;
    for (int block = 1; FindBlockStart(file, dynamic); block++) {
        int64_t start = file->tell();
        String classText;
        String name;
        bool readable = ReadQuoted(file, classText) && ReadQuoted(file, name);
        file->seek(start, 0);
        if (readable) {
            // Loaded over a running level, a block sets the element of its name; only a new name makes one.
            if (dynamic && !Cast::Instance()->Find(name.c_str()))
                CreateElementFromClassName(classText.c_str(), name.c_str());
            if (Object* object = Cast::Instance()->Find(name.c_str())) {
                AsciiSerializer serializer(file, false, path.c_str());
                serializer.Value(name.c_str(), object);
                taken.push_back(name);
            }
        }
        if (block % BLOCKS_PER_STEP == 0 && loadingPercent < BAR_SETTINGS_END)
            SetLoadingPercent(loadingPercent + BAR_STEP);
    }
    KeepUntakenBlocks(file, taken);
    FileSystem::Instance()->Close(file);
}

void GameWW2::KeepUntakenBlocks(File* file, const std::vector<String>& taken)
{
    untakenBlocks.clear();
    std::string text(size_t(std::min<int64_t>(file->size(), MAX_SETTINGS_BYTES)), '\0');
    file->seek(0, 0);
    text.resize(size_t(std::max(file->read(text.data(), int(text.size())), 0)));
    for (SettingsBlock& block : SplitBlocks(text))
        if (std::find(taken.begin(), taken.end(), block.name) == taken.end())
            untakenBlocks.emplace_back(block.name, std::move(block.text));
}

void GameWW2::SaveSettings(const char* fileName)
{
    String folder = SettingsFolder(levelNumber);
    String path = folder + fileName;
    // The old file keeps its content under the dated name, or the next free one: an existing backup is never
    // replaced, and without a backup the old file stays as it is.
    String backup;
    String why;
    FileUtil::BackupResult kept = FileUtil::KeepBackup(path.c_str(), folder + "settings", ".txt", backup, why);
    if (kept == FileUtil::BackupResult::Failed) {
        DebugMessageBox("The level settings were not saved: no backup of <%s> could be made as <%s> (%s).",
                        path.c_str(), backup.c_str(), why.c_str());
        return;
    }
    bool saved = FileUtil::ReplaceFile(
        path.c_str(),
        [this](File* file) {
            AsciiSerializer serializer(file, true);
            Cast* cast = Cast::Instance();
            for (int i = 0; i < cast->GetMemberCount(); i++) {
                CastMember* member = cast->GetMember(i);
                String name = member->GetName();
                file->printf("%s %s\n", SEPARATOR, name.c_str());
                file->printf("%s\n", member->IsDynamic() ? DYNAMIC_OBJECT_START : OBJECT_START);
                serializer.Value(name.c_str(), member->GetObject());
            }
            // A block whose name an object took since gives way to that object's.
            for (const auto& [name, text] : untakenBlocks)
                if (!cast->Find(name.c_str()))
                    file->write(text.data(), int(text.size()));
            return true;
        },
        LogSaveFailure);
    if (saved)
        return;
    DebugError("could not write the level settings <%s>\n", path.c_str());
    // The backup of a save that did not happen would only stand beside the file it copies.
    if (kept == FileUtil::BackupResult::Kept && !FileUtil::RemoveFile(backup.c_str()))
        DebugError("could not remove the backup <%s> of the failed save\n", backup.c_str());
    // A line each, so that the box fits a small screen.
    DebugMessageBox("The level settings were not saved:\n<%s> could not be written (%s).\nIt keeps what it held.",
                    path.c_str(), saveFailure.c_str());
}

bool GameWW2::SaveObject(const char* path, Object* object, const char* name)
{
    if (!object) {
        DebugWarning("no object to save into <%s>\n", path);
        return false;
    }
    bool saved = FileUtil::ReplaceFile(
        path,
        [object, name](File* file) {
            AsciiSerializer serializer(file, true);
            serializer.Value(name ? name : "", object);
            return true;
        },
        LogSaveFailure);
    if (!saved)
        DebugError("could not write the settings file <%s>\n", path);
    return saved;
}

bool GameWW2::LoadObject(const char* path, Object* object)
{
    if (!object)
        return false;
    File* file = FileSystem::Instance()->OpenReadText(path);
    if (!file)
        return false;
    // The section of another class would not be found and nothing read: the developer hears why.
    String classText;
    if (ReadQuoted(file, classText) && classText.compare(0, strlen(CLASS_PREFIX), CLASS_PREFIX) == 0 &&
        classText.substr(strlen(CLASS_PREFIX)) != object->GetClassName()) {
        DebugMessageBox("<%s> holds the settings of a %s, which cannot go into a %s: nothing was read", path,
                        classText.c_str() + strlen(CLASS_PREFIX), object->GetClassName());
        FileSystem::Instance()->Close(file);
        return true;
    }
    file->seek(0, 0);
    AsciiSerializer serializer(file, false, path);
    serializer.Value("***BADHACK***", object);
    FileSystem::Instance()->Close(file);
    return true;
}

void GameWW2::SetFileChooser(FileChooser chooser)
{
    fileChooser = std::move(chooser);
}

void GameWW2::ExportObject(Object* object, const char* label)
{
    String path;
    // A name the chooser took as typed may be a folder's: the designer hears why nothing was written.
    if (ChooseFile(true, label, path) && object && !SaveObject(path.c_str(), object, label))
        DebugMessageBox("Export: <%s> could not be written (%s)", path.c_str(), saveFailure.c_str());
}

void GameWW2::ImportObject(Object* object, const char* label)
{
    String path;
    if (!ChooseFile(false, label, path))
        return;
    // The chooser takes a typed name as it stands: a file that cannot be read is said, not passed over.
    if (!LoadObject(path.c_str(), object))
        DebugMessageBox("Import: cannot open <%s>: %s", path.c_str(), strerror(errno));
}
