/*
 * Checks how a spline read from a file answers for its length, its control points and the
 * positions along it. The tests write their points with gfx::Spline and read them back with
 * Spline::Load, so writer and reader have to agree on the format. The log counts as part of the
 * result: refused files and paths that are too short are recognised by their exact lines, which
 * add up over a test.
 */
#include "platform/gfx/Spline.h"
#include "platform/gfx/Stream.h"
#include "render/Spline.h"
#include "tests/render/RenderTestSupport.h"

#include <filesystem>
#include <fstream>

namespace
{

class SplineTest : public RenderTest
{
protected:
    static void WriteSpline(const char* name, const std::vector<gfx::Vector>& points)
    {
        gfx::Spline spline;
        spline.points = points;
        // A failed ASSERT leaves only this helper; the calling test runs on and then fails at its
        // own Load.
        ASSERT_TRUE(spline.WriteFile(name));
    }
};

TEST_F(SplineTest, LengthAndControlPoints)
{
    std::filesystem::create_directories("Path");
    WriteSpline("Path\\spline.spl", {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}});
    Spline spline;
    ASSERT_TRUE(spline.Load("Path\\spline.spl"));
    // The length is the sum of the straight distances: 5 from (0, 0, 0) to (3, 4, 0), then 12
    // along z, 17 in all.
    EXPECT_FLOAT_EQ(spline.GetLength(), 17.0f);
    EXPECT_EQ(spline.GetControlPointCount(), 3);
    Vector3 point(9, 9, 9);
    // An index outside the list is clamped, not refused: -2 answers with the first point and 99
    // with the last.
    ASSERT_TRUE(spline.GetControlPoint(-2, point));
    EXPECT_EQ(point.x, 0.0f);
    ASSERT_TRUE(spline.GetControlPoint(99, point));
    EXPECT_EQ(point.z, 12.0f);

    WriteSpline("single.spl", {{1, 2, 3}});
    ASSERT_TRUE(spline.Load("single.spl"));
    EXPECT_EQ(spline.GetLength(), 0.0f);
}

TEST_F(SplineTest, PositionsWrapPastTheEnd)
{
    WriteSpline("path.spl", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    Spline spline;
    ASSERT_TRUE(spline.Load("path.spl"));
    for (bool niceEnds : {true, false}) {
        spline.niceEnds = niceEnds;
        Vector3 position, tangent, wrapped, wrappedTangent;
        // 3.75 has to land where 0.75 does. 1.0 stays the end of the path, the point (0, 0, 10),
        // and a negative value stops at the start instead of wrapping round to 0.5.
        ASSERT_TRUE(spline.FindPosition(0.75f, position, tangent));
        ASSERT_TRUE(spline.FindPosition(3.75f, wrapped, wrappedTangent));
        EXPECT_FLOAT_EQ(wrapped.x, position.x);
        EXPECT_FLOAT_EQ(wrapped.z, position.z);
        ASSERT_TRUE(spline.FindPosition(1.0f, position, tangent));
        EXPECT_NEAR(position.x, 0.0f, 1e-4f) << "1.0 is the end, not the start";
        EXPECT_NEAR(position.z, 10.0f, 1e-4f);
        ASSERT_TRUE(spline.FindPosition(-0.5f, position, tangent));
        EXPECT_NEAR(position.x, 0.0f, 1e-4f);
        EXPECT_NEAR(position.z, 0.0f, 1e-4f);
    }
}

TEST_F(SplineTest, BadFilesAreLoggedAndLeaveNoSpline)
{
    gfx::Stream* other = gfx::Stream::OpenWrite("other.spl");
    other->BeginChunk(gfx::CHUNK_CLUMP);
    other->WriteU32(0);
    other->EndChunk();
    ASSERT_TRUE(other->Close());
    delete other;
    // The length of 14 is given because the data holds zero bytes; without it the string would end
    // at the first of them.
    std::ofstream("truncated.spl", std::ios::binary) << std::string("\x0c\0\0\0\x40\0\0\0\0\0\x01\0\x05\0", 14);

    Spline spline;
    EXPECT_FALSE(spline.Load("missing.spl"));
    EXPECT_TRUE(Contains("***ERROR: Spline::Load: Failed to load file <missing.spl>!\n"));
    EXPECT_FALSE(spline.Load("other.spl"));
    EXPECT_TRUE(Contains("***ERROR: Spline::Load: Could not find chunk.\n"));
    EXPECT_FALSE(spline.Load("truncated.spl"));

    WriteSpline("empty.spl", {});
    ASSERT_TRUE(spline.Load("empty.spl"));
    Vector3 point(7, 7, 7), tangent;
    // A spline without points loads, but both queries return false and leave the output as it was,
    // so the 7 survives.
    EXPECT_FALSE(spline.GetControlPoint(0, point));
    EXPECT_FALSE(spline.FindPosition(0.5f, point, tangent));
    EXPECT_EQ(point.x, 7.0f);

    // The first call removes the empty spline loaded above; the second finds nothing left and logs
    // the error.
    spline.Destroy();
    spline.Destroy();
    EXPECT_TRUE(Contains("***ERROR: Spline::Destroy: Error, can't destroy NULL-Pointer Spline!\n"));
}

TEST_F(SplineTest, PathsOfFewerThanTwoPointsAreSaid)
{
    WriteSpline("empty.spl", {});
    WriteSpline("one.spl", {{1, 2, 3}});
    WriteSpline("two.spl", {{1, 2, 3}, {4, 5, 6}});
    Spline spline;
    EXPECT_TRUE(spline.Load("empty.spl"));
    EXPECT_TRUE(Contains("***WARNING: Spline::Load: <empty.spl> has 0 control points, too few for a path\n"));
    EXPECT_TRUE(spline.Load("one.spl"));
    EXPECT_TRUE(Contains("***WARNING: Spline::Load: <one.spl> has 1 control points, too few for a path\n"));
    EXPECT_TRUE(spline.Load("two.spl"));
    // Still the two lines from above: two points are enough, so the third file adds none.
    EXPECT_EQ(Occurrences("too few for a path"), 2u);
}

} // namespace
