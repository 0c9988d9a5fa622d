/*
 * Checks the texture manager, which keeps one texture for each pair of picture and mask file and
 * answers repeated requests from its list. The fixture writes small pictures and masks, and the
 * tests ask for them and read back names, pixels and log lines. How often a file was really loaded
 * is counted by its "Create New Texture" line. Failures are remembered like successes, and Exit
 * forgets both; TearDown calls it because the manager is shared by all tests.
 */
#include "render/Texture.h"
#include "engine/AsciiSerializer.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Raster.h"
#include "render/TextureManager.h"
#include "tests/render/RenderTestSupport.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace
{

class TextureTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        std::filesystem::create_directories("misc/fonts");
        std::filesystem::create_directories("texturesLow");
        WriteImage("misc\\fonts\\text.bmp", 2, 1, {255, 255, 255, 255});
        WriteImage("misc\\fonts\\other.bmp", 2, 1, {255, 255, 255, 255});
        WriteImage("texturesLow\\hud.bmp", 4, 4, {10, 20, 30, 255});
        WriteMask("misc\\fonts\\text_alpha.bmp", 0, 200);
        WriteMask("misc\\fonts\\text_alpha2.bmp", 50, 60);
    }

    void TearDown() override
    {
        manager->Exit();
        RenderTest::TearDown();
    }

    // A 2 x 1 grey mask.
    static void WriteMask(const char* name, uint8_t left, uint8_t right)
    {
        std::unique_ptr<gfx::Image> mask(gfx::Image::Create(2, 1, 24));
        mask->SetPixel(0, 0, {left, left, left, 255});
        mask->SetPixel(1, 0, {right, right, right, 255});
        ASSERT_TRUE(mask->Write(name));
    }

    TextureManager* manager = TextureManager::Instance();
};

TEST_F(TextureTest, OneTexturePerFileAndMask)
{
    const char* file = "misc\\fonts\\text.bmp";
    const char* mask = "misc\\fonts\\text_alpha.bmp";
    Texture* masked = manager->CreateTexture(file, mask);
    ASSERT_NE(masked, nullptr);
    // The same pair returns the same object, and the single log line shows that nothing was loaded
    // a second time.
    EXPECT_EQ(manager->CreateTexture(file, mask), masked);
    EXPECT_EQ(Occurrences("Create New Texture: misc\\fonts\\text.bmp misc\\fonts\\text_alpha.bmp\n"), 1u);
    EXPECT_EQ(manager->CreateTexture(file, nullptr), masked) << "a request without a mask takes any mask";
    // Another mask for the same picture makes a texture of its own, as the alpha differs.
    Texture* other = manager->CreateTexture(file, "misc\\fonts\\text_alpha2.bmp");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, masked);

    EXPECT_EQ(masked->GetName(), "text.bmp");
    EXPECT_EQ(masked->GetFileName(), file);
    EXPECT_EQ(masked->GetMaskName(), mask);

    manager->Exit();
    // The old pointer is not compared here, since a new object may well get the same address. The
    // second log line is what proves the new load.
    EXPECT_NE(manager->CreateTexture(file, mask), nullptr);
    EXPECT_EQ(Occurrences("Create New Texture: misc\\fonts\\text.bmp misc\\fonts\\text_alpha.bmp\n"), 2u);
}

TEST_F(TextureTest, TheMaskIntensityBecomesTheAlpha)
{
    Texture* texture = manager->CreateTexture("misc\\fonts\\text.bmp", "misc\\fonts\\text_alpha.bmp");
    ASSERT_NE(texture, nullptr);
    std::unique_ptr<gfx::Image> pixels(texture->GetRaster()->ReadImage());
    ASSERT_NE(pixels, nullptr);
    // The picture itself is opaque; the alphas 0 and 200 are the left and right grey values of the
    // mask.
    EXPECT_EQ(pixels->GetPixel(0, 0).a, 0);
    EXPECT_EQ(pixels->GetPixel(1, 0).a, 200);
    EXPECT_TRUE(texture->GetRaster()->HasAlpha());
}

TEST_F(TextureTest, TheFolderBecomesTheImageSearchPath)
{
    Texture* texture = manager->CreateTexture("texturesLow\\hud.bmp", nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName(), "hud.bmp");
    // The search path belongs to gfx::Image and not to the texture, so loading one leaves the
    // folder of its file behind for later reads.
    EXPECT_STREQ(gfx::Image::GetSearchPath(), "texturesLow\\");
    std::unique_ptr<gfx::Image> pixels(texture->GetRaster()->ReadImage());
    EXPECT_TRUE(Near(pixels->GetPixel(3, 3), {10, 20, 30, 255}));
}

