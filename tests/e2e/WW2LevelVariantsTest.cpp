// The plain levels 2, 3, 5, 7, 8, 9 and 10 in the running play state: the standard level with the differences of
// each variant; those whose mission is the route through the settlement (2, 9 and 10) won along it.
#include "engine/Cast.h"
#include "engine/GameElement.h"
#include "engine/MainProgram.h"
#include "engine/MathConstants.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/PlayerControl.h"
#include "game/Rain.h"
#include "game/WW2Level5.h"
#include "platform/gfx/FileFunctions.h"
#include "platform/gfx/RenderState.h"
#include "tests/e2e/PlayTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// Runs the same checks on several levels, each described by one row of a table that holds its
// expected differences. The fixture starts the row's level, and the tests compare sky speed, alpha
// reference, savegame text, world loads and rain with the row. World loads are counted by putting
// a counting function in place of the file layer's open function during a second start. A derived
// fixture takes just the rows with the settlement route and plays them to the win.
struct Variant {
    int level;
    const char* className;
    // Signed: a negative value is a sky that turns the other way.
    float skyDegreesInTenSeconds;
    int alphaReference; // -1: the level leaves it alone
    // How often one start of the level opens its world file.
    int worldLoads;
    bool waypoint;
    bool settlementRoute; // its mission is the route through the settlement
};

const Variant VARIANTS[] = {
    {2, "WW2Level2", -7.0f, 128, 1, true, true},  {3, "WW2Level3", 5.0f, 128, 1, true, false},
    {5, "WW2Level5", 3.0f, 196, 2, true, false},  {7, "WW2Level7", 3.0f, 128, 2, true, false},
    {8, "WW2Level8", 3.0f, 128, 2, true, false},  {9, "WW2Level9", 3.0f, 128, 2, true, true},
    {10, "WW2Level10", 3.0f, -1, 1, false, true},
};

std::vector<Variant> WithTheSettlementRoute()
{
    std::vector<Variant> variants;
    for (const Variant& variant : VARIANTS)
        if (variant.settlementRoute)
            variants.push_back(variant);
    return variants;
}

// GoogleTest needs parameter names that are unique and made of letters, digits and underscores;
// the class names are both.
std::string NameOf(const testing::TestParamInfo<Variant>& info)
{
    return info.param.className;
}

// Globals, because the file layer takes a plain function pointer, which cannot carry any state of
// the test.
int worldOpens = 0;
void* (*kitOpen)(const char* name, const char* mode) = nullptr;

// The match is made on a lower-case copy, so "Level.BSP" counts as well, while the name is passed
// on unchanged. The count goes up before the open, so a failed attempt is counted too.
void* CountingOpen(const char* name, const char* mode)
{
    std::string lower(name);
    for (char& c : lower)
        c = char(tolower(c));
    if (lower.find("level.bsp") != std::string::npos)
        worldOpens++;
    return kitOpen(name, mode);
}

class WW2LevelVariantsTest : public PlayTest, public testing::WithParamInterface<Variant>
{
protected:
    WW2LevelVariantsTest() : PlayTest("WW2", GetParam().level, RenderSize::Small) {}

    // The cast is to the standard level's class, so a variant is found only if it derives from
    // WW2Level5; its own class is told by GetClassName.
    WW2Level5* Level() { return dynamic_cast<WW2Level5*>(Play()->GetLevel()); }
};

