// The staged level in the running play state: its stages over elements of its groups.
#include "game/WW2Level7.h"
#include "engine/Debug.h"
#include "engine/GameElement.h"
#include "game/GameWW2.h"
#include "tests/e2e/GroupMember.h"
#include "tests/e2e/PlayTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr int STANDING = GameElement::ENABLED | GameElement::VISIBLE;

int Lines(const std::string& text, const char* start)
{
    int count = 0;
    for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1))
        count++;
    return count;
}

class WW2Level7Test : public PlayTest
{
protected:
    WW2Level7Test() : PlayTest("WW2", 7, RenderSize::Small) {}

    // The level's own elements are deleted as the editor deletes them: the script counts only the members a
    // test adds.
    void SetUp() override
    {
        PlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::vector<GameElement*> placed = Play()->GetElements();
        for (GameElement* element : placed)
            Play()->DeleteObject(element);
    }

    WW2Level7* Level() { return dynamic_cast<WW2Level7*>(Play()->GetLevel()); }

    // The play state owns its elements and deletes them at its exit.
    GroupMember* Add(int group, int status)
    {
        GroupMember* member = new GroupMember(group, status);
        Play()->GetElements().push_back(member);
        return member;
    }

    std::string Status() const { return Debug::Instance()->GetStatus().c_str(); }
};

TEST_F(WW2Level7Test, GroupsCountByTheirNumberModuloAHundred)
{
    ASSERT_NE(Level(), nullptr);
    Add(5, STANDING);
    Add(105, GameElement::DESTROYED);
    Add(1, 0);
    Add(20, 0);
    Add(100, 0);
    Add(-3, STANDING);
    WW2Level7::GroupCounts counts = WW2Level7::CountGroups(Play()->GetElements());
    EXPECT_EQ(counts.total[5], 2);
    EXPECT_EQ(counts.destroyed[5], 1);
    EXPECT_EQ(counts.active[5], 1);
    EXPECT_EQ(counts.total[1], 1);
    EXPECT_EQ(counts.active[1], 0);
    EXPECT_EQ(counts.total[0], 1) << "group 100, not 20";
    EXPECT_EQ(counts.total[6], 0);
}

TEST_F(WW2Level7Test, StagesOpenOneAnUpdateAndSwitchOffTheGroupBehindThem)
{
    ASSERT_NE(Level(), nullptr);
    GroupMember* first = Add(20, 0);
    GroupMember* guard = Add(1, STANDING);
    GroupMember* behind = Add(11, STANDING);
    GroupMember* ahead = Add(12, 0);
    GroupMember* lastBehind = Add(15, STANDING);
    GroupMember* last = Add(16, 0);
    GroupMember* final = Add(17, 0);
    GroupMember* farGroup = Add(105, GameElement::DESTROYED);
    GroupMember* farAhead = Add(116, 0);
    game.Tap("Space");
    // Group 5 holds only the destroyed 105: stage 0 passes at once.
    EXPECT_EQ(Level()->GetLevelState(), 1);
    EXPECT_EQ(first->GetStatusFlags(), STANDING);
    game.Frames(2);
    EXPECT_EQ(Level()->GetLevelState(), 1) << "group 1 still stands";
    EXPECT_NE(Status().find("group 1: count: 1 active: 1 destroyed: 0\n"), std::string::npos) << Status();
    EXPECT_EQ(Lines(Status(), "group 1:"), 2) << "the stage's group is listed again";

    guard->SetStatusFlags(GameElement::DESTROYED);
    game.Frames(1);
    EXPECT_EQ(Level()->GetLevelState(), 2);
    EXPECT_EQ(ahead->GetStatusFlags(), STANDING);
    EXPECT_EQ(behind->GetStatusFlags(), GameElement::VISIBLE) << "switched off, still shown";
    // The empty groups 2, 3 and 4, then 5 and the never counted 6: one stage an update.
    for (int stage = 3; stage <= WW2Level7::FINAL_STAGE; stage++) {
        game.Frames(1);
        EXPECT_EQ(Level()->GetLevelState(), stage);
    }
    // Group 16 opened with stage 5 and was switched off with stage 6.
    EXPECT_EQ(last->GetStatusFlags(), GameElement::VISIBLE);
    EXPECT_EQ(lastBehind->GetStatusFlags(), GameElement::VISIBLE);
    EXPECT_EQ(final->GetStatusFlags(), STANDING);
    EXPECT_EQ(farAhead->GetStatusFlags(), 0) << "only the exact group is addressed";
    EXPECT_EQ(farGroup->GetStatusFlags(), GameElement::DESTROYED);

    // Past the last stage: the five group lines and nothing more.
    game.Frames(2);
    EXPECT_EQ(Level()->GetLevelState(), WW2Level7::FINAL_STAGE);
    EXPECT_EQ(Lines(Status(), "group "), 5) << Status();
}

TEST_F(WW2Level7Test, TheStageRoundTripsAndRestartBeginsAgain)
{
    ASSERT_NE(Level(), nullptr);
    Add(3, STANDING);
    game.Tap("Space");
    game.Frames(5);
    EXPECT_EQ(Level()->GetLevelState(), 3);
    ASSERT_TRUE(Play()->SaveGame("Savegames\\stages.txt"));
    std::string saved = game.Directory().ReadFile("Savegames/stages.txt");
    EXPECT_NE(saved.find("[WW2Level7] \"LevelLogic\""), std::string::npos);
    EXPECT_LT(saved.find("\"levelState\" 3"), saved.find("\"waypoint\""));

    Level()->Restart();
    EXPECT_EQ(Level()->GetLevelState(), 0);
    ASSERT_TRUE(Play()->LoadGame("Savegames\\stages.txt"));
    EXPECT_EQ(Level()->GetLevelState(), 3);
}

} // namespace
