/*
 * Plays the editor's part around a soldier's patrol path: keys go through the shared
 * KeyboardInput, the proxy reads them in its update, and the effects are read back from the
 * soldier and its path. The proxy must be attached to the soldier before keys or positions reach
 * it. Mode 0 moves soldier and path together, while mode 1 edits one path point at a time, with a
 * current point that the path keys move, insert after and delete.
 */
#include "editor/EnemySoldierProxy.h"
#include "elements/EnemySoldier.h"
#include "engine/KeyboardInput.h"
#include "platform/os/VirtualKeys.h"
#include "render/Light.h"
#include "render/WireframeSphere.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

class EnemySoldierProxyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        soldier = std::make_unique<EnemySoldier>();
        soldier->SetOnGround(false);
        path().SetSnapToGround(false);
        // Starts with no points, so each count and index below comes from the test's own AddPoint
        // calls and key presses.
        path().Clear();
    }

    PatrolPath& path() { return soldier->GetPatrolPath(); }
    // One frame in which the key went down.
    void Press(int key)
    {
        // The order matters: the keyboard update makes the press visible, the proxy then sees it
        // in its own update, and the release needs a second keyboard update. Without that, a
        // second press of the same key, as with VK_NEXT below, would not count as a new one.
        KeyboardInput* keys = KeyboardInput::Instance();
        keys->KeyDown(key);
        keys->Update(0.01f);
        proxy.Update(0.01f);
        keys->KeyUp(key);
        keys->Update(0.01f);
    }
    // The x of each point in path order, enough to show which points moved and where one was
    // inserted.
    std::vector<float> Xs()
    {
        std::vector<float> xs;
        for (int i = 0; i < path().GetPointCount(); ++i)
            xs.push_back(path().GetPoint(i).x);
        return xs;
    }

    std::unique_ptr<EnemySoldier> soldier;
    EnemySoldierProxy proxy;
};

TEST_F(EnemySoldierProxyTest, TheProxyTakesSoldiersOnlyAndStartsAtTheirStartPose)
{
    DirectionalLight light;
    EXPECT_FALSE(proxy.Accepts(&light));
    EXPECT_TRUE(proxy.Accepts(soldier.get()));
    soldier->SetPosition(Vector3(4, 0, 2));
    // Attach returns false here, yet the soldier is attached: the position read below is its own.
    EXPECT_FALSE(proxy.Attach(soldier.get()));
    EXPECT_EQ(proxy.GetMode(), 0);
    EXPECT_EQ(proxy.GetPosition()->x, 4.0f);
}

TEST_F(EnemySoldierProxyTest, ModeZeroMovesTheSoldierWithItsPathAndModeOneOnlyItsPoint)
{
    path().AddPoint(Vector3(1, 0, 0));
    path().AddPoint(Vector3(2, 0, 0));
    proxy.Attach(soldier.get());
    // The soldier starts at x 0, so the offset is 10 and the points go from 1 and 2 to 11 and 12.
    proxy.SetPosition(Vector3(10, 0, 0));
    EXPECT_EQ(soldier->GetStartPosition().x, 10.0f);
    EXPECT_EQ(Xs(), (std::vector<float>{11, 12})) << "the whole path by the same offset";

    Press('2');
    EXPECT_EQ(proxy.GetMode(), 1);
    // Attaching left point 0 current, so it alone jumps to 20; the second point and the soldier's
    // start stay.
    proxy.SetPosition(Vector3(20, 0, 0));
    EXPECT_EQ(Xs(), (std::vector<float>{20, 12}));
    EXPECT_EQ(soldier->GetStartPosition().x, 10.0f);
    EXPECT_EQ(proxy.GetPosition()->x, 20.0f) << "the indicator's place";
}

TEST_F(EnemySoldierProxyTest, PathKeysWrapInsertAndDeleteAsThePathAllows)
{
    path().AddPoint(Vector3(0, 0, 0));
    proxy.Attach(soldier.get());
    Press('2');
    Press(VK_DELETE);
    EXPECT_EQ(path().GetPointCount(), 1) << "the last point stays";
    Press(VK_INSERT);
    ASSERT_EQ(path().GetPointCount(), 2);
    EXPECT_EQ(path().GetPoint(1).z, 3.0f) << "appended 3 units further in x and z";
    EXPECT_EQ(proxy.GetCurrentPoint(), 1);
    Press(VK_PRIOR);
    EXPECT_EQ(proxy.GetCurrentPoint(), 0) << "page up from the last point wraps to 0";
    Press(VK_NEXT);
    EXPECT_EQ(proxy.GetCurrentPoint(), 1) << "page down from 0 wraps to the last";
    // Steps from point 1 back to point 0, so the insert below has a following point and takes the
    // midpoint of 0 and 3, which is 1.5. Inserting after the last point appends instead.
    Press(VK_NEXT);
    Press(VK_INSERT);
    EXPECT_EQ(Xs(), (std::vector<float>{0, 1.5f, 3})) << "the midpoint after the current point";
    EXPECT_EQ(proxy.GetIndicator()->radius, 0.5f);
    // The inserted point became the current one, so the delete takes 1.5 and not its neighbours.
    Press(VK_DELETE);
    EXPECT_EQ(Xs(), (std::vector<float>{0, 3}));
    Press('3');
    EXPECT_EQ(proxy.GetMode(), 2);
    Press('1');
    EXPECT_EQ(proxy.GetMode(), 0);
}

TEST_F(EnemySoldierProxyTest, AnEmptyPathHasNoPointToEdit)
{
    // With no points, insert has no place to start from, delete has nothing to take and a move in
    // mode 1 has no target; the path must stay empty through all three.
    proxy.Attach(soldier.get());
    Press('2');
    Press(VK_INSERT);
    Press(VK_DELETE);
    proxy.SetPosition(Vector3(5, 0, 0));
    EXPECT_EQ(path().GetPointCount(), 0);
}

} // namespace
