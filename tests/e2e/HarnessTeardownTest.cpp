// A game taken down while its autosave is still being written, in a process that goes on to the next game: the
// save lands in its own game's directory, and the next game's log hears nothing of it.
#include "engine/Debug.h"
#include "engine/FileUtil.h"
#include "game/GameWW2.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace
{

// The write of the autosave, on its own thread, is slow to begin: the game is taken down meanwhile.
void SlowAutosave(const char* name, FileUtil::ReplaceMoment moment)
{
    if (moment == FileUtil::ReplaceMoment::BeforeFirstByte && std::string(name).find("autosave") != std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

} // namespace

TEST(HarnessTeardownTest, AnAutosaveUnderWayEndsInItsOwnGameBeforeTheNext)
{
    const std::filesystem::path here = std::filesystem::current_path();
    {
        // The options the small size writes make the file layer's managers before the game starts.
        GameHarness first("WW2", DemoCopy{5, RenderSize::Small});
        ASSERT_TRUE(first.Start());
        ASSERT_NE(GameWW2::Current(), nullptr);
        FileUtil::SetReplaceHook(SlowAutosave);
        GameWW2::Current()->SaveGameInBackground("Savegames\\autosave.txt");
    }
    FileUtil::SetReplaceHook(nullptr);
    EXPECT_FALSE(std::filesystem::exists(here / "Savegames")) << "written where the test runs";

    GameHarness second("WW2", DemoCopy{5, RenderSize::Small});
    ASSERT_TRUE(second.Start());
    second.Frames(2);
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 0);
    for (const std::string& line : second.Directory().LogLines())
        EXPECT_NE(line.rfind("***ERROR", 0), 0u) << line;
}
