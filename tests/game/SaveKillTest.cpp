// A child of the running level 5 writes the play state's files over old ones and is killed at each moment of
// the replace (the autosave's moments come on the thread of its background write): every file is then the old
// one or the new one, byte for byte.
#include "engine/BackgroundWrite.h"
#include "engine/FileUtil.h"
#include "game/GameSettings.h"
#include "game/GameWW2.h"
#include "tests/game/PlayStateFixture.h"
#include "tests/support/TestChild.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace
{

using FileUtil::ReplaceMoment;

ReplaceMoment killAt = ReplaceMoment::BeforeFirstByte;

void KillAtTheMoment(const char* /*name*/, ReplaceMoment moment)
{
    if (moment == killAt)
        raise(SIGKILL);
}

class SaveKillTest : public PlayStateFixture
{
protected:
    std::string Read(const std::string& name) const { return game->Directory().ReadFile(name); }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(game->Directory().Path() / name, std::ios::binary) << text;
    }
};

} // namespace

TEST_F(SaveKillTest, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    const struct {
        const char* file; // as the test reads it
        std::function<void()> save;
    } files[] = {
        {"Savegames/quicksave.txt", [this] { play->SaveGame("Savegames\\quicksave.txt"); }},
        {"Savegames/autosave.txt",
         [this] {
             play->SaveGameInBackground("Savegames\\autosave.txt");
             BackgroundWrite::Instance()->WaitFor("Savegames\\autosave.txt"); // the moments come before the end
         }},
        {"game/settings/level05/settings.txt", [this] { play->SaveSettings("settings.txt"); }},
        {"__temp__.txt", [this] { play->SaveObject("__temp__.txt", GameSettings::Instance(), "Game Settings"); }},
    };
    const struct {
        const char* what;
        ReplaceMoment moment;
        bool replaced;
    } moments[] = {
        {"before the first byte", ReplaceMoment::BeforeFirstByte, false},
        {"mid-file", ReplaceMoment::MidFile, false},
        {"before the rename", ReplaceMoment::BeforeRename, false},
        {"after the rename", ReplaceMoment::AfterRename, true},
    };
    auto caseName = [](const auto& file, const auto& moment) { return std::string(file.file) + ", " + moment.what; };
    auto wholeCase = [](const auto& file) { return std::string(file.file) + ", whole"; };
    // A child saves the one file of its case in the test's directory, whole or killing itself at the case's moment.
    if (const char* child = TestChild::Case()) {
        TestChild::Begin(game->Directory().Path());
        for (const auto& file : files) {
            if (wholeCase(file) == child)
                file.save();
            for (const auto& moment : moments)
                if (caseName(file, moment) == child) {
                    killAt = moment.moment;
                    FileUtil::SetReplaceHook(KillAtTheMoment);
                    file.save();
                }
        }
        TestChild::Exit();
    }
    const std::string oldBytes = "old contents\n";
    for (const auto& file : files) {
        // The new file as a child writes it: the state of this process may hold what its earlier tests left.
        ASSERT_EQ(TestChild(wholeCase(file)).Wait(), 0) << file.file;
        const std::string newBytes = Read(file.file);
        ASSERT_GT(newBytes.size(), oldBytes.size()) << file.file;
        for (const auto& moment : moments) {
            SCOPED_TRACE(caseName(file, moment));
            Write(file.file, oldBytes);
            int status = TestChild(caseName(file, moment)).Wait();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
            EXPECT_EQ(Read(file.file), moment.replaced ? newBytes : oldBytes);
        }
    }
}
