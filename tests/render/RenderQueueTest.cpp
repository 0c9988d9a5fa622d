/*
 * Checks the containers that hold render objects until they are drawn, and the saver that puts
 * render states back. Markers stand in for real objects: drawing one appends its number to a
 * shared list, so the order of drawing can be compared directly. The ordering table sorts by
 * distance into buckets, the objects list keeps the order of adding, and the engine draws its
 * queue once and then forgets it.
 */
#include "engine/Factories.h"
#include "render/OrderingTable.h"
#include "render/RenderEngine.h"
#include "render/RenderObjectsList.h"
#include "render/RenderStateSaver.h"
#include "tests/render/RenderTestSupport.h"

#include <memory>

namespace
{

// Shared by all markers and emptied before each queue test. A test that draws in several stages
// has to clear it itself or expect the numbers to add up.
std::vector<int> drawn;

// Notes its number when drawn.
class Marker : public RenderObject
{
public:
    explicit Marker(int number) : number(number) {}
    void Render() override { drawn.push_back(number); }
    void Update(float dt) override { updated += dt; }

    int number;
    float updated = 0.0f;
};

class RenderQueueTest : public testing::Test
{
protected:
    void SetUp() override { drawn.clear(); }
};

TEST_F(RenderQueueTest, OrderingTableDrawsFarBucketsFirst)
{
    OrderingTable table(10, 0.0f, 100.0f);
    // Ten buckets over 0 to 100 are 10 units wide, so 55 falls into bucket 5 and 9.99 still into
    // bucket 0. Distances outside the range go to the nearest end bucket, as does 100 itself.
    const struct {
        float distance;
        int bucket;
    } cases[] = {{55.0f, 5}, {-3.0f, 0}, {100.0f, 9}, {250.0f, 9}, {9.99f, 0}, {10.0f, 1}};
    for (const auto& test : cases) {
        EXPECT_EQ(table.GetBucketIndex(test.distance), test.bucket) << test.distance;
    }

    Marker near(1), far(2), farther(3), alsoNear(4);
    table.Insert(&near, 55.0f);
    table.Insert(&far, 100.0f);
    table.Insert(&farther, 250.0f);
    table.Insert(&alsoNear, 57.0f);
    table.Render();
    // 100 and 250 share the last bucket and are drawn in the order of insertion, not by distance;
    // the same holds for 55 and 57. Sorting is no finer than a bucket.
    EXPECT_EQ(drawn, (std::vector<int>{2, 3, 1, 4}));
    table.Update(0.5f);
    EXPECT_EQ(near.updated, 0.5f);

    table.Clear();
    drawn.clear();
    table.Render();
    EXPECT_TRUE(drawn.empty());
}

TEST_F(RenderQueueTest, ListPassesEverythingOnAndOwnsNothing)
{
    RenderObjectsList list;
    // These live on the stack, so the list must never delete what it holds.
    Marker first(1), second(2);
    Object notDrawable;
    EXPECT_FALSE(list.Add(&notDrawable));
    EXPECT_TRUE(list.Add(&first));
    EXPECT_TRUE(list.Add(&second));
    EXPECT_TRUE(list.Add(&first));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(3), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);

    list.Render();
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 1}));
    list.SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(second.GetPosition()->z, 3.0f);
    list.SetRotation(Quaternion(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(first.GetRotation()->x, 1.0f);

    // The object was added twice, and one Remove takes out its first entry alone.
    EXPECT_TRUE(list.Remove(&first));
    EXPECT_EQ(list.Get(0), &second);
    EXPECT_EQ(list.Get(1), &first);
    EXPECT_FALSE(list.Remove(&notDrawable));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());

    std::unique_ptr<RenderObject> made(RenderObjectFactory::Instance()->Create("RenderObjectsList"));
    EXPECT_NE(dynamic_cast<RenderObjectsList*>(made.get()), nullptr);
}

TEST_F(RenderQueueTest, RenderEngineDrawsOnceInOrder)
{
    RenderEngine engine;
    Marker first(1), second(2);
    engine.Render();
    EXPECT_TRUE(drawn.empty());
    engine.Add(&second);
    engine.Add(&first);
    engine.Render();
    // The first Render emptied the queue, so this one adds nothing to the drawn numbers.
    engine.Render();
    EXPECT_EQ(drawn, (std::vector<int>{2, 1}));
}

TEST_F(RenderTest, StateSaverPutsStatesBack)
{
    gfx::StateValue zWrite = gfx::GetRenderState(gfx::RenderState::ZWrite);
    gfx::StateValue zTest = gfx::GetRenderState(gfx::RenderState::ZTest);
    {
        // The inner block ends the saver's life; its destructor is what restores the states
        // checked afterwards.
        RenderStateSaver saver;
        saver.Set(gfx::RenderState::ZWrite, false);
        saver.Set(gfx::RenderState::ZTest, false);
        // A state set twice still ends at the value it had before the saver.
        saver.Set(gfx::RenderState::ZTest, false);
        EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::ZTest), 0);
    }
    EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::ZWrite), zWrite);
    EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::ZTest), zTest);
}

} // namespace
