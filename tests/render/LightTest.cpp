/*
 * Feeds lights and fog from settings text and checks what arrives in the kit objects, the camera
 * and the render states. The light tests separate the flags a light remembers from those its kit
 * light currently has, and show which light types take a position.
 */
#include "tests/render/RenderTestSupport.h"

#include "engine/AsciiSerializer.h"
#include "engine/FileSystem.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/RenderState.h"
#include "render/Fog.h"
#include "render/Light.h"
#include "render/PrimaryCamera.h"

#include <fstream>

namespace
{

using LightTest = RenderTest;

void ReadSettings(Object& object, const std::string& text)
{
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the file is opened for reading.
    std::ofstream("settings.txt") << text;
    File* file = FileSystem::Instance()->OpenReadText("settings.txt");
    ASSERT_NE(file, nullptr);
    AsciiSerializer reader(file, false);
    // The section name has to match the one in the text, which is why the settings in these tests
    // are all called "light".
    object.Serialize(&reader, "light");
    FileSystem::Instance()->Close(file);
}

std::string LightSettings(int staticLighting, int dynamicLighting, int world, int atomics)
{
    return "[Ambient Light] \"light\"\n{\n    \"Enabled\" 1\n    \"Static Lighting\" " +
           std::to_string(staticLighting) + "\n    \"Dynamic Lighting\" " + std::to_string(dynamicLighting) +
           "\n    \"Light World\" " + std::to_string(world) + "\n    \"Light Atomics\" " + std::to_string(atomics) +
           "\n    \"Color\" 1.0 0.5 0.0 1.0\n    \"Intensity\" 2.0\n}\n\n";
}

TEST_F(LightTest, SettingsRebuildTheFlagsAndOnlyTheLightingFlagsReachTheKit)
{
    AmbientLight light;
    ASSERT_TRUE(light.Create());
    light.SetFlags(4 | Light::LIGHT_ATOMICS);
    ReadSettings(light, LightSettings(1, 0, 1, 0));
    // 514 is 512 + 2, built from the settings alone, so the 4 set before reading is gone.
    EXPECT_EQ(light.GetFlags(), 514) << "other bits are lost";
    EXPECT_EQ(light.GetLight()->GetFlags(), gfx::LIGHT_WORLD);
    const gfx::LightColour& colour = light.GetLight()->GetColour();
    // The colour reaches the kit multiplied by the intensity of 2: 1.0 becomes 2.0, unclamped, and
    // 0.5 becomes 1.0.
    EXPECT_FLOAT_EQ(colour.red, 2.0f);
    EXPECT_FLOAT_EQ(colour.green, 1.0f);
    EXPECT_FLOAT_EQ(colour.blue, 0.0f);

    light.SetFlags(3);
    light.Disable();
    // Disabling clears only the kit light's flags. The light keeps its own 3, from which enabling
    // restores them.
    EXPECT_EQ(light.GetLight()->GetFlags(), 0);
    EXPECT_EQ(light.GetFlags(), 3);
    light.SetEnabled(true);
    EXPECT_EQ(light.GetLight()->GetFlags(), 3);
}

TEST_F(LightTest, ADirectionalLightIsPlacedByItsOrientationAlone)
{
    DirectionalLight light;
    ASSERT_TRUE(light.Create());
    light.SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(light.GetPosition()->Length(), 0.0f);
    EXPECT_EQ(light.GetFrame()->GetModelling().pos.x, 0.0f);
    light.SetOrientation(Quaternion(1.5707964f, Vector3(0.0f, 1.0f, 0.0f)));
    // A quarter turn about y takes the direction from +z to +x.
    EXPECT_NEAR(light.GetLight()->GetDirection().x, 1.0f, 1e-5f);

    AmbientLight ambient;
    ASSERT_TRUE(ambient.Create());
    ambient.SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(ambient.GetFrame()->GetModelling().pos.y, 2.0f);
    EXPECT_TRUE(ambient.Destroy());
    EXPECT_EQ(ambient.GetLight(), nullptr);
}

TEST_F(LightTest, FogSetsItsStatesAndTheCameraFogDistance)
{
    Fog fog;
    ReadSettings(fog, "[Fog] \"light\"\n{\n    \"enable\" 1\n    \"type\" 2\n    \"color\" 0.0 0.0 1.0 1.0\n"
                      "    \"density\" 0.25\n    \"distance\" 40.0\n}\n\n");
    fog.Render();
    EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::FogEnable), 1);
    EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::FogType), int(gfx::FogType::Exponential2));
    EXPECT_EQ(gfx::UnpackArgb(uint32_t(gfx::GetRenderState(gfx::RenderState::FogColour))), (gfx::Rgba{0, 0, 255, 255}));
    // Render states are integers, so the density is stored as the bits of a float and has to be
    // converted back.
    EXPECT_FLOAT_EQ(gfx::FloatOf(gfx::GetRenderState(gfx::RenderState::FogDensity)), 0.25f);
    EXPECT_FLOAT_EQ(camera->GetRwCamera()->GetFogDistance(), 40.0f);
    // Render states are global, so the fog is cleared for the tests that follow.
    gfx::ResetRenderStates();
}

} // namespace
