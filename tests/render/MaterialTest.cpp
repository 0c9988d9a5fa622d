/*
 * Checks both directions between a Material and the kit material it wraps: construction copies
 * colour, reflections and texture name out, and reading settings writes colour and reflections
 * back. The texture name is the exception, since reading it leaves the kit's texture alone.
 */
#include "platform/gfx/Material.h"
#include "engine/AsciiSerializer.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "platform/gfx/Texture.h"
#include "render/Material.h"
#include "tests/render/RenderTestSupport.h"

#include <fstream>

namespace
{

TEST_F(RenderTest, MaterialCopiesTheKitValues)
{
    WriteImage("wood.bmp", 2, 2, {1, 2, 3, 255});
    gfx::Texture* texture = gfx::Texture::Read("wood.bmp", nullptr);
    ASSERT_NE(texture, nullptr);
    gfx::Material kit;
    kit.colour = {255, 51, 0, 102};
    // The kit lists ambient, specular, diffuse, whereas the settings text puts diffuse before
    // specular; three different values expose a swap.
    kit.surface = {0.25f, 0.5f, 0.75f};
    kit.SetTexture(texture);
    // The kit material holds its own reference, so the texture outlives this release.
    texture->Release();

    Material material(&kit);
    // Bytes become fractions of 255: 51 / 255 = 0.2 and 102 / 255 = 0.4.
    EXPECT_FLOAT_EQ(material.color.g, 0.2f);
    EXPECT_FLOAT_EQ(material.color.a, 0.4f);
    EXPECT_TRUE(material.color.HasAlpha());
    EXPECT_EQ(material.ambientReflection, 0.25f);
    EXPECT_EQ(material.specularReflection, 0.5f);
    EXPECT_EQ(material.diffuseReflection, 0.75f);
    EXPECT_EQ(material.textureName, "wood.bmp");

    Material copy(material);
    // A copy refers to the same kit material and does not duplicate it.
    EXPECT_EQ(copy.GetRwMaterial(), &kit);
    EXPECT_EQ(copy.textureName, "wood.bmp");

    Material none(nullptr);
    EXPECT_TRUE(Contains("***WARNING: Material::Material: Material-Ptr is null!\n"));
    EXPECT_EQ(none.textureName, "");
}

TEST_F(RenderTest, ReadingAMaterialWritesTheKitMaterial)
{
    std::ofstream("material.txt") << "[Material] \"m\"\n{\n    \"Color\" 1.0 0.5 0.0 1.0\n"
                                     "    \"Ambient Reflection\" 0.1\n    \"Diffuse Reflection\" 0.2\n"
                                     "    \"Specular Reflection\" 0.3\n    \"Texture Name\" \"other.bmp\"\n}\n\n";
    gfx::Material kit;
    Material material(&kit);
    File* file = FileSystem::Instance()->OpenReadText("material.txt");
    ASSERT_NE(file, nullptr);
    AsciiSerializer reader(file, false);
    material.Serialize(&reader, "m");
    FileSystem::Instance()->Close(file);
    // 0.5 * 255 is 127.5, and the fraction is cut off, giving 127.
    EXPECT_EQ(kit.colour, (gfx::Rgba{255, 127, 0, 255}));
    EXPECT_FLOAT_EQ(kit.surface.ambient, 0.1f);
    EXPECT_FLOAT_EQ(kit.surface.diffuse, 0.2f);
    EXPECT_FLOAT_EQ(kit.surface.specular, 0.3f);
    EXPECT_EQ(kit.GetTexture(), nullptr) << "the texture name is not applied";
}

} // namespace
