/*
 * Checks captures from the camera's picture to the bytes on disk. Small images made by hand pin
 * down the file layout, and a cleared frame then goes through capture, naming and writing. The
 * names depend on the files already in the test's directory, so the order of writes matters.
 */
#include "tests/render/RenderTestSupport.h"

#include "engine/Color.h"
#include "platform/gfx/Image.h"
#include "render/PrimaryCamera.h"
#include "render/ScreenCapture.h"
#include "tests/engine/Temporaries.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace
{

using ScreenCaptureTest = RenderTest;

// Binary mode keeps line-end bytes as they are. A file that cannot be opened gives an empty
// vector, which fails the comparisons.
std::vector<unsigned char> ReadBytes(const char* name)
{
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(ScreenCaptureTest, ATgaHasItsHeaderAndBottomUpBlueGreenRedRows)
{
    std::unique_ptr<gfx::Image> image(gfx::Image::Create(2, 2, 32));
    image->SetPixel(0, 0, {255, 0, 0, 255});
    // The alpha of 7 must not appear in the file, which stores three bytes per pixel.
    image->SetPixel(1, 0, {0, 255, 0, 7});
    image->SetPixel(0, 1, {1, 2, 3, 255});
    image->SetPixel(1, 1, {4, 5, 6, 255});
    ASSERT_TRUE(WriteTga(image.get(), "golden.tga"));
    // After the 18 header bytes comes the bottom row: (1, 2, 3) is stored as 3, 2, 1. The top row
    // follows, with red as 0, 0, 255.
    const std::vector<unsigned char> expected = {0, 0, 2, 0, 0, 0, 0, 0, 0,   0, 0,   0, 2, 0, 2, 0, 24, 0, //
                                                 3, 2, 1, 6, 5, 4, 0, 0, 255, 0, 255, 0};
    EXPECT_EQ(ReadBytes("golden.tga"), expected);
    EXPECT_TRUE(TemporariesOf(std::filesystem::absolute("golden.tga")).empty());
}

// Width and height differ here, so swapping them in the header would show.
TEST_F(ScreenCaptureTest, TheTwoByOneGolden)
{
    std::unique_ptr<gfx::Image> image(gfx::Image::Create(2, 1, 32));
    image->SetPixel(0, 0, {255, 0, 0, 255});
    image->SetPixel(1, 0, {0, 255, 0, 255});
    ASSERT_TRUE(WriteTga(image.get(), "two.tga"));
    const std::vector<unsigned char> expected = {0, 0, 2,   0, 0,   0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, //
                                                 0, 0, 255, 0, 255, 0};
    EXPECT_EQ(ReadBytes("two.tga"), expected);
}

TEST_F(ScreenCaptureTest, AFailedCaptureLeavesNoFile)
{
    EXPECT_FALSE(WriteTga(nullptr, "none.tga"));
    EXPECT_TRUE(Contains("RwImageGetPixels failed!\n"));
    EXPECT_FALSE(std::filesystem::exists("none.tga"));
    std::unique_ptr<gfx::Image> image(gfx::Image::Create(1, 1, 32));
    // A missing folder makes the write fail; it is not created.
    EXPECT_FALSE(WriteTga(image.get(), "no such folder/x.tga"));
    EXPECT_FALSE(std::filesystem::exists("no such folder"));
}

TEST_F(ScreenCaptureTest, CapturesOfTheCameraNeverOverwriteEarlierOnes)
{
    BeginFrame({10, 20, 30, 255});
    EndFrame();
    // ScreenCaptureName can move the counter forward, and the caller adds one after each write.
    int counter = 1;
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<gfx::Image> image(CreateImageFromCamera(camera));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), SIZE);
        String name = ScreenCaptureName(counter);
        ASSERT_TRUE(WriteTga(image.get(), name.c_str()));
        ++counter;
    }
    EXPECT_TRUE(std::filesystem::exists("Dunmarrow - 0003.tga"));
    std::vector<unsigned char> bytes = ReadBytes("Dunmarrow - 0001.tga");
    // The size is 18 + 64 * 64 * 3 = 12306 bytes.
    ASSERT_EQ(bytes.size(), 18u + SIZE * SIZE * 3);
    EXPECT_EQ(bytes[18], 30) << "blue first";
    EXPECT_EQ(bytes[20], 10);

    // Starting again at 1, the counter moves to 4 because 1 to 3 are taken.
    int nextRun = 1;
    EXPECT_EQ(ScreenCaptureName(nextRun), "Dunmarrow - 0004.tga") << "a new run continues after the last";
    EXPECT_EQ(nextRun, 4);
    std::ofstream("Dunmarrow - 0041.tga") << "x";
    // The number 99 is ignored because of its extension. The highest capture is 41, so the next is
    // 42 and the gap from 4 to 40 stays unfilled.
    std::ofstream("Dunmarrow - 0099.bmp") << "x";
    EXPECT_EQ(ScreenCaptureName(nextRun), "Dunmarrow - 0042.tga");
    EXPECT_EQ(CreateImageFromCamera(nullptr), nullptr);
}

} // namespace
