/*
 * Runs a table of segments against cylinders and checks the hit flag, the number of points and
 * their positions. Points are expected in order along the segment, nearest to its start first. A
 * segment that starts inside yields just the point where it leaves, and an open cylinder has no
 * hits on its ends.
 */
#include "engine/Cylinder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The on-foot player's body: upright, 2 high, radius 0.3, at the origin.
Cylinder Body(bool capped)
{
    // The position is the middle of the body, so its caps lie at y = 1 and y = -1.
    return Cylinder{Vector3(0, 0, 0), Vector3(0, 1, 0), 2.0f, 0.3f, capped};
}

// A Segment holds a start and an offset, not two end points.
Segment From(const Vector3& start, const Vector3& end)
{
    return Segment{start, end - start};
}

} // namespace

TEST(IntersectSegmentCylinder, Cases)
{
    struct Case {
        const char* name;
        Segment segment;
        Cylinder cylinder;
        std::vector<Vector3> points;
    };
    // The slanted points follow from the line's slope. From (2, 3) to (-2, -3), y is 1.5x, so the
    // side at x = 0.3 is met at y = 0.45. From (1, -0.5) to (-0.1, 1.7), y falls by 2 per unit of
    // x: the side is met at y = 0.9 and the cap y = 1 at x = 0.25.
    const Case cases[] = {
        {"down the axis, capped", From({0, 5, 0}, {0, -5, 0}), Body(true), {{0, 1, 0}, {0, -1, 0}}},
        {"down the axis, open", From({0, 5, 0}, {0, -5, 0}), Body(false), {}},
        {"up the axis, nearest first", From({0, -5, 0}, {0, 5, 0}), Body(true), {{0, -1, 0}, {0, 1, 0}}},
        {"along the axis from inside", From({0, 0, 0}, {0, -5, 0}), Body(true), {{0, -1, 0}}},
        {"across the axis", From({-5, 0, 0}, {5, 0, 0}), Body(false), {{-0.3f, 0, 0}, {0.3f, 0, 0}}},
        {"across above the top", From({-5, 1.5f, 0}, {5, 1.5f, 0}), Body(true), {}},
        {"across, ends before the body", From({-5, 0, 0}, {-1, 0, 0}), Body(true), {}},
        {"across, touching",
         From({-5, 0, 0.5f}, {5, 0, 0.5f}),
         Cylinder{{0, 0, 0}, {0, 1, 0}, 2, 0.5f, true},
         {{0, 0, 0.5f}}},
        {"across, passing by", From({-5, 0, 0.31f}, {5, 0, 0.31f}), Body(true), {}},
        {"slanted through the side", From({2, 3, 0}, {-2, -3, 0}), Body(true), {{0.3f, 0.45f, 0}, {-0.3f, -0.45f, 0}}},
        {"slanted through both caps",
         From({0.1f, 3, 0}, {-0.1f, -3, 0}),
         Body(true),
         {{0.1f / 3, 1, 0}, {-0.1f / 3, -1, 0}}},
        {"slanted through both caps, open", From({0.1f, 3, 0}, {-0.1f, -3, 0}), Body(false), {}},
        {"slanted up through a cap, nearest first",
         From({1, -0.5f, 0}, {-0.1f, 1.7f, 0}),
         Body(true),
         {{0.3f, 0.9f, 0}, {0.25f, 1, 0}}},
        {"slanted, ends before the body", From({2, 3, 0}, {1, 1.5f, 0}), Body(true), {}},
        {"lying along x",
         From({0, 5, 0}, {0, -5, 0}),
         Cylinder{{0, 0, 0}, {1, 0, 0}, 2, 0.3f, true},
         {{0, 0.3f, 0}, {0, -0.3f, 0}}},
        {"moved centre",
         From({10, 5, 2}, {10, -5, 2}),
         Cylinder{{10, 0, 2}, {0, 1, 0}, 2, 0.3f, true},
         {{10, 1, 2}, {10, -1, 2}}},
        {"shorter than the tolerance", From({0, 0, 0}, {0, 1e-7f, 0}), Body(true), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1 so that a miss which leaves the count unset fails the test.
        int count = -1;
        Vector3 points[2];
        EXPECT_EQ(IntersectSegmentCylinder(c.segment, c.cylinder, count, points), !c.points.empty());
        // Must stop the test on a mismatch, because the loop below indexes both arrays by this
        // count.
        ASSERT_EQ(count, static_cast<int>(c.points.size()));
        for (int i = 0; i < count; ++i) {
            EXPECT_NEAR(points[i].x, c.points[i].x, 1e-5f);
            EXPECT_NEAR(points[i].y, c.points[i].y, 1e-5f);
            EXPECT_NEAR(points[i].z, c.points[i].z, 1e-5f);
        }
    }
}
