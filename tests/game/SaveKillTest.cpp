// A child of the running level 5 writes the play state's files over old ones and is killed at each moment of
// the replace (the autosave's moments come on the thread of its background write): every file is then the old
// one or the new one, byte for byte. The children of files that no level reads as it starts run side by side.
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
#include <memory>
#include <string>
#include <vector>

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
        // By the level as each child starts: the old contents written for its cases would change the others'.
        bool readAtStart;
    } files[] = {
        {"Savegames/quicksave.txt", [this] { play->SaveGame("Savegames\\quicksave.txt"); }, false},
        {"Savegames/autosave.txt",
         [this] {
             play->SaveGameInBackground("Savegames\\autosave.txt");
             BackgroundWrite::Instance()->WaitFor("Savegames\\autosave.txt"); // the moments come before the end
         },
         false},
        {"game/settings/level05/settings.txt", [this] { play->SaveSettings("settings.txt"); }, true},
        {"__temp__.txt", [this] { play->SaveObject("__temp__.txt", GameSettings::Instance(), "Game Settings"); },
         false},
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
    // One child for each case, all at once; their statuses in the same order.
    auto runTogether = [](const std::vector<std::string>& cases) {
        std::vector<std::unique_ptr<TestChild>> children;
        for (const std::string& name : cases)
            children.push_back(std::make_unique<TestChild>(name));
        std::vector<int> statuses;
        for (const std::unique_ptr<TestChild>& child : children)
            statuses.push_back(child->Wait());
        return statuses;
    };
    const std::string oldBytes = "old contents\n";
    for (bool readAtStart : {false, true}) {
        std::vector<size_t> group;
        for (size_t i = 0; i < std::size(files); i++)
            if (files[i].readAtStart == readAtStart)
                group.push_back(i);
        // The new files as children write them: the state of this process may hold what its earlier tests left.
        std::vector<std::string> cases;
        for (size_t i : group)
            cases.push_back(wholeCase(files[i]));
        std::vector<int> statuses = runTogether(cases);
        std::string newBytes[std::size(files)];
        for (size_t k = 0; k < group.size(); k++) {
            ASSERT_EQ(statuses[k], 0) << files[group[k]].file;
            newBytes[group[k]] = Read(files[group[k]].file);
            ASSERT_GT(newBytes[group[k]].size(), oldBytes.size()) << files[group[k]].file;
        }
        for (const auto& moment : moments) {
            cases.clear();
            for (size_t i : group) {
                Write(files[i].file, oldBytes);
                cases.push_back(caseName(files[i], moment));
            }
            statuses = runTogether(cases);
            for (size_t k = 0; k < group.size(); k++) {
                SCOPED_TRACE(cases[k]);
                ASSERT_TRUE(WIFSIGNALED(statuses[k]) && WTERMSIG(statuses[k]) == SIGKILL) << "status " << statuses[k];
                EXPECT_EQ(Read(files[group[k]].file), moment.replaced ? newBytes[group[k]] : oldBytes);
            }
        }
    }
}