TEST_F(TextureTest, BadImagesFailWithALogLine)
{
    std::ofstream("texturesLow/truncated.bmp") << "BM\x10";
    std::ofstream("texturesLow/empty.bmp");
    // This mask is 2 x 1 while hud.bmp is 4 x 4, so the pair cannot be combined.
    WriteMask("texturesLow\\wrong_alpha.bmp", 1, 2);
    const struct {
        const char* file;
        const char* mask;
    } cases[] = {{"texturesLow\\missing.bmp", nullptr},
                 {"texturesLow\\truncated.bmp", nullptr},
                 {"texturesLow\\empty.bmp", nullptr},
                 {"texturesLow\\hud.bmp", "texturesLow\\wrong_alpha.bmp"},
                 {"texturesLow\\hud.bmp", "texturesLow\\missing_alpha.bmp"}};
    for (const auto& test : cases) {
        EXPECT_EQ(manager->CreateTexture(test.file, test.mask), nullptr) << test.file;
        // A missing mask is logged as nothing, which leaves a blank before the line end.
        std::string line =
            std::string("***WARNING: could not create texture: ") + test.file + " " + (test.mask ? test.mask : "");
        EXPECT_TRUE(Contains(line + "\n")) << line;
    }
    // A null pointer is accepted and ignored.
    manager->RemoveTexture(nullptr);
}

// A caller that draws every frame asks every frame: a missing picture is said once and not read again, until
// Exit forgets it.
TEST_F(TextureTest, AMissingTextureAskedForAgainIsSaidOnce)
{
    const char* file = "texturesLow\\late.bmp";
    EXPECT_EQ(manager->CreateTexture(file, nullptr), nullptr);
    std::string firstFrame = ReadLog();
    // Four more requests must leave the whole log exactly as the first one left it.
    for (int frame = 1; frame < 5; frame++)
        EXPECT_EQ(manager->CreateTexture(file, nullptr), nullptr);
    EXPECT_EQ(ReadLog(), firstFrame) << "neither this manager's lines nor those of the reader below come again";
    EXPECT_EQ(Occurrences("***WARNING: could not create texture: texturesLow\\late.bmp \n"), 1u);

    WriteImage(file, 2, 2, {1, 2, 3, 255});
    // The file exists now, but the remembered failure still answers, and the disk is not asked.
    EXPECT_EQ(manager->CreateTexture(file, nullptr), nullptr);
    manager->Exit();
    EXPECT_NE(manager->CreateTexture(file, nullptr), nullptr);
    // One line is from the first, failed attempt and one from the load after Exit, so the line is
    // written before it is known whether the load succeeds.
    EXPECT_EQ(Occurrences("Create New Texture: texturesLow\\late.bmp \n"), 2u);
}

TEST_F(TextureTest, RemoveDeletesOnlyItsOwnTextures)
{
    Texture* texture = manager->CreateTexture("texturesLow\\hud.bmp", nullptr);
    Texture stranger;
    // This texture lives on the stack and was not made by the manager, which must neither delete
    // it nor drop another in its place.
    manager->RemoveTexture(&stranger);
    EXPECT_EQ(manager->CreateTexture("texturesLow\\hud.bmp", nullptr), texture);
    manager->RemoveTexture(texture);
    // The request after the stranger was answered from the list; only the one after the real
    // removal loads again.
    EXPECT_EQ(Occurrences("Create New Texture: texturesLow\\hud.bmp"), 1u);
    EXPECT_NE(manager->CreateTexture("texturesLow\\hud.bmp", nullptr), nullptr);
    EXPECT_EQ(Occurrences("Create New Texture: texturesLow\\hud.bmp"), 2u);
}

TEST_F(TextureTest, ReadingTheSettingsLoadsThePicture)
{
    std::ofstream("texture.txt") << "[Texture] \"hud\"\n{\n    \"filename\" \"texturesLow\\hud.bmp\"\n"
                                    "    \"maskname\" \"\"\n}\n\n";
    File* file = FileSystem::Instance()->OpenReadText("texture.txt");
    ASSERT_NE(file, nullptr);
    // The flag false makes this a reader. The name given to Serialize below is the one in quotes
    // behind the class name in the text.
    AsciiSerializer reader(file, false);
    Texture texture;
    texture.Serialize(&reader, "hud");
    FileSystem::Instance()->Close(file);
    // The text holds only file names, so Serialize itself must have loaded the picture.
    EXPECT_NE(texture.GetRaster(), nullptr);
    EXPECT_EQ(texture.GetFileName(), "texturesLow\\hud.bmp");
}

} // namespace
