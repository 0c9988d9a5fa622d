/*
 * Checks which vehicles the path proxies accept and how moving a proxy moves a truck and its
 * patrol route. Key presses go through the shared keyboard input, which has to be updated before
 * the proxy so that the proxy sees the press in that frame.
 */
#include "editor/PathVehicleProxy.h"
#include "elements/Tank.h"
#include "elements/Truck.h"
#include "engine/KeyboardInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// One frame in which the key went down.
void Press(PathVehicleProxy& proxy, int key)
{
    KeyboardInput* keys = KeyboardInput::Instance();
    keys->KeyDown(key);
    keys->Update(0.01f);
    proxy.Update(0.01f);
    // Releasing the key and updating once more leaves the shared keyboard clean for the next
    // press.
    keys->KeyUp(key);
    keys->Update(0.01f);
}

std::vector<float> Xs(PatrolPath& path)
{
    std::vector<float> xs;
    for (int i = 0; i < path.GetPointCount(); ++i)
        xs.push_back(path.GetPoint(i).x);
    return xs;
}

} // namespace

TEST(PathVehicleProxyTest, EachProxyTakesItsOwnKindOfVehicle)
{
    Tank tank;
    Truck truck;
    TankProxy tankProxy;
    TruckProxy truckProxy;
    EXPECT_TRUE(tankProxy.Accepts(&tank));
    EXPECT_FALSE(tankProxy.Accepts(&truck));
    EXPECT_TRUE(truckProxy.Accepts(&truck));
    EXPECT_FALSE(truckProxy.Accepts(&tank));
}

TEST(PathVehicleProxyTest, ModeZeroMovesTheVehicleWithItsRouteAndModeOneOnlyItsPoint)
{
    Truck truck;
    PatrolPath& path = truck.GetPatrolPath();
    path.SetSnapToGround(false);
    path.Clear();
    truck.SetPosition(Vector3(4, 0, 2));
    path.AddPoint(Vector3(5, 0, 0));
    path.AddPoint(Vector3(6, 0, 0));
    TruckProxy proxy;
    EXPECT_FALSE(proxy.Attach(&truck));
    EXPECT_EQ(proxy.GetPosition()->x, 4.0f) << "the proxy starts at the start pose";

    // Moving from x 4 to 14 is an offset of 10, which takes the points from 5 and 6 to 15 and 16.
    proxy.SetPosition(Vector3(14, 0, 2));
    EXPECT_EQ(truck.GetStartPosition().x, 14.0f);
    EXPECT_EQ(Xs(path), (std::vector<float>{15, 16})) << "the whole route by the same offset";

    Press(proxy, '2');
    EXPECT_EQ(proxy.GetMode(), 1);
    // In mode 1 the first point goes to the given position itself, while the second point and the
    // start pose stay put.
    proxy.SetPosition(Vector3(30, 0, 0));
    EXPECT_EQ(Xs(path), (std::vector<float>{30, 16}));
    EXPECT_EQ(truck.GetStartPosition().x, 14.0f);
}
