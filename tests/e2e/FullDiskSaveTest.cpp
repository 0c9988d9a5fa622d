// F7 on a nearly full disk: a small file system of its own stands for the Savegames folder. Whatever part of
// the save no longer fits, the save says "save failed", the old quicksave and its picture stay whole and no
// temporary file is left. Needs the right to mount, which a root test run has; skipped otherwise. The same at
// the file-size limit, which needs no mount.
#include "engine/MainProgram.h"
#include "game/HudWW2.h"
#include "tests/e2e/PlayTest.h"
#include "tests/engine/Temporaries.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

namespace
{

namespace fs = std::filesystem;

class FullDiskSaveTest : public PlayTest
{
protected:
    void TearDown() override
    {
        if (mounted)
            umount2(Savegames().c_str(), MNT_DETACH);
        PlayTest::TearDown();
    }

    fs::path Savegames() const { return game.Directory().Path() / "Savegames"; }

    // The folder on a file system of its own that holds what it held before.
    bool MountSmallDisk()
    {
        fs::path aside = game.Directory().Path() / "before";
        fs::rename(Savegames(), aside);
        fs::create_directory(Savegames());
        mounted = mount("tmpfs", Savegames().c_str(), "tmpfs", 0, "size=2m,nr_inodes=64") == 0;
        if (mounted)
            fs::copy(aside, Savegames(), fs::copy_options::recursive);
        return mounted;
    }

    // Fills the disk until about free bytes are left.
    void LeaveFree(uintmax_t free)
    {
        fs::remove(Savegames() / "filler");
        struct statvfs disk = {};
        ASSERT_EQ(statvfs(Savegames().c_str(), &disk), 0);
        uintmax_t available = uintmax_t(disk.f_bavail) * disk.f_frsize;
        ASSERT_GT(available, free);
        std::ofstream(Savegames() / "filler", std::ios::binary) << std::string(available - free, 'x');
    }

    // Fills the disk's table of files until count more fit.
    void LeaveFreeFiles(int count)
    {
        std::vector<fs::path> made;
        for (int i = 0;; i++) {
            fs::path path = Savegames() / ("file" + std::to_string(i));
            int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (file < 0)
                break;
            close(file);
            made.push_back(path);
        }
        ASSERT_GE(made.size(), size_t(count));
        for (int i = 0; i < count; i++)
            fs::remove(made[made.size() - 1 - size_t(i)]);
    }

    static bool Shows(const char* message)
    {
        for (const HudWW2::Message& shown : Play()->GetHud()->GetMessages())
            if (shown.text == message)
                return true;
        return false;
    }

    std::string Read(const char* name) const { return game.Directory().ReadFile(std::string("Savegames/") + name); }

    // The level starts and F7 writes a whole quicksave: what a failed save must leave as it is.
    void SaveWhole()
    {
        game.Tap("Space");
        SaveByKey(game, "F7");
        ASSERT_TRUE(Shows("quick save"));
        oldSave = Read("quicksave.txt");
        oldPicture = Read("quicksave.bmp");
        ASSERT_EQ(oldPicture.size(), 307254u);
    }

    // Both old files are whole and no temporary file is left.
    void ExpectOldFiles(const char* what) const
    {
        EXPECT_EQ(Read("quicksave.txt"), oldSave) << what;
        EXPECT_EQ(Read("quicksave.bmp"), oldPicture) << what;
        EXPECT_TRUE(TemporariesOf(Savegames() / "quicksave.txt").empty()) << what;
        EXPECT_TRUE(TemporariesOf(Savegames() / "quicksave.bmp").empty()) << what;
    }

    std::string oldSave;
    std::string oldPicture;

    bool mounted = false;
};

} // namespace

