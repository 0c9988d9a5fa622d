// A level start's autosave goes to the disk on a thread of its own: the bytes are those a save of the level
// writes, the game's readers and writers of the file and the program's close wait for the write, and a
// failed write is logged on the main thread with the old autosave kept.
#include "editor/DebugWindows.h"
#include "engine/Debug.h"
#include "engine/DebugListener.h"
#include "engine/FileUtil.h"
#include "engine/MainProgram.h"
#include "game/SavegameSlot.h"
#include "platform/os/SyntheticInput.h"
#include "tests/e2e/PlayTest.h"
#include "tests/engine/Temporaries.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using FileUtil::ReplaceMoment;

const char* const AUTOSAVE = "Savegames\\autosave.txt";
const char* const OLD_AUTOSAVE = "an old autosave\n";

// Long beside a reader that comes right after the start: one that does not wait finds the old file.
constexpr std::chrono::milliseconds HOLD{300};
ReplaceMoment holdAt = ReplaceMoment::BeforeFirstByte;
std::thread::id mainThread;

// Holds a write at the moment, on any thread but the main one.
void HoldTheBackgroundWrite(const char*, ReplaceMoment moment)
{
    if (moment == holdAt && std::this_thread::get_id() != mainThread)
        std::this_thread::sleep_for(HOLD);
}

// Every log line, with the thread that logged it, while it is the log's listener.
class LineRecorder : public DebugListener
{
public:
    LineRecorder() { Debug::Instance()->SetListener(this); }
    ~LineRecorder() override { Debug::Instance()->SetListener(DebugWindows::Instance()); }

    void OnDebugInit() override {}
    void OnLogLine(const char* text) override
    {
        std::lock_guard<std::mutex> guard(mutex);
        lines.push_back({text, std::this_thread::get_id()});
    }
    int OnWatchGroup(const char*) override { return 0; }
    void OnRefreshWatches() override {}

    // The thread of the first line that holds the text; none when no line does.
    std::thread::id ThreadOf(const std::string& text)
    {
        std::lock_guard<std::mutex> guard(mutex);
        for (const auto& [line, thread] : lines)
            if (line.find(text) != std::string::npos)
                return thread;
        return {};
    }

private:
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> lines;
};

class AutosaveTest : public PlayTest
{
protected:
    AutosaveTest() : PlayTest("WW2", 5, RenderSize::Small) {}

    void SetUp() override
    {
        mainThread = std::this_thread::get_id();
        PlayTest::SetUp();
    }

    void TearDown() override { EndTheHold(); }

    fs::path Savegames() const { return game.Directory().Path() / "Savegames"; }
    std::string Read(const char* name) const { return game.Directory().ReadFile(std::string("Savegames/") + name); }
    // Through the file layer, which first waits for a write of the autosave under way.
    static void WriteOldAutosave()
    {
        ASSERT_TRUE(FileUtil::WriteWholeFile(AUTOSAVE, OLD_AUTOSAVE, strlen(OLD_AUTOSAVE)));
    }

    // After the old autosave is written, with no write under way: no thread reads the hook as it changes.
    static void HoldTheWriteAt(ReplaceMoment moment)
    {
        holdAt = moment;
        FileUtil::SetReplaceHook(HoldTheBackgroundWrite);
    }

    void StartTheLevelAgain()
    {
        MainProgram::Instance()->ChangeState("GameWW2");
        game.Frames(1);
        ASSERT_NE(Play(), nullptr);
        ASSERT_TRUE(Play()->IsInitialised());
    }

    // After the write, so that its thread no longer reads the hook: the file layer waits for it before it
    // looks at the file.
    static void EndTheHold()
    {
        FileUtil::FileExists(AUTOSAVE);
        FileUtil::SetReplaceHook(nullptr);
    }
};

} // namespace

TEST_F(AutosaveTest, TheAutosaveHoldsTheBytesASaveWritesAtTheEndOfTheStart)
{
    std::string autosave = Read("autosave.txt");
    EXPECT_NE(autosave.find("\nlevel: 5\n"), std::string::npos);
    EXPECT_TRUE(TemporariesOf(Savegames() / "autosave.txt").empty());
    ASSERT_TRUE(Play()->SaveGame("Savegames\\quicksave.txt"));
    EXPECT_EQ(autosave, Read("quicksave.txt"));
}

// Held before its first byte, the write leaves the old file in place and its temporary file open: a reader
// that does not wait finds the old file, a save that does not wait shares the temporary file with the write.
TEST_F(AutosaveTest, TheGamesReadersAndWritersOfTheAutosaveWaitForItsWrite)
{
    const struct {
        const char* what;
        std::function<bool()> findsTheNewAutosave;
    } users[] = {
        {"the level's load", [] { return Play()->LoadGame(AUTOSAVE); }},
        {"the savegame list",
         [] {
             SavegameSlot slot;
             slot.Scan(SavegameSlot::AUTOSAVE);
             return slot.level == 5;
         }},
        {"a later save of the file",
         [] {
             Play()->waypoint = 9;
             bool saved = Play()->SaveGame(AUTOSAVE);
             Play()->waypoint = 1;
             return saved && Play()->LoadGame(AUTOSAVE) && Play()->waypoint == 9;
         }},
    };
    for (const auto& user : users) {
        WriteOldAutosave();
        HoldTheWriteAt(ReplaceMoment::BeforeFirstByte);
        ASSERT_NO_FATAL_FAILURE(StartTheLevelAgain());
        EXPECT_TRUE(user.findsTheNewAutosave()) << user.what;
        EndTheHold();
        EXPECT_TRUE(TemporariesOf(Savegames() / "autosave.txt").empty()) << user.what;
    }
}

TEST_F(AutosaveTest, AFailedAutosaveIsLoggedOnTheMainThreadAndKeepsTheOldOne)
{
    WriteOldAutosave();
    {
        // No file may grow past a few bytes, as on a full disk: the autosave's first write fails.
        LineRecorder recorder;
        {
            FileSizeLimit full(8);
            ASSERT_NO_FATAL_FAILURE(StartTheLevelAgain());
            FileUtil::FileExists(AUTOSAVE); // waits for the write while the limit holds
        }
        EXPECT_FALSE(Play()->LoadGame(AUTOSAVE)) << "the old autosave is no savegame";
        const char* lines[] = {
            "***ERROR: FileUtil::ReplaceFile: could not write <Savegames\\autosave.txt>: File too large",
            "***ERROR: could not write the savegame <Savegames\\autosave.txt>"};
        for (const char* line : lines)
            EXPECT_EQ(recorder.ThreadOf(line), mainThread) << line;
    }
    EXPECT_EQ(Read("autosave.txt"), OLD_AUTOSAVE);
}

// The window closed right after a start: the program ends with the autosave whole on the disk.
TEST_F(AutosaveTest, TheProgramsCloseWaitsForTheAutosave)
{
    WriteOldAutosave();
    HoldTheWriteAt(ReplaceMoment::BeforeRename);
    ASSERT_NO_FATAL_FAILURE(StartTheLevelAgain());
    SyntheticCloseRequest(game.Window());
    ASSERT_TRUE(game.RunUntilQuit());
    EXPECT_EQ(game.QuitCode(), 123);
    EXPECT_NE(Read("autosave.txt").find("\nlevel: 5\n"), std::string::npos);
    EXPECT_TRUE(TemporariesOf(Savegames() / "autosave.txt").empty());
}
