#include "engine/BackgroundWrite.h"
#include "engine/DeferredLog.h"
#include "engine/FileUtil.h"
#include "tests/engine/FileTest.h"

#include <chrono>
#include <future>
#include <string>

namespace
{

using BackgroundWriteTest = FileTest;

} // namespace

// Held until released, a write of the autosave leaves the old file in place: the file layer reads another file
// at once, and the autosave, under any spelling of its name, only once the write is through.
TEST_F(BackgroundWriteTest, TheFileLayerWaitsForAWriteOfThatFileOnly)
{
    const std::string spellings[] = {"SAVEGAMES\\Autosave.TXT", (directory / "Savegames/./autosave.txt").string()};
    WriteLoose("other.txt", "other");
    for (const std::string& spelling : spellings) {
        SCOPED_TRACE(spelling);
        WriteLoose("Savegames/autosave.txt", "old");
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        BackgroundWrite::Instance()->Start("Savegames\\autosave.txt", [released] {
            released.wait_for(std::chrono::seconds(10));
            FileUtil::WriteWholeFile("Savegames\\autosave.txt", "new", 3, DeferError);
        });
        std::string bytes;
        EXPECT_EQ(FileUtil::ReadWholeFile("other.txt", bytes, 100), FileUtil::ReadResult::Read);
        EXPECT_EQ(ReadLoose("Savegames/autosave.txt"), "old");
        release.set_value();
        EXPECT_EQ(FileUtil::ReadWholeFile(spelling.c_str(), bytes, 100), FileUtil::ReadResult::Read);
        EXPECT_EQ(bytes, "new");
    }
}