TEST_F(FullDiskSaveTest, ASaveThatDoesNotFitFailsAndKeepsBothOldFiles)
{
    ASSERT_NO_FATAL_FAILURE(SaveWhole());
    if (!MountSmallDisk())
        GTEST_SKIP() << "no right to mount a small file system";
    game.UnseenFrames(200); // the messages fade

    const uintmax_t PAGE = 4096;
    const struct {
        const char* name;
        uintmax_t free;
    } disks[] = {
        {"nothing fits", 0},
        {"the savegame fits, the picture does not", oldSave.size() + 8 * PAGE},
        // A page short of the picture's 76, with a page to spare for a savegame a page smaller than the last.
        {"all but the picture's last pages fit", (oldSave.size() + PAGE - 1) / PAGE * PAGE + 74 * PAGE},
    };
    for (const auto& disk : disks) {
        LeaveFree(disk.free);
        size_t logged = game.Directory().ReadFile("log.txt").size();
        SaveByKey(game, "F7");
        EXPECT_TRUE(Shows("save failed")) << disk.name;
        EXPECT_FALSE(Shows("quick save")) << disk.name;
        ExpectOldFiles(disk.name);
        EXPECT_NE(game.Directory().ReadFile("log.txt").find("No space left on device", logged), std::string::npos)
            << disk.name;
        game.UnseenFrames(200);
    }

    // With room again the next save is whole.
    fs::remove(Savegames() / "filler");
    SaveByKey(game, "F7");
    EXPECT_TRUE(Shows("quick save"));
    EXPECT_EQ(Read("quicksave.bmp").size(), 307254u);
    EXPECT_NE(Read("quicksave.txt").find("level: 5"), std::string::npos);
}

// Room for one more file on the disk: the savegame's temporary file takes it and the picture's cannot be made.
// F7 says "save failed" and neither old file changes.
TEST_F(FullDiskSaveTest, ASaveWhosePictureFindsNoFreeFileChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(SaveWhole());
    if (!MountSmallDisk())
        GTEST_SKIP() << "no right to mount a small file system";
    game.UnseenFrames(200); // the messages fade
    ASSERT_NO_FATAL_FAILURE(LeaveFreeFiles(1));
    size_t logged = game.Directory().ReadFile("log.txt").size();
    SaveByKey(game, "F7");
    EXPECT_TRUE(Shows("save failed"));
    ExpectOldFiles("one free file");
    EXPECT_NE(game.Directory().ReadFile("log.txt").find(
                  "could not create a temporary file for <Savegames\\quicksave.bmp>: No space left on device", logged),
              std::string::npos);
}

// F7 at the file-size limit, which the program meets with SIGXFSZ ignored (its start sets that up): the write past
// the limit fails with its error, the save says "save failed" and both old files stay whole, as on a full disk.
TEST_F(FullDiskSaveTest, ASaveAtTheFileSizeLimitFailsAndKeepsBothOldFiles)
{
    ASSERT_NO_FATAL_FAILURE(SaveWhole());
    ASSERT_LT(oldSave.size(), oldPicture.size());
    game.UnseenFrames(200); // the messages fade

    bool failed = false;
    {
        // The savegame fits, its picture does not.
        FileSizeLimit limited(rlim_t(oldSave.size() + (oldPicture.size() - oldSave.size()) / 2));
        SaveByKey(game, "F7");
        failed = Shows("save failed");
    }

    EXPECT_TRUE(failed);
    EXPECT_FALSE(Shows("quick save"));
    ExpectOldFiles("at the limit");
}

// A level start's autosave that does not fit fails whole and keeps the old one; with room again it is written.
TEST_F(FullDiskSaveTest, ALevelStartsAutosaveThatDoesNotFitKeepsTheOldOne)
{
    const std::string oldAutosave = Read("autosave.txt");
    ASSERT_NE(oldAutosave.find("level: 5"), std::string::npos);
    if (!MountSmallDisk())
        GTEST_SKIP() << "no right to mount a small file system";
    LeaveFree(0);
    size_t logged = game.Directory().ReadFile("log.txt").size();
    MainProgram::Instance()->ChangeState("GameWW2");
    game.Frames(1);
    ASSERT_NE(Play(), nullptr);
    EXPECT_EQ(Read("autosave.txt"), oldAutosave);
    EXPECT_TRUE(TemporariesOf(Savegames() / "autosave.txt").empty());
    EXPECT_NE(game.Directory().ReadFile("log.txt").find("could not write the savegame", logged), std::string::npos);

    fs::remove(Savegames() / "filler");
    fs::remove(Savegames() / "autosave.txt");
    MainProgram::Instance()->ChangeState("GameWW2");
    game.Frames(1);
    EXPECT_NE(Read("autosave.txt").find("level: 5"), std::string::npos);
}
