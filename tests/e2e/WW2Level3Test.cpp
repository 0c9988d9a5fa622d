// The lake level in the running play state: its objective script over elements of its groups.
#include "game/WW2Level3.h"
#include "engine/Cast.h"
#include "engine/GameElement.h"
#include "game/GameWW2.h"
#include "game/PlayerControl.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/ScreenCapture.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/GroupMember.h"
#include "tests/e2e/MessageRecorder.h"
#include "tests/e2e/PlayTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

class WW2Level3Test : public PlayTest
{
protected:
    WW2Level3Test() : PlayTest("WW2", 3) {}

    // The level's own elements are deleted as the editor deletes them: the script counts only the members a
    // test adds.
    void SetUp() override
    {
        PlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A copy of the list, because deleting objects while walking the play state's own list
        // could upset the loop.
        std::vector<GameElement*> placed = Play()->GetElements();
        for (GameElement* element : placed)
            Play()->DeleteObject(element);
    }

    WW2Level3* Level() { return dynamic_cast<WW2Level3*>(Play()->GetLevel()); }

    // The play state owns its elements and deletes them at its exit.
    std::vector<GroupMember*> AddTargets(int group, int count, int status)
    {
        std::vector<GroupMember*> added;
        for (int i = 0; i < count; i++) {
            added.push_back(new GroupMember(group, status));
            Play()->GetElements().push_back(added.back());
        }
        return added;
    }
};

TEST_F(WW2Level3Test, GroupCountsKeepDestroyedAndEnabledApart)
{
    ASSERT_NE(Level(), nullptr);
    AddTargets(1, 2, GameElement::ENABLED | GameElement::VISIBLE);
    AddTargets(1, 3, GameElement::DESTROYED | GameElement::ENABLED);
    // Neither enabled nor destroyed, these four count in the total alone: 2 + 3 + 4 = 9. The three
    // above are enabled as well as destroyed and count as destroyed, not active.
    AddTargets(1, 4, 0);
    AddTargets(2, 1, GameElement::ENABLED);
    int total = -1;
    int destroyed = -1;
    int active = -1;
    WW2Level3::CountGroup(Play()->GetElements(), 1, total, destroyed, active);
    EXPECT_EQ(total, 9);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(active, 2);
    // A group without members must set all three to zero and not leave the values of the call
    // before.
    WW2Level3::CountGroup(Play()->GetElements(), 7, total, destroyed, active);
    EXPECT_EQ(total + destroyed + active, 0);
}

TEST_F(WW2Level3Test, NineteenDestroyedAtOnceAnnounceOneUpdateApartAndEmptyGroupsPassAStepEach)
{
    ASSERT_NE(Level(), nullptr);
    game.Tap("Space");
    std::vector<GroupMember*> group1 = AddTargets(1, 19, GameElement::ENABLED | GameElement::VISIBLE);
    MessageRecorder recorder;
    // With all 19 still standing, the script must not leave its first state.
    game.Frames(2);
    EXPECT_EQ(Level()->GetLevelState(), 0);

    for (GroupMember* target : group1)
        target->SetStatusFlags(target->GetStatusFlags() | GameElement::DESTROYED);
    // One row for each state, read as steps[state - 1]. The rows have to match FINAL_STATE, and
    // the order within a row matters, since whole lists are compared.
    const std::vector<std::string> steps[] = {
        {"message 309"},      {"message 310", "activate group 10"}, {"activate group 3"},
        {"activate group 4"}, {"activate group 5", "message 311"},
    };
    for (int state = 1; state <= WW2Level3::FINAL_STATE; state++) {
        // Cleared before every frame, so each comparison covers the messages of a single update.
        recorder.heard.clear();
        game.Frames(1);
        EXPECT_EQ(Level()->GetLevelState(), state);
        EXPECT_EQ(recorder.heard, steps[state - 1]) << state;
        // The waypoint is 1 in state 1, 4 in states 2 to 4 and 9 in state 5.
        EXPECT_EQ(Play()->waypoint, state < 2 ? 1 : state < 5 ? 4 : 9) << state;
    }
    recorder.heard.clear();
    game.Frames(3);
    EXPECT_TRUE(recorder.heard.empty()) << "the last state waits for nothing";
}

TEST_F(WW2Level3Test, AGroupStillStandingHoldsTheScriptAndTheStateRoundTrips)
{
    ASSERT_NE(Level(), nullptr);
    game.Tap("Space");
    AddTargets(1, 19, GameElement::DESTROYED);
    std::vector<GroupMember*> group3 = AddTargets(3, 2, GameElement::ENABLED);
    // Group 1 is already destroyed and the groups in between are empty, so three updates reach
    // state 3; the other seven show that the two members of group 3 hold it there.
    game.Frames(10);
    EXPECT_EQ(Level()->GetLevelState(), 3);

    ASSERT_TRUE(Play()->SaveGame("Savegames\\lake.txt"));
    std::string saved = game.Directory().ReadFile("Savegames/lake.txt");
    EXPECT_NE(saved.find("[WW2Level3] \"LevelLogic\""), std::string::npos);
    EXPECT_NE(saved.find("\"levelState\" 3"), std::string::npos) << saved.substr(0, 600);
    EXPECT_NE(saved.find("\"cutsceneNum\""), std::string::npos);
    // Checks the order in the file too: the level's state comes before the waypoint.
    EXPECT_LT(saved.find("\"levelState\""), saved.find("\"waypoint\""));

    // Replaces all flags, so the member is no longer enabled either.
    group3[0]->SetStatusFlags(GameElement::DESTROYED);
    group3[1]->SetStatusFlags(GameElement::DESTROYED);
    game.Frames(1);
    EXPECT_EQ(Level()->GetLevelState(), 4);
    // Loading has to undo the step to state 4 that was made after the save.
    ASSERT_TRUE(Play()->LoadGame("Savegames\\lake.txt"));
    EXPECT_EQ(Level()->GetLevelState(), 3);
    EXPECT_EQ(Play()->waypoint, 4);
}

TEST_F(WW2Level3Test, TheLakeLiesBeyondTheVillage)
{
    ASSERT_NE(Level(), nullptr);
    ASSERT_NE(Cast::Instance()->Find("Lake"), nullptr);
    game.Tap("Space");
    game.Frames(120);
    // Above the southern shore, looking north over the water.
    Level()->GetPlayerControl()->SetPosition({-90.0f, 12.0f, -30.0f});
    // Lets the camera follow the new position and draw it before the picture is taken.
    game.Frames(2);
    std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
    ASSERT_NE(image, nullptr);
    std::filesystem::create_directories(std::filesystem::path(BUILD_DIRECTORY) / "levels");
    EXPECT_TRUE(gfx::WritePng(*image, (std::string(BUILD_DIRECTORY) + "/levels/level03_lake.png").c_str()));
    // The middle column, 40 rows below the centre, where the view falls on the water and not on
    // the horizon.
    gfx::Rgba water = image->GetPixel(image->GetWidth() / 2, image->GetHeight() / 2 + 40);
    EXPECT_GT(water.b, water.r) << "blue water ahead";
    EXPECT_GT(water.b, water.g);
}

} // namespace
