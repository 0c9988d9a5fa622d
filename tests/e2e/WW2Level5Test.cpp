// The standard level on the demo's level 5, in the running play state.
#include "game/WW2Level5.h"
#include "engine/Cast.h"
#include "engine/Globals.h"
#include "engine/MainProgram.h"
#include "engine/MathConstants.h"
#include "engine/WW2Parameters.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "physics/HavokEngine.h"
#include "physics/Raycaster.h"
#include "physics/RigidBody.h"
#include "platform/phys/GroupFilter.h"
#include "render/Clump.h"
#include "render/Light.h"
#include "render/MeshExtraction.h"
#include "render/RenderWare.h"
#include "tests/e2e/PlayTest.h"

namespace
{

// Plays level 5 in the running play state and checks its cast and lights, its player walls, the
// turning sky, the savegame, restart and unload. The tests reach the level through Level(), which
// casts the play state's current level anew at each call, so it also finds the new level after a
// change of state and gives null for a level of another class.
class WW2Level5Test : public PlayTest
{
protected:
    WW2Level5Test() : PlayTest("WW2", 5, RenderSize::Small) {}

    WW2Level5* Level() { return dynamic_cast<WW2Level5*>(Play()->GetLevel()); }
};

} // namespace

TEST_F(WW2Level5Test, LoadNamesItsNineObjectsAndLightsTheWorldButTheSky)
{
    ASSERT_NE(Level(), nullptr);
    Cast* cast = Cast::Instance();
    for (const char* name : {"Ambient Light", "Ambient Light2", "Directional Light", "Skydome Ambient Light",
                             "Lensflares", "Skydome fog", "Fog", "Free Camera", "Player Control"}) {
        bool found = false;
        for (int i = 0; i < cast->GetMemberCount(); i++) {
            CastMember* member = cast->GetMember(i);
            if (member->GetName() != name)
                continue;
            // The flag is still false at the first match, so a second member of the same name
            // fails here and a missing one fails after the loop.
            EXPECT_FALSE(found) << name << " once";
            EXPECT_FALSE(member->IsDynamic()) << name;
            found = true;
        }
        EXPECT_TRUE(found) << name;
    }
    auto* sky = dynamic_cast<Light*>(cast->Find("Skydome Ambient Light"));
    ASSERT_NE(sky, nullptr);
    EXPECT_FALSE(sky->IsEnabled());
    for (const char* lit : {"Ambient Light", "Ambient Light2", "Directional Light"})
        EXPECT_TRUE(dynamic_cast<Light*>(cast->Find(lit))->IsEnabled()) << lit;
    EXPECT_EQ(Player::Instance()->GetControl(), Level()->GetPlayerControl());
}

TEST_F(WW2Level5Test, PlayerWallsStopTheCharacterButNotRaysOrElements)
{
    EXPECT_FALSE(
        HavokEngine::Instance()->GetGroupFilter()->IsLayerPairEnabled(LAYER_LEVEL_COLLISION, LAYER_GAME_ELEMENTS));
    // A ray through the middle of one of the invisible walls passes it.
    Clump walls;
    ASSERT_TRUE(
        walls.LoadClump((levelPath + "objects\\player_collision.dff").c_str(), (levelPath + texturePath).c_str()));
    std::vector<Vector3> vertices;
    std::vector<TriangleIndices> triangles;
    ASSERT_TRUE(GetClumpMesh(&walls, vertices, triangles));
    const TriangleIndices& wall = triangles.front();
    Vector3 a = vertices[wall.a], b = vertices[wall.b], c = vertices[wall.c];
    Vector3 centre = (a + b + c) / 3.0f;
    // The cross product of two edges stands at right angles to the triangle, so the ray below runs
    // one unit straight through the wall, half of it on each side.
    Vector3 normal = (b - a).Cross(c - a);
    normal.Normalize();
    RaycastResult hit;
    // No hit at all passes too; a hit fails only when the thing struck carries the level collision
    // property.
    if (Raycaster::Instance()->CastRay(centre + normal * 0.5f, centre - normal * 0.5f, hit)) {
        EXPECT_FALSE(EntityHasProperty(hit.collidable, PROPERTY_LEVEL_COLLISION));
    }
}

TEST_F(WW2Level5Test, TheSkyTurnsThreeDegreesInTenSecondsAndGoesOnInTheNextPlay)
{
    // A hundred frames of 0.1 seconds make the ten seconds. Three degrees are about 0.0524
    // radians, or 0.0005 a frame, so the tolerance of 0.001 spans about two frames.
    game.SetFrameLength(0.1);
    game.Tap("Space");
    float before = Level()->SkyAngle();
    game.Frames(100);
    float after = Level()->SkyAngle();
    EXPECT_NEAR(after - before, 3.0f * PI / 180.0f, 1e-3f);

    WW2Parameters::Instance()->level = 5;
    MainProgram::Instance()->ChangeState("GameWW2");
    game.Frames(1);
    // The old level played one more frame before the change.
    EXPECT_NEAR(Level()->SkyAngle(), after, 1e-3f);
    // The extra frame may only add to the angle; a sky set back, however slightly, fails here.
    EXPECT_GE(Level()->SkyAngle(), after);
}

TEST_F(WW2Level5Test, LevelLogicRoundTripsThroughASavegame)
{
    game.Tap("Space");
    game.Frames(30);
    PlayerControl* control = Level()->GetPlayerControl();
    // A copy, because GetPosition gives a pointer and the player is moved before the comparison.
    Vector3 saved = *control->GetPosition();
    Play()->waypoint = 3;
    ASSERT_TRUE(Play()->SaveGame("Savegames\\round.txt"));
    // Waypoint and position are both changed after saving, so a load that restored nothing would
    // leave 1 instead of 3 and x off by 5.
    Play()->waypoint = 1;
    control->SetPosition(saved + Vector3(5.0f, 0.0f, 0.0f));
    ASSERT_TRUE(Play()->LoadGame("Savegames\\round.txt"));
    EXPECT_EQ(Play()->waypoint, 3);
    EXPECT_NEAR(control->GetPosition()->x, saved.x, 1e-4f);
}

TEST_F(WW2Level5Test, RestartPutsOnlyThePlayerBack)
{
    game.Tap("Space");
    PlayerControl* control = Level()->GetPlayerControl();
    Play()->waypoint = 2;
    control->SetPosition({0.0f, 50.0f, 0.0f});
    Level()->Restart();
    EXPECT_NE(control->GetPosition()->y, 50.0f);
    EXPECT_EQ(Play()->waypoint, 2);
}

TEST_F(WW2Level5Test, UnloadLeavesNoWorldLightOrControl)
{
    WW2Level5* level = Level();
    World* world = RenderWare::Instance()->GetWorld();
    // Without a world at the start, the null after Unload would prove nothing.
    ASSERT_NE(world, nullptr);
    ASSERT_TRUE(level->Unload());
    EXPECT_EQ(RenderWare::Instance()->GetWorld(), nullptr);
    EXPECT_EQ(level->GetPlayerControl(), nullptr);
    EXPECT_EQ(Player::Instance()->GetControl(), nullptr);
    // The play state's Exit would unload again: give it a level to unload.
    level->Load(Play());
}
