// Level 6 as a player meets it from the menu: its name in the mission list, its page while it loads and its sky
// once it runs tell one time of day. Pictures of the page and of the level go into the build folder.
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

} // namespace

TEST(MissionLookTest, TheDrivesNameItsPageAndItsSkyTellOneTimeOfDay)
{
    GameHarness game{"WW2Menu", DemoCopy{1}};
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(MenuMoves::PassTheLogos(game));
    ASSERT_TRUE(MenuMoves::OpenTheMissionList(game));
    std::string name = MenuMoves::Menu()->GetItems()[LEVEL - 1].text.c_str();
    // The page shows from the frame the mission is chosen in until the level has loaded.
    for (int down = 1; down < LEVEL; down++)
        game.Tap("Down");
    game.KeyDown("Space");
    game.Frames(1);
    std::unique_ptr<gfx::Image> page = Screen("mission06_page.png");
    game.KeyUp("Space");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(MenuMoves::WaitForTheStartScreen(game, LEVEL));
    game.Tap("Space");
    game.Frames(RUN_FRAMES);
    std::unique_ptr<gfx::Image> level = Screen("mission06_level.png");
    ASSERT_NE(level, nullptr);

    bool dayInTheLevel = Brightness(*level, LEVEL_SKY_TOP, LEVEL_SKY_BOTTOM) > DAYLIGHT;
    EXPECT_EQ(Brightness(*page, PAGE_SKY_TOP, PAGE_SKY_BOTTOM) > DAYLIGHT, dayInTheLevel)
        << "page sky " << Brightness(*page, PAGE_SKY_TOP, PAGE_SKY_BOTTOM) << ", level sky "
        << Brightness(*level, LEVEL_SKY_TOP, LEVEL_SKY_BOTTOM);
    EXPECT_EQ(name.find("Night") == std::string::npos, dayInTheLevel) << name;
}