TEST_P(WW2LevelVariantsTest, TheLevelIsTheStandardLevelWithItsDifferences)
{
    const Variant& variant = GetParam();
    ASSERT_NE(Level(), nullptr);
    EXPECT_STREQ(Level()->GetClassName(), variant.className);

    // Differs from the table's 128 and 196, so a level that leaves the setting alone is told apart
    // from one that sets it.
    const int untouched = 77;
    gfx::SetRenderState(gfx::RenderState::AlphaReference, untouched);
    game.SetFrameLength(0.1);
    game.Tap("Space");
    float before = Level()->SkyAngle();
    game.Frames(100);
    EXPECT_NEAR(Level()->SkyAngle() - before, variant.skyDegreesInTenSeconds * PI / 180.0f, 1e-3f);
    int reference = variant.alphaReference < 0 ? untouched : variant.alphaReference;
    EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::AlphaReference), reference);

    // The savegame's level logic lists the waypoint or not; reading one without it keeps the waypoint.
    Play()->waypoint = 3;
    ASSERT_TRUE(Play()->SaveGame("Savegames\\variant.txt"));
    std::string saved = game.Directory().ReadFile("Savegames/variant.txt");
    EXPECT_NE(saved.find(std::string("[") + variant.className + "] \"LevelLogic\""), std::string::npos);
    // The whole file is searched, so for level 10 the word may not turn up in any section.
    EXPECT_EQ(saved.find("waypoint") != std::string::npos, variant.waypoint);
    Play()->waypoint = 1;
    ASSERT_TRUE(Play()->LoadGame("Savegames\\variant.txt"));
    EXPECT_EQ(Play()->waypoint, variant.waypoint ? 3 : 1);

    // A second start of the level, counting the loads of its world.
    worldOpens = 0;
    gfx::FileFunctions* files = gfx::GetFileFunctions();
    // The old function is kept before the swap because CountingOpen calls through it. The swap has
    // to last through the next frame, in which the change of state loads the level, and is undone
    // before the checks so that later tests open files directly.
    kitOpen = files->open;
    files->open = CountingOpen;
    WW2Parameters::Instance()->level = variant.level;
    MainProgram::Instance()->ChangeState("GameWW2");
    game.Frames(1);
    files->open = kitOpen;
    EXPECT_EQ(worldOpens, variant.worldLoads);
    EXPECT_STREQ(Level()->GetClassName(), variant.className);
}

TEST_P(WW2LevelVariantsTest, OnlyLevelTwoRainsAroundThePlayer)
{
    game.Tap("Space");
    game.Frames(3);
    Rain* rain = nullptr;
    for (Object* object : Play()->GetLevelObjects())
        if (auto* found = dynamic_cast<Rain*>(object))
            rain = found;
    // Checks both ways: level 2 must have rain and the others must not, after which they have
    // nothing more to test.
    ASSERT_EQ(rain != nullptr, GetParam().level == 2);
    if (!rain)
        return;
    PlayerControl* control = Level()->GetPlayerControl();
    // The step of 3 is well beyond the tolerance of 0.5, so rain that stayed behind would fail.
    control->SetPosition(*control->GetPosition() + Vector3(3.0f, 0.0f, 0.0f));
    game.Frames(1);
    EXPECT_NEAR(rain->GetPosition()->x, control->GetPosition()->x, 0.5f);
    EXPECT_NEAR(rain->GetPosition()->z, control->GetPosition()->z, 0.5f);
}

// A suite of its own, so that the route test runs for its own rows; the tests of the base fixture
// are not repeated for it.
class WW2LevelSettlementTest : public WW2LevelVariantsTest
{
};

TEST_P(WW2LevelSettlementTest, TheRouteThroughTheSettlementEndsInTheGoal)
{
    Object* first = Cast::Instance()->Find("Game Elements|waypoint_1");
    Object* goal = Cast::Instance()->Find("Game Elements|waypoint_2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(goal, nullptr);
    game.Tap("Space");
    PlayerControl* control = Level()->GetPlayerControl();
    // The player is set down at each waypoint in turn, the goal last, with three frames for the
    // level to notice him.
    for (Object* waypoint : {first, goal}) {
        control->SetPosition(*dynamic_cast<GameElement*>(waypoint)->GetPosition() + Vector3(0.0f, 1.7f, 0.0f));
        game.Frames(3);
    }
    EXPECT_EQ(Play()->waypoint, 2);
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 1) << "won";
}

INSTANTIATE_TEST_SUITE_P(PlainLevels, WW2LevelVariantsTest, testing::ValuesIn(VARIANTS), NameOf);
INSTANTIATE_TEST_SUITE_P(SettlementLevels, WW2LevelSettlementTest, testing::ValuesIn(WithTheSettlementRoute()), NameOf);

} // namespace
