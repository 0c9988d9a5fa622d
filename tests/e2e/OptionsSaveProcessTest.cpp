// The real program saves its options on a full disk: a damaged options file stays where it was, whole, and the
// next run on a disk with room again reads its good values and keeps the damaged file aside. Needs the right to
// mount, which a root test run has; skipped otherwise.
#include "tests/BuildPaths.h"
#include "tests/e2e/GameProcess.h"
#include "tests/engine/Temporaries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

const char* const MENU_READY = "Create New Texture: game\\menu\\slider2.bmp ";
// A good value beside a line that is no option.
const char* const DAMAGED_OPTIONS = "\n---------- Dunmarrow ----------\n\nsfx volume 0.123\nkey_0_0 99999999999\n";

// The game directory on a small file system of its own; its data stay where the copy put them, behind links.
class SmallDisk
{
public:
    explicit SmallDisk(const GameDirectory& directory) : root(directory.Path())
    {
        for (const char* folder : {"data", "game"})
            fs::rename(root / folder, aside.Path() / folder);
        fs::remove_all(root / "Savegames");
        mounted = mount("tmpfs", root.c_str(), "tmpfs", 0, "size=1m,nr_inodes=64") == 0;
        for (const char* folder : {"data", "game"})
            fs::create_directory_symlink(aside.Path() / folder, root / folder);
    }
    ~SmallDisk()
    {
        if (mounted)
            umount2(root.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsMounted() const { return mounted; }

    // Takes every free file of the disk.
    void TakeEveryFile()
    {
        for (int i = 0;; i++) {
            int file = open((root / ("file" + std::to_string(i))).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (file < 0)
                break;
            close(file);
        }
    }

    // Takes every free byte of the disk.
    void TakeEveryByte()
    {
        std::ofstream filler(root / "filler", std::ios::binary);
        std::string block(4096, 'x');
        while (filler.write(block.data(), std::streamsize(block.size())))
            ;
    }

    void FreeAll()
    {
        for (const auto& entry : fs::directory_iterator(root))
            if (entry.path().filename().string().rfind("file", 0) == 0)
                fs::remove(entry.path());
    }

private:
    fs::path root;
    TempDirectory aside{"dunmarrow-data"};
    bool mounted = false;
};

} // namespace

// The menu saves its options as the program ends. On a disk that has no file or no byte left, the save fails:
// the damaged file stays as it was and no temporary file is left. With room again, the next run reads the good
// value, writes it back and keeps the damaged file aside.
TEST(OptionsSaveProcess, AFailedSaveKeepsADamagedOptionsFileAsItWas)
{
    const struct {
        const char* what;
        void (SmallDisk::*fill)();
        bool errorsFit; // standard error's file, on the same disk, takes the line
    } disks[] = {
        {"no file left", &SmallDisk::TakeEveryFile, true},
        {"no byte left", &SmallDisk::TakeEveryByte, false},
    };
    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.what);
        GameDirectory directory("WW2Menu", DemoCopy{1, RenderSize::Small});
        fs::remove(directory.Path() / "options.txt");
        SmallDisk small(directory);
        if (!small.IsMounted())
            GTEST_SKIP() << "no right to mount a small file system";
        std::ofstream(directory.Path() / "options.txt", std::ios::binary) << DAMAGED_OPTIONS;
        {
            GameProcess game(DUNMARROW_EXECUTABLE, directory);
            ASSERT_TRUE(WaitForLogLine(directory, MENU_READY)) << directory.ReadFile("stderr.txt");
            (small.*disk.fill)();
            game.Signal(SIGTERM);
            EXPECT_EQ(game.Wait(), 123);
        }
        EXPECT_EQ(directory.ReadFile("options.txt"), DAMAGED_OPTIONS);
        // Said where the player looks, not in the log alone: in a box, which a closing game writes to standard
        // error.
        if (disk.errorsFit) {
            EXPECT_NE(directory.ReadFile("stderr.txt").find("The options could not be saved to <options.txt>"),
                      std::string::npos)
                << directory.ReadFile("stderr.txt");
        }
        EXPECT_TRUE(TemporariesOf(directory.Path() / "options.txt").empty());
        EXPECT_TRUE(TemporariesOf(directory.Path() / "options.txt.damaged").empty());

        small.FreeAll();
        fs::remove(directory.Path() / "filler");
        GameProcess game(DUNMARROW_EXECUTABLE, directory);
        ASSERT_TRUE(WaitForLogLine(directory, MENU_READY)) << directory.ReadFile("stderr.txt");
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Wait(), 123);
        std::string options = directory.ReadFile("options.txt");
        EXPECT_NE(options.find("\nsfx volume 0.123000\n"), std::string::npos) << options;
        EXPECT_NE(options.find("\nkey_0_0 38\n"), std::string::npos) << options;
        EXPECT_EQ(directory.ReadFile("options.txt.damaged"), DAMAGED_OPTIONS);
        EXPECT_NE(directory.ReadFile("log.txt").find(
                      "***WARNING: WW2Parameters::Save: the damaged <options.txt> is kept as <options.txt.damaged>"),
                  std::string::npos);
    }
}

// Three runs, each on an options file damaged in its own way: each damaged file is kept under a name of its own.
TEST(OptionsSaveProcess, EachDamagedOptionsFileIsKeptUnderANameOfItsOwn)
{
    GameDirectory directory("WW2Menu", DemoCopy{1, RenderSize::Small});
    const char* const kept[] = {"options.txt.damaged", "options.txt.damaged 2", "options.txt.damaged 3"};
    for (int run = 0; run < 3; run++) {
        std::ofstream(directory.Path() / "options.txt", std::ios::binary)
            << DAMAGED_OPTIONS << "damage of run " << run << "\n";
        GameProcess game(DUNMARROW_EXECUTABLE, directory);
        ASSERT_TRUE(WaitForLogLine(directory, MENU_READY)) << directory.ReadFile("stderr.txt");
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Wait(), 123);
        EXPECT_NE(
            directory.ReadFile("log.txt").find(std::string("the damaged <options.txt> is kept as <") + kept[run] + ">"),
            std::string::npos)
            << run;
    }
    for (int run = 0; run < 3; run++)
        EXPECT_EQ(directory.ReadFile(kept[run]),
                  DAMAGED_OPTIONS + std::string("damage of run ") + std::to_string(run) + "\n")
            << kept[run];
}
