#include "platform/app/ImageList.h"
#include "tests/tools/GameDirectoryTest.h"

#include <gtest/gtest.h>

#include <algorithm>

using EditorIconsTest = GameDirectoryTest;

// The browser reads its icons from the disk until the first number missing: 00 to 16 are there, and the
// last is the overlay of objects made at run time.
TEST_F(EditorIconsTest, SeventeenLooseIconsOfTwentyPixelsOnTheGreenMask)
{
    for (int number = 0; number <= 16; ++number) {
        char name[40];
        snprintf(name, sizeof(name), "data/icons/icon%02d.bmp", number);
        CBitmap icon;
        ASSERT_TRUE(icon.LoadFromFile(name, 20, 20)) << name;
        EXPECT_EQ(icon.pixels[0] & 0xFFFFFFu, 0x00FF00u) << name;
        size_t drawn = std::count_if(icon.pixels.begin(), icon.pixels.end(),
                                     [](uint32_t pixel) { return (pixel & 0xFFFFFFu) != 0x00FF00u; });
        EXPECT_GT(drawn, 10u) << name;
    }
    EXPECT_FALSE(std::filesystem::exists("data/icons/icon17.bmp"));
}
