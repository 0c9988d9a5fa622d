/*
 * Checks which pairs of layers and system groups a GroupFilter lets collide, first by asking the
 * filter itself and then through a World that uses it. In the world tests a mesh floor in layer 20
 * meets boxes, rays and a swept shape whose filter value decides whether they are stopped or pass
 * through. The last two tests change the filter table or a body's value after contact has been
 * possible for a second.
 */
#include "PhysScene.h"

#include "platform/phys/GroupFilter.h"

#include <gtest/gtest.h>

using namespace phys;

namespace
{

GroupFilter* MakeLevelFilter()
{
    auto* filter = new GroupFilter;
    filter->DisableCollisionsBetween(4, 4);
    filter->DisableCollisionsBetween(4, 0);
    filter->DisableCollisionsBetween(6, 6);
    filter->DisableCollisionsBetween(20, 21);
    return filter;
}

struct FilterCase {
    uint32_t a;
    uint32_t b;
    bool collide;
};

} // namespace

TEST(PhysFilter, TruthTable)
{
    Ref<GroupFilter> filter(MakeLevelFilter());
    // Plain layer numbers carry no group, so 20 with 20 collides. A shared non-zero group
    // overrides the layers: 6 and 0 may collide, yet both in group 3 they do not. Disabling 20
    // with 21 must hold in both orders.
    const FilterCase cases[] = {
        {0, 0, true},
        {21, 0, true},
        {20, 21, false},
        {21, 20, false},
        {20, 20, true},
        {0, 4, false},
        {4, 4, false},
        {6, 6, false},
        {6, 21, true},
        {GroupFilter::CalcFilterInfo(21, 1), GroupFilter::CalcFilterInfo(21, 1), false},
        {GroupFilter::CalcFilterInfo(21, 1), GroupFilter::CalcFilterInfo(21, 2), true},
        {GroupFilter::CalcFilterInfo(6, 3), GroupFilter::CalcFilterInfo(0, 3), false},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(filter->IsCollisionEnabled(c.a, c.b), c.collide) << c.a << " " << c.b;

    EXPECT_EQ(GroupFilter::GetLayer(GroupFilter::CalcFilterInfo(21, 7)), 21);
    EXPECT_EQ(GroupFilter::GetSystemGroup(GroupFilter::CalcFilterInfo(21, 7)), 7);
    // The first number handed out is 1, which leaves 0 to mean no group.
    EXPECT_EQ(filter->GetNewSystemGroup(), 1);
    EXPECT_EQ(filter->GetNewSystemGroup(), 2);
}

TEST(PhysFilter, DisabledLayersPassThroughEachOtherAndRaysObeyTheFilter)
{
    Ref<World> world(new World);
    Ref<GroupFilter> filter(MakeLevelFilter());
    world->SetGroupFilter(filter);
    TestMesh floor = MakeFloor(20.0f, 4, 0.0f);
    Body* walls = AddMeshBody(*world, floor, 20);
    Ref<Body> element(CreateBox({-2, 2, 0}, {0.5f, 0.5f, 0.5f}, 1.0f, 21));
    Ref<Body> prop(CreateBox({2, 2, 0}, {0.5f, 0.5f, 0.5f}, 1.0f, 0));
    world->AddBody(element);
    world->AddBody(prop);

    StepSeconds(*world, 2.0f);

    // The element has fallen through the floor at y 0, while the prop rests on it with its centre
    // one half-height up, at 0.5.
    EXPECT_LT(element->GetPosition().y, -1.0f);
    EXPECT_NEAR(prop->GetPosition().y, 0.5f, 0.05f);

    RayInput ray;
    // At x 5 and z 5 the ray is clear of both boxes, so only the floor can answer it.
    ray.from = {5, 10, 5};
    ray.to = {5, -10, 5};
    RayHit hit;
    ray.filterInfo = 21;
    EXPECT_FALSE(world->CastRay(ray, hit));
    ray.filterInfo = 0;
    ASSERT_TRUE(world->CastRay(ray, hit));
    EXPECT_EQ(hit.collidable, walls);

    Ref<BoxShape> probe(BoxShape::Create({0.3f, 0.3f, 0.3f}));
    ShapeCastHit swept;
    EXPECT_FALSE(world->LinearCast(*probe, Transform{{5, 5, 5}, {}}, {5, -5, 5}, 21, swept));
    ASSERT_TRUE(world->LinearCast(*probe, Transform{{5, 5, 5}, {}}, {5, -5, 5}, 0, swept));
    EXPECT_EQ(swept.collidable, walls);
}

TEST(PhysFilter, TableChangeDropsPairsThatAlreadyExist)
{
    Ref<World> world(new World);
    Ref<GroupFilter> filter(new GroupFilter);
    world->SetGroupFilter(filter);
    TestMesh floor = MakeFloor(20.0f, 4, 0.0f);
    AddMeshBody(*world, floor, 20);
    Ref<Body> element(CreateBox({0, 0.6f, 0}, {0.5f, 0.5f, 0.5f}, 1.0f, 21));
    world->AddBody(element);
    StepSeconds(*world, 1.0f);
    EXPECT_NEAR(element->GetPosition().y, 0.5f, 0.05f);

    // The box already rests on the floor, so the pair exists by now; the next steps must ask the
    // filter again for it to fall.
    filter->DisableCollisionsBetween(20, 21);
    StepSeconds(*world, 1.0f);

    EXPECT_LT(element->GetPosition().y, -1.0f);
}

TEST(PhysFilter, ChangedFilterValueTakesEffectAtOnce)
{
    Ref<World> world(new World);
    Ref<GroupFilter> filter(MakeLevelFilter());
    world->SetGroupFilter(filter);
    TestMesh floor = MakeFloor(20.0f, 4, 0.0f);
    AddMeshBody(*world, floor, 20);
    Ref<Body> element(CreateBox({0, 0.6f, 0}, {0.5f, 0.5f, 0.5f}, 1.0f, 0));
    world->AddBody(element);
    StepSeconds(*world, 1.0f);

    // Layer 0 collides with the floor's layer 20 and layer 21 does not, so the box must drop
    // although it was added as a colliding one.
    element->SetFilterInfo(21);
    StepSeconds(*world, 1.0f);

    EXPECT_LT(element->GetPosition().y, -1.0f);
}
