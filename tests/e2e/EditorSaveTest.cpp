// File > Save in the objects browser as a level designer uses it: every earlier version of the level's settings
// is kept, and a save that cannot keep one says so and leaves the file as it was.
#include "editor/ObjectSettingsDialog.h"
#include "platform/app/ModalLoop.h"
#include "platform/os/MessageBox.h"
#include "tests/e2e/EditorPlay.h"
#include "tests/engine/Temporaries.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

class EditorSaveTest : public EditorPlay
{
protected:
    std::filesystem::path Folder() const { return game.Directory().Path() / "game/settings/level05"; }

    // The backup names of the seconds from now on, as the save makes them: "settings <date>.txt", then with
    // " 2" to " count" before the extension.
    std::vector<std::filesystem::path> BackupNames(int seconds, int count) const
    {
        std::vector<std::filesystem::path> names;
        for (time_t at = time(nullptr); at < time(nullptr) + seconds; ++at) {
            tm local = {};
            localtime_r(&at, &local);
            char date[32] = {};
            strftime(date, sizeof(date), "%Y-%m-%d %H-%M-%S", &local);
            for (int number = 1; number <= count; ++number) {
                std::string suffix = number == 1 ? "" : " " + std::to_string(number);
                names.push_back(Folder() / ("settings " + std::string(date) + suffix + ".txt"));
            }
        }
        return names;
    }

    // The files of the level's folder that hold these bytes.
    int Holding(const std::string& bytes) const
    {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            count += game.Directory().ReadFile(entry.path().lexically_relative(game.Directory().Path())) == bytes;
        return count;
    }

    void Save() { ChooseMenuItem("File", "Save", browser); }
};

} // namespace

// Saves whose dated backup name is taken (two saves within one second, or a name a designer made) keep the old
// file under the next free name; the taken names keep what they held.
TEST_F(EditorSaveTest, ATakenBackupNameGivesTheNextOneAndEveryVersionIsKept)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    for (const std::filesystem::path& name : BackupNames(10, 1))
        std::ofstream(name) << "a designer's own file\n";
    const std::string built = game.Directory().ReadFile("game/settings/level05/settings.txt");
    Save();
    const std::string first = game.Directory().ReadFile("game/settings/level05/settings.txt");
    EXPECT_EQ(Holding(built), first == built ? 2 : 1) << "the built settings are kept under a name of their own";
    // A second version, one element fewer.
    POINT row = BrowserRow("Barrier_1");
    Click(row);
    DriveNextModalLoop([&] {
        Frames(3);
        Click(row.x + 30, row.y + 62);
    });
    RightClick(row);
    Save();
    ASSERT_NE(game.Directory().ReadFile("game/settings/level05/settings.txt"), first);
    // Two backups: the built file's, the first save's.
    EXPECT_EQ(first == built ? Holding(built) : Holding(built) + Holding(first), 2);
    EXPECT_EQ(Holding("a designer's own file\n"), 10);
}

// Where no backup can be made, the save says so in a box and the level's settings stay as they were.
TEST_F(EditorSaveTest, ASaveThatCannotKeepTheOldFileSaysSoAndChangesNothing)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    for (const std::filesystem::path& name : BackupNames(10, 100))
        std::ofstream(name) << "taken\n";
    const std::string built = game.Directory().ReadFile("game/settings/level05/settings.txt");
    std::vector<std::string> boxes;
    SetMessageBoxHook([&boxes](const char*, const char* text) { boxes.push_back(text); });
    Save();
    SetMessageBoxHook(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("The level settings were not saved: no backup of <"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("every name for it is taken"), std::string::npos) << boxes[0];
    EXPECT_EQ(game.Directory().ReadFile("game/settings/level05/settings.txt"), built);
}

// A save whose new file cannot be written (here past the file-size limit, as on a full disk) says so in a box
// that names the file and the reason; the file keeps what it held and no backup of it is left.
TEST_F(EditorSaveTest, ASaveThatCannotBeWrittenSaysSoAndLeavesTheFileAndNoBackup)
{
    ASSERT_NE(OpenBrowser(), nullptr);
    const std::string designer = "a designer's version\n";
    std::ofstream(Folder() / "settings.txt", std::ios::trunc) << designer;
    std::vector<std::string> boxes;
    SetMessageBoxHook([&boxes](const char*, const char* text) { boxes.push_back(text); });
    for (int save = 0; save < 3; ++save) {
        FileSizeLimit limited(rlim_t(designer.size() * 10));
        Save();
    }
    SetMessageBoxHook(nullptr);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "The level settings were not saved:\n<game\\settings\\level05\\settings.txt> could not be "
                        "written (File too large).\nIt keeps what it held.");
    EXPECT_EQ(game.Directory().ReadFile("game/settings/level05/settings.txt"), designer);
    EXPECT_EQ(Holding(designer), 1) << "no backup of a save that failed";
    EXPECT_TRUE(TemporariesOf(Folder() / "settings.txt").empty());
}
