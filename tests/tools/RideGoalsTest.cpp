// The goals of the two rides, read from the built settings into the game's own classes: level 4's goal lies on
// the tank's route within reach of the Tigers' fire, level 6's boss car waits in the area that starts it, on
// the car's flat ground like the goal.
#include "LevelSceneTest.h"

#include "elements/Tank.h"
#include "elements/TargetArea.h"
#include "elements/Truck.h"
#include "engine/Globals.h"
#include "engine/String.h"
#include "game/WW2Level6.h"
#include "physics/HavokEngine.h"
#include "physics/Raycaster.h"
#include "render/RenderWare.h"
#include "render/Spline.h"
#include "render/World.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float ROCKET_RANGE = 100.0f; // 50 units a second for 2 seconds
constexpr float RIDE_STEP = 0.001f;    // of the route's parameter

float Across(const Vector3& a, const Vector3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

float DistanceToRoute(const Vector3& point, PatrolPath& route)
{
    float nearest = 1e9f;
    for (int i = 0; i + 1 < route.GetPointCount(); i++) {
        Vector3 from = route.GetPoint(i);
        Vector3 along = route.GetPoint(i + 1) - from;
        float length2 = along.Dot(along);
        float f = length2 > 0.0f ? std::clamp((point - from).Dot(along) / length2, 0.0f, 1.0f) : 0.0f;
        nearest = std::min(nearest, (from + along * f - point).Length());
    }
    return nearest;
}

bool Sends(TargetArea& area, const char* message)
{
    for (const TargetAreaTrigger& trigger : area.GetTriggers())
        if (trigger.type == TargetAreaTrigger::ENTER && trigger.message == message && trigger.recipient.empty())
            return true;
    return false;
}

class RideGoalsTest : public LevelSceneTest
{
protected:
    void SetUp() override
    {
        LevelSceneTest::SetUp();
        projectPath = "game\\";
        qualityName = "High";
        texturePath = "texturesHigh\\";
        HavokEngine::Instance()->Init();
    }

    void TearDown() override
    {
        HavokEngine::Instance()->Exit();
        projectPath = "";
        texturePath = "";
        LevelSceneTest::TearDown();
    }
};

// The ride enters the goal before half a lap, and the Tiger's way keeps within its rockets' reach of the ride
// all the way there: the level can be lost.
TEST_F(RideGoalsTest, TheTankRidesIntoTheGoalUnderTheTigersFire)
{
    TargetArea goal;
    ASSERT_TRUE(ReadSettingsBlock(4, "Game Elements|waypoint_1", goal));
    EXPECT_TRUE(Sends(goal, "mission completed"));
    Spline ride;
    ASSERT_TRUE(ride.Load("game\\level04\\Path\\spline.spl"));
    ride.niceEnds = false;
    float reached = -1.0f;
    for (float t = 0.0f; t < 1.0f && reached < 0.0f; t += RIDE_STEP) {
        Vector3 point;
        Vector3 tangent;
        ASSERT_TRUE(ride.FindPosition(t, point, tangent));
        if (Across(point, *goal.GetPosition()) < goal.GetRadius())
            reached = t;
    }
    EXPECT_GT(reached, 0.02f) << "not at the start";
    EXPECT_LT(reached, 0.5f);

    Tank tiger;
    ASSERT_TRUE(ReadSettingsBlock(4, "Game Elements|tank_tiger", tiger));
    EXPECT_TRUE(std::any_of(tiger.GetCommands().begin(), tiger.GetCommands().end(),
                            [](const Tank::TankCommand& command) { return command.command == Tank::SHOOT_TARGET; }));
    float farthest = 0.0f;
    for (float t = 0.0f; t < reached; t += RIDE_STEP) {
        Vector3 point;
        Vector3 tangent;
        ride.FindPosition(t, point, tangent);
        farthest = std::max(farthest, DistanceToRoute(point, tiger.GetPatrolPath()));
    }
    EXPECT_LT(farthest, ROCKET_RANGE) << "the Tiger's way stays within reach of the whole ride";
    EXPECT_EQ(NewErrors(), 0);
    EXPECT_EQ(NewWarnings(), 0);
}

// The boss car waits inside the area that sends "boss car"; both areas lie on the car's level ground.
TEST_F(RideGoalsTest, TheBossCarWaitsInItsAreaAndTheGoalEndsTheStreet)
{
    Truck boss;
    ASSERT_TRUE(ReadSettingsBlock(6, "Game Elements|boss_car", boss));
    EXPECT_EQ(boss.GetType(), Truck::BOSS_CAR);
    EXPECT_EQ(boss.GetState(), PathVehicle::PARKING);
    EXPECT_GT(boss.GetPatrolPath().GetTotalLength(), 0.0f) << "a way to flee along";
    TargetArea start;
    ASSERT_TRUE(ReadSettingsBlock(6, "Game Elements|area_boss_car", start));
    EXPECT_TRUE(Sends(start, "boss car"));
    EXPECT_LT(Across(*boss.GetPosition(), *start.GetPosition()), start.GetRadius());
    TargetArea goal;
    ASSERT_TRUE(ReadSettingsBlock(6, "Game Elements|waypoint_1", goal));
    EXPECT_TRUE(Sends(goal, "mission completed"));

    const Vector3& car = WW2Level6::CAR_START_POSITION;
    for (TargetArea* area : {&start, &goal}) {
        EXPECT_GT(Across(*area->GetPosition(), car), area->GetRadius()) << "the car starts outside";
        EXPECT_NEAR(area->GetPosition()->y, 0.0f, 0.5f) << "on the ground the car stands on";
    }
    EXPECT_EQ(NewErrors(), 0);
    EXPECT_EQ(NewWarnings(), 0);
}

// The parked trucks, the Tiger and the vehicles driving from the first frame start on the ground of their level's
// world, neither sunk into it nor above it: their start is where they stand until they drive.
TEST_F(RideGoalsTest, EveryVehicleStartsOnTheGroundOfItsLevel)
{
    struct Start {
        int level;
        const char* name;
        bool tank;
    };
    const Start starts[] = {{3, "truck_1", false},      {3, "truck_2", false},      {4, "tank_tiger", true},
                            {4, "truck_convoy", false}, {4, "truck_parked", false}, {6, "truck_parked", false},
                            {6, "truck_patrol", false}, {6, "boss_car", false}};
    for (int level : {3, 4, 6}) {
        World world;
        String folder = FormatString("game\\level%02d\\", level);
        ASSERT_TRUE(world.LoadWorld((folder + "objects\\level.bsp").c_str(), (folder + "texturesHigh\\").c_str()));
        RenderWare::Instance()->SetWorld(&world);
        for (const Start& start : starts) {
            if (start.level != level)
                continue;
            Tank tank;
            Truck truck;
            PathVehicle& vehicle = start.tank ? static_cast<PathVehicle&>(tank) : truck;
            ASSERT_TRUE(ReadSettingsBlock(level, (String("Game Elements|") + start.name).c_str(), vehicle));
            Vector3 at = vehicle.GetStartPosition();
            Vector3 above = at + Vector3(0.0f, 50.0f, 0.0f);
            float fraction = Raycaster::Instance()->IntersectRenderWorld(above, at - Vector3(0.0f, 50.0f, 0.0f));
            ASSERT_GE(fraction, 0.0f) << level << " " << start.name;
            EXPECT_NEAR(above.y - 100.0f * fraction, at.y, 0.1f) << level << " " << start.name;
        }
        RenderWare::Instance()->SetWorld(nullptr);
    }
    EXPECT_EQ(NewErrors(), 0);
}

} // namespace
