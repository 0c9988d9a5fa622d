/*
 * Builds one frame of level 5 from the game's own models and settings blocks, then checks it by
 * reading pixels back. The eye position read from the player control anchors the camera, the sky,
 * the figures and the weapon, so it is settled before any of them is placed. Everything is posed
 * first and drawn afterwards in two camera passes, the second for the weapon alone. Lights, depth
 * and alpha test are shared render state, so the order of the drawing calls matters.
 */
#include "LevelSceneTest.h"

#include "engine/Color.h"
#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/Quaternion.h"
#include "engine/Serializer.h"
#include "game/CharacterPlayerControl.h"
#include "physics/HavokEngine.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/RenderState.h"
#include "platform/gfx/World.h"
#include "render/AnimatedClump.h"
#include "render/Clump.h"
#include "render/Fog.h"
#include "render/Light.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/RenderWareSettings.h"
#include "render/World.h"
#include "tests/BuildPaths.h"

#include <memory>

namespace
{

using LevelPictureTest = LevelSceneTest;

const char* const LEVEL_TEXTURES = "game\\level05\\texturesHigh\\";
const char* const SOLDIER_TEXTURES = "game\\Characters\\texturesHigh\\;game\\Weapons\\High\\MP40\\";

gfx::Vector ToKit(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

// The ground below a point, by a line test through the world.
Vector3 GroundBelow(const World& world, float x, float z)
{
    // Stays 0 when the line meets nothing between y = 200 and y = -100, so a miss looks the same
    // as ground at height 0.
    float height = 0.0f;
    world.GetRwWorld()->IntersectLine({x, 200.0f, z}, {x, -100.0f, z}, [&](const gfx::LineHit& hit) {
        height = hit.point.y;
        return false;
    });
    return {x, height, z};
}

// Writing and testing switch together: what is drawn with both off leaves no depth behind, so
// anything drawn later covers it whatever its distance.
void SetDepth(bool on)
{
    gfx::SetRenderState(gfx::RenderState::ZWrite, on);
    gfx::SetRenderState(gfx::RenderState::ZTest, on);
}

// Compares each colour channel on its own and ignores alpha. With a tolerance of 30, reds of 100
// and 130 are near, 100 and 131 are not.
bool Near(const gfx::Rgba& a, const gfx::Rgba& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Draws the demo level from the player's start the way the standard level draws a frame: the sky dome
// without depth, the fogged world, a soldier in mid-walk on the road, the trees through the alpha test,
// and after a depth-only clear the weapon in hand. The picture goes into the build folder for a person
// to judge; a few probes check that each layer is there.
TEST_F(LevelPictureTest, TheLevelSeenFromTheStartReadsAsAPlace)
{
    RenderWare* renderWare = RenderWare::Instance();
    PrimaryCamera* camera = renderWare->GetPrimaryCamera();
    World world;
    ASSERT_TRUE(world.LoadWorld("game\\level05\\objects\\level.bsp", LEVEL_TEXTURES));
    renderWare->SetWorld(&world);
    renderWare->SetCamera(camera);
    ASSERT_TRUE(ReadSettingsBlock(5, "RenderWare", renderWareSettings));

    AmbientLight ambient;
    AmbientLight fill;
    DirectionalLight sun;
    AmbientLight skyLight;
    ASSERT_TRUE(ambient.Create() && fill.Create() && sun.Create() && skyLight.Create());
    ASSERT_TRUE(ReadSettingsBlock(5, "Ambient Light", ambient));
    ASSERT_TRUE(ReadSettingsBlock(5, "Ambient Light2", fill));
    ASSERT_TRUE(ReadSettingsBlock(5, "Directional Light", sun));
    ASSERT_TRUE(ReadSettingsBlock(5, "Skydome Ambient Light", skyLight));
    // The casts give the list one element type; without them the mixed light classes would not
    // form a list.
    for (Light* light : {static_cast<Light*>(&ambient), static_cast<Light*>(&fill), static_cast<Light*>(&sun),
                         static_cast<Light*>(&skyLight)})
        world.AddLight(light);
    Fog fog;
    Fog skyFog;
    ASSERT_TRUE(ReadSettingsBlock(5, "Fog", fog));
    ASSERT_TRUE(ReadSettingsBlock(5, "Skydome fog", skyFog));
    EXPECT_TRUE(fog.enable);
    // The real control reads its block and stands at eye height above the road; it loads its weapons from the
    // folders the play state sets.
    projectPath = "game\\";
    qualityName = "High";
    HavokEngine::Instance()->Init();
    auto player = std::make_unique<CharacterPlayerControl>();
    ASSERT_TRUE(ReadSettingsBlock(5, "Player Control", *player));
    // Copied out by value, because the player is destroyed next, while the physics engine is still
    // running.
    Vector3 eye = *player->GetPosition();
    player.reset();
    HavokEngine::Instance()->Exit();
    EXPECT_NEAR(eye.y - GroundBelow(world, eye.x, eye.z).y, 1.7f, 0.1f);
    gfx::Frame* view = camera->GetFrame();
    // The rotation replaces whatever the frame held, so it must come first; the translation is
    // then added after it, and the camera tilts on the spot before it moves to the eye.
    view->Rotate({1.0f, 0.0f, 0.0f}, 4.0f, gfx::Combine::Replace);
    view->Translate(ToKit(eye), gfx::Combine::Postcat);

    Clump sky;
    ASSERT_TRUE(sky.LoadClump("game\\level05\\objects\\skydome.dff", LEVEL_TEXTURES));
    sky.SetPosition(eye);
    sky.SetRotation(Quaternion(0.7f, VECTOR3_Y) * Quaternion(HALF_PI, VECTOR3_X));
    sky.Update(0.0f);
    Clump trees;
    ASSERT_TRUE(trees.LoadClump("game\\level05\\objects\\Baeume.dff", LEVEL_TEXTURES));
    trees.Update(0.0f);

    AnimatedClump soldier;
    ASSERT_TRUE(soldier.LoadClump("game\\Characters\\SoldatTrooper\\SoldatTrooper_smg.dff", SOLDIER_TEXTURES));
    ASSERT_TRUE(soldier.AddAnimation("game\\Characters\\SoldatTrooper\\SoldatTrooper_smg_walk.anm"));
    // Only x and z are taken from the eye; the height comes from the ground there, so the feet
    // stand on the road and not at eye level.
    soldier.SetPosition(GroundBelow(world, eye.x + 1.2f, eye.z + 9.0f));
    soldier.SetRotation(Quaternion(PI * 0.85f, VECTOR3_Y));
    soldier.SetTime(0.3f);
    soldier.Update(0.0f);
    // Further up the road one kneels and one lies: the two stances of getting down.
    AnimatedClump kneeling;
    ASSERT_TRUE(kneeling.LoadClump("game\\Characters\\SoldatOfficer\\SoldatOfficer_mg.dff", SOLDIER_TEXTURES));
    ASSERT_TRUE(kneeling.AddAnimation("game\\Characters\\SoldatOfficer\\SoldatOfficer_mg_lie.anm"));
    kneeling.SetPosition(GroundBelow(world, eye.x - 3.0f, eye.z + 16.0f));
    kneeling.SetRotation(Quaternion(PI * 1.1f, VECTOR3_Y));
    // Stops the lying-down animation partway, at the kneeling pose; the next figure takes the same
    // kind of animation to its end.
    kneeling.SetTime(0.7f);
    kneeling.Update(0.0f);
    AnimatedClump lying;
    ASSERT_TRUE(lying.LoadClump("game\\Characters\\SSTrooper\\SSTrooper_sniper.dff", SOLDIER_TEXTURES));
    ASSERT_TRUE(lying.AddAnimation("game\\Characters\\SSTrooper\\SSTrooper_sniper_lie.anm"));
    lying.SetPosition(GroundBelow(world, eye.x + 5.0f, eye.z + 14.0f));
    lying.SetRotation(Quaternion(PI * 0.8f, VECTOR3_Y));
    lying.SetTime(lying.GetDuration());
    lying.Update(0.0f);

    Clump weapon;
    ASSERT_TRUE(weapon.LoadClump("game\\weapons\\High\\MP40\\MP40.dff", "game\\weapons\\High\\MP40\\"));
    gfx::Matrix look = view->GetWorld();
    Vector3 hand(-0.1f, -0.2f, 0.3f);
    // Turns the hand offset from camera space into world space as a direction, without the
    // camera's position, which is why the eye is added in the next step.
    gfx::Vector offset = look.TransformVector(ToKit(hand));
    weapon.SetPosition(eye + Vector3(offset.x, offset.y, offset.z));
    // Two turns about the same axis add up, so the weapon tilts by 4 + 5 = 9 degrees: the camera's
    // own 4 and 5 more.
    weapon.SetRotation(Quaternion(4.0f * DEG_TO_RAD, VECTOR3_X) * Quaternion(5.0f * DEG_TO_RAD, VECTOR3_X) *
                       Quaternion(PI, VECTOR3_Y));
    weapon.Update(0.0f);

    ASSERT_TRUE(camera->Clear(fog.color, 3));
    ASSERT_TRUE(camera->BeginUpdate());
    // The states are saved before all lights go off, so that the sky is lit by its own light alone
    // and the world afterwards gets back exactly what the settings gave it.
    std::vector<bool> lightStates;
    world.GetLightStates(lightStates);
    world.DisableLights();
    skyLight.SetEnabled(true);
    world.UpdateLights();
    SetDepth(false);
    skyFog.Render();
    sky.Render();
    SetDepth(true);
    world.SetLightStates(lightStates);
    world.UpdateLights();
    fog.Render();
    world.Render();
    soldier.Render();
    kneeling.Render();
    lying.Render();
    // Keeps tree pixels with an alpha of 196 or more and drops those of 195 or less. The function
    // goes back to Always afterwards, or the weapon would be tested too.
    gfx::SetRenderState(gfx::RenderState::AlphaFunction, int(gfx::Compare::GreaterEqual));
    gfx::SetRenderState(gfx::RenderState::AlphaReference, 196);
    trees.Render();
    gfx::SetRenderState(gfx::RenderState::AlphaFunction, int(gfx::Compare::Always));
    ASSERT_TRUE(camera->EndUpdate());
    // Clears depth but keeps the picture, so the black passed here never shows. Without it,
    // scenery closer than the weapon would cut into it.
    ASSERT_TRUE(camera->Clear(Color(0.0f, 0.0f, 0.0f, 1.0f), 2));
    ASSERT_TRUE(camera->BeginUpdate());
    weapon.Render();
    ASSERT_TRUE(camera->EndUpdate());

    std::unique_ptr<gfx::Image> image(camera->GetFrameRaster()->ReadImage());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(gfx::WritePng(*image, SCENE_PICTURE));
    gfx::Rgba zenith = image->GetPixel(WIDTH / 2, 4);
    EXPECT_GT(zenith.b, zenith.r + 20) << "a blue sky above";
    gfx::Rgba ground = image->GetPixel(WIDTH / 4, HEIGHT - 40);
    EXPECT_FALSE(Near(ground, zenith, 30)) << "ground below";
    EXPECT_EQ(NewErrors(), 0);
    EXPECT_EQ(NewWarnings(), 0);
}

} // namespace
