#include "engine/FileBackup.h"
#include "tests/engine/FileTest.h"
#include "tests/engine/Temporaries.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace
{

using FileBackupTest = FileTest;
namespace fs = std::filesystem;

// "settings <date>.txt" for the second at, with " number" before the extension from 2 on.
std::string DatedName(time_t at, int number)
{
    tm local = {};
    localtime_r(&at, &local);
    char date[32] = {};
    strftime(date, sizeof(date), "%Y-%m-%d %H-%M-%S", &local);
    return "settings " + std::string(date) + (number == 1 ? "" : " " + std::to_string(number)) + ".txt";
}

std::set<std::string> Names(const fs::path& directory)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        if (entry.path().filename() != "log.txt")
            names.insert(entry.path().filename().string());
    return names;
}

} // namespace

// The backup is a copy of its own under the first free dated name: an edit made into the file in place leaves
// it as it was made. A copy that fails leaves nothing under the backup's name.
TEST_F(FileBackupTest, TheBackupIsACopyOfItsOwnUnderTheFirstFreeNameOrNothing)
{
    const std::string bytes = "OBJECT START\n" + std::string(100000, 'x') + "\n";
    const struct Case {
        const char* what;
        bool firstNameTaken;
        rlim_t sizeLimit; // 0: none
        FileUtil::BackupResult result;
        const char* why;
        const char* suffix; // of the backup's name before ".txt"
    } cases[] = {
        {"a free name", false, 0, FileUtil::BackupResult::Kept, "", ""},
        {"the dated name taken", true, 0, FileUtil::BackupResult::Kept, "", " 2"},
        {"a copy that cannot be written whole", false, 1000, FileUtil::BackupResult::Failed, "File too large", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : Names(directory))
            fs::remove(directory / name);
        WriteLoose("settings.txt", bytes);
        // The dated names of this second and the next few, should the clock tick meanwhile.
        const time_t now = time(nullptr);
        if (c.firstNameTaken)
            for (time_t at = now; at < now + 3; ++at)
                WriteLoose(DatedName(at, 1), "a designer's own file\n");
        const std::set<std::string> before = Names(directory);
        String backup;
        String why;
        FileUtil::BackupResult result;
        {
            FileSizeLimit limited(c.sizeLimit ? c.sizeLimit : RLIM_INFINITY);
            result = FileUtil::KeepBackup("settings.txt", "settings", ".txt", backup, why);
        }
        ASSERT_EQ(result, c.result);
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(ReadLoose("settings.txt") == bytes);
        for (const std::string& name : before)
            EXPECT_TRUE(ReadLoose(name) == (name == "settings.txt" ? bytes : "a designer's own file\n")) << name;
        if (result != FileUtil::BackupResult::Kept) {
            EXPECT_EQ(Names(directory), before) << "nothing left of the copy";
            continue;
        }
        EXPECT_EQ(backup.substr(backup.size() - 4 - strlen(c.suffix)), std::string(c.suffix) + ".txt");
        EXPECT_TRUE(ReadLoose(backup) == bytes);
        std::fstream(directory / "settings.txt", std::ios::in | std::ios::out) << "edited in place";
        EXPECT_TRUE(ReadLoose(backup) == bytes) << "the backup is no second name of the file";
    }
    String backup;
    String why;
    EXPECT_EQ(FileUtil::KeepBackup("missing.txt", "missing", ".txt", backup, why),
              FileUtil::BackupResult::NothingToKeep);
}
