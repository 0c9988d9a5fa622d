// Missions as a player meets them from the menu: the name in the mission list, the page while the level loads and
// the level once it runs tell one story. Pictures of the pages and of the levels go into the build folder.
#include "engine/Cast.h"
#include "game/GameWW2.h"
#include "game/GameWW2Menu.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/ScreenCapture.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/MenuMoves.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

namespace
{

constexpr int LEVEL = 6;
constexpr int RUN_FRAMES = 60;
// A sky brighter than this, on a scale of 0 to 1, is a day's.
constexpr float DAYLIGHT = 0.4f;
// The rows of the sky: on the page below its title, in the level above the land.
constexpr float PAGE_SKY_TOP = 0.2f;
constexpr float PAGE_SKY_BOTTOM = 0.3f;
constexpr float LEVEL_SKY_TOP = 0.02f;
constexpr float LEVEL_SKY_BOTTOM = 0.08f;
// The band of a page where a mission's water lies, in front of the hills, and the share of it that shows water.
constexpr float WATER_TOP = 0.85f;
constexpr float WATER_BOTTOM = 0.89f;
constexpr float WATER_SHOWN = 0.2f;

// The picture on the screen now, also written to the build folder.
std::unique_ptr<gfx::Image> Screen(const char* name)
{
    std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
    if (image)
        gfx::WritePng(*image, (std::string(BUILD_DIRECTORY) + "/" + name).c_str());
    return image;
}

// The mean brightness, 0 to 1, of the middle fifth of the picture's rows between the two fractions of its
// height: the level's car starts between two houses, whose roofs reach into the top corners.
float Brightness(const gfx::Image& image, float top, float bottom)
{
    float sum = 0.0f;
    int count = 0;
    for (int y = int(top * image.GetHeight()); y < int(bottom * image.GetHeight()); y++) {
        for (int x = image.GetWidth() * 2 / 5; x < image.GetWidth() * 3 / 5; x += 2) {
            gfx::Rgba pixel = image.GetPixel(x, y);
            sum += float(pixel.r + pixel.g + pixel.b) / (3.0f * 255.0f);
            count++;
        }
    }
    return count ? sum / float(count) : 0.0f;
}

// The share of the pixels in the band of rows between the fractions of the picture's height that are water's
// blue: bluer than green and far bluer than red.
float WaterShare(const gfx::Image& image, float top, float bottom)
{
    int water = 0;
    int count = 0;
    for (int y = int(top * image.GetHeight()); y < int(bottom * image.GetHeight()); y++) {
        for (int x = 0; x < image.GetWidth(); x += 2) {
            gfx::Rgba pixel = image.GetPixel(x, y);
            water += pixel.b > pixel.g + 10 && pixel.b > pixel.r + 40 ? 1 : 0;
            count++;
        }
    }
    return count ? float(water) / float(count) : 0.0f;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// From the menu's main page: the mission's name in the list, a picture of its page as it is chosen, and one of
// the level run past its start screen for a while (none where it never came).
struct MissionSeen {
    std::string name;
    std::unique_ptr<gfx::Image> page;
    std::unique_ptr<gfx::Image> level;
};

MissionSeen ChooseMission(GameHarness& game, int level)
{
    MissionSeen seen;
    if (!MenuMoves::OpenTheMissionList(game))
        return seen;
    seen.name = MenuMoves::Menu()->GetItems()[level - 1].text.c_str();
    // The page shows from the frame the mission is chosen in until the level has loaded.
    for (int down = 1; down < level; down++)
        game.Tap("Down");
    game.KeyDown("Space");
    game.Frames(1);
    std::string prefix = "mission" + std::string(level < 10 ? "0" : "") + std::to_string(level);
    seen.page = Screen((prefix + "_page.png").c_str());
    game.KeyUp("Space");
    if (!MenuMoves::WaitForTheStartScreen(game, level))
        return seen;
    game.Tap("Space");
    game.Frames(RUN_FRAMES);
    seen.level = Screen((prefix + "_level.png").c_str());
    return seen;
}

class MissionWaterTest : public testing::TestWithParam<int>
{
};

} // namespace

// Water shows on a page and is named in the list only for a mission whose level has water (level 3's lake).
TEST_P(MissionWaterTest, TheNameAndThePageShowWaterOnlyWhereTheLevelHasIt)
{
    GameHarness game{"WW2Menu", DemoCopy{1}};
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(MenuMoves::PassTheLogos(game));
    MissionSeen seen = ChooseMission(game, GetParam());
    ASSERT_NE(seen.page, nullptr);
    ASSERT_NE(seen.level, nullptr);
    bool water = Cast::Instance()->Find("Lake") != nullptr;
    std::string name = Lower(seen.name);
    bool named = name.find("river") != std::string::npos || name.find("lake") != std::string::npos ||
                 name.find("water") != std::string::npos;
    EXPECT_EQ(named, water) << seen.name;
    float share = WaterShare(*seen.page, WATER_TOP, WATER_BOTTOM);
    EXPECT_EQ(share > WATER_SHOWN, water) << "water on " << share << " of the page's band of water";
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionWaterTest, testing::Values(3, 9),
                         [](const testing::TestParamInfo<int>& info) { return "Level0" + std::to_string(info.param); });

TEST(MissionLookTest, TheDrivesNameItsPageAndItsSkyTellOneTimeOfDay)
{
    GameHarness game{"WW2Menu", DemoCopy{1}};
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(MenuMoves::PassTheLogos(game));
    MissionSeen seen = ChooseMission(game, LEVEL);
    ASSERT_NE(seen.page, nullptr);
    ASSERT_NE(seen.level, nullptr);

    bool dayInTheLevel = Brightness(*seen.level, LEVEL_SKY_TOP, LEVEL_SKY_BOTTOM) > DAYLIGHT;
    EXPECT_EQ(Brightness(*seen.page, PAGE_SKY_TOP, PAGE_SKY_BOTTOM) > DAYLIGHT, dayInTheLevel)
        << "page sky " << Brightness(*seen.page, PAGE_SKY_TOP, PAGE_SKY_BOTTOM) << ", level sky "
        << Brightness(*seen.level, LEVEL_SKY_TOP, LEVEL_SKY_BOTTOM);
    EXPECT_EQ(seen.name.find("Night") == std::string::npos, dayInTheLevel) << seen.name;
}
