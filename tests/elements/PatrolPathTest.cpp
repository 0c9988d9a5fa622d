/*
 * Checks how a path of points turns a distance into a position, a direction and a segment, how
 * edits keep its lengths right, and how it goes through settings text. A small owner class carries
 * the path, as the serializer handles it as a child object, and Write and Read send that owner
 * through a file. Tests on plain geometry switch snapping off or run without a physics world; the
 * ground tests add fixed boxes for new points to land on.
 */
#include "elements/PatrolPath.h"

#include "engine/AsciiSerializer.h"
#include "engine/FileSystem.h"
#include "physics/RigidBodyFactory.h"
#include "tests/physics/PhysicsTest.h"

#include <fstream>
#include <iterator>

namespace
{

// A soldier-like owner that lists its path as a child object.
class Walker : public Object
{
public:
    // One function serves both directions: the serializer's mode decides whether the path is
    // written or filled.
    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Walker", name);
        serializer->Value("patrol path", &path);
        serializer->EndSection();
    }

    PatrolPath path;
};

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Snapping goes off before the first point is added, because it acts as a point goes in and not
// afterwards.
PatrolPath Unsnapped(std::initializer_list<Vector3> points)
{
    PatrolPath path;
    path.SetSnapToGround(false);
    for (const Vector3& point : points)
        path.AddPoint(point);
    return path;
}

// Settings text through a file in the test's directory, which is the current one.
std::string Write(Object& object)
{
    // The path written here is the same file that Read uses, so each call replaces what the last
    // one left.
    File* file = FileSystem::Instance()->OpenWriteText("path.txt");
    AsciiSerializer serializer(file, true);
    object.Serialize(&serializer, "walker");
    // Must come before the stream below opens the file, so that all the text has reached it.
    FileSystem::Instance()->Close(file);
    std::ifstream written("path.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(written), {});
}

void Read(const std::string& text, Object& object)
{
    std::ofstream("path.txt", std::ios::binary) << text;
    File* file = FileSystem::Instance()->OpenReadText("path.txt");
    AsciiSerializer serializer(file, false);
    object.Serialize(&serializer, "walker");
    FileSystem::Instance()->Close(file);
}

// A walker's listing holding a path section with the given lines.
std::string Listing(const std::string& lines)
{
    // Section name and title match what the owner itself writes, so short listings can be put
    // together by hand.
    return "[Walker] \"walker\"\n{\n    [patrol path] \"Unknown\"\n    {\n" + lines + "    }\n}\n";
}

// Without a physics world nothing is hit, so snapping keeps every height.
using PatrolPathTest = LogTest;

// Gives snapping something to hit. A slab is 1 thick with its centre half a unit below the top, so
// a top of 2 means a body from y 1 to y 2.
class PatrolPathGroundTest : public PhysicsTest
{
protected:
    // A fixed slab over x and z in [-50, 50], its top at the height.
    void AddSlab(float top) { Add(RigidBodyFactory::CreateBox({0, top - 0.5f, 0}, {100, 1, 100}, 0.0f)); }
};

} // namespace

TEST_F(PatrolPathTest, DistancesTurnIntoPositionsAndSegments)
{
    // The legs measure 5, from 3 and 4, and 6, which gives the cumulative lengths 0, 5 and 11.
    PatrolPath path = Unsnapped({{0, 0, 0}, {3, 0, 4}, {3, 0, 10}});
    EXPECT_EQ(path.GetCumulativeLength(0), 0.0f);
    EXPECT_EQ(path.GetCumulativeLength(1), 5.0f);
    EXPECT_EQ(path.GetCumulativeLength(2), 11.0f);
    EXPECT_EQ(path.GetTotalLength(), 11.0f);

    // The direction is the whole step from one point to the next, not a unit vector: (3, 0, 4)
    // keeps its length of 5.
    struct Case {
        float distance;
        Vector3 position;
        int segment;
        Vector3 direction;
    };
    const Case cases[] = {
        {0.0f, {0, 0, 0}, 0, {3, 0, 4}},    {2.5f, {1.5f, 0, 2}, 0, {3, 0, 4}},
        {5.0f, {3, 0, 4}, 0, {3, 0, 4}}, // a cumulative length ends the earlier segment
        {8.0f, {3, 0, 7}, 1, {0, 0, 6}},    {11.0f, {3, 0, 10}, 1, {0, 0, 6}},
        {-5.0f, {-3, 0, -4}, 0, {3, 0, 4}}, // behind the start, on the first segment's extension
        {12.0f, {3, 0, 11}, 2, {0, 0, 6}},  // past the end: segment count - 1, the last one's extension
    };
    // Distance 8 lies 3 into the second leg of 6, so z is 4 + 3 = 7. Distance 12 gives segment 2,
    // although the direction is still that of segment 1, so code that indexes with the result must
    // allow for it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Vector3 position;
        Vector3 direction;
        path.PositionAt(c.distance, position, direction);
        ExpectNear(position, c.position);
        ExpectNear(direction, c.direction);
        EXPECT_EQ(path.SegmentAt(c.distance), c.segment);
    }
}

TEST_F(PatrolPathTest, PathsOfNoneOrOnePointLeaveTheDirectionAlone)
{
    PatrolPath path;
    EXPECT_TRUE(path.GetSnapToGround());
    // Odd starting values show whether a call wrote to them. An empty path leaves both alone, so a
    // caller must set them beforehand.
    Vector3 position(7, 7, 7);
    Vector3 direction(8, 8, 8);
    path.PositionAt(3.0f, position, direction);
    ExpectNear(position, {7, 7, 7});
    ExpectNear(direction, {8, 8, 8});
    EXPECT_EQ(path.SegmentAt(3.0f), 0);
    EXPECT_EQ(path.GetTotalLength(), 0.0f);

    path.AddPoint({1, 2, 3}); // nothing below to snap onto
    // With a single point the position is that point at any distance, but the direction is still
    // left as it was.
    for (float distance : {-1.0f, 0.0f, 50.0f}) {
        path.PositionAt(distance, position, direction);
        ExpectNear(position, {1, 2, 3});
        ExpectNear(direction, {8, 8, 8});
        EXPECT_EQ(path.SegmentAt(distance), 0);
    }
    EXPECT_EQ(path.GetTotalLength(), 0.0f);
}

TEST_F(PatrolPathTest, ASegmentOfNoLengthIsItsOwnStart)
{
    // The first two points coincide. Dividing by that leg's length of 0 would spoil the position,
    // so its start and a zero direction are expected instead.
    PatrolPath path = Unsnapped({{1, 0, 0}, {1, 0, 0}, {1, 0, 4}});
    Vector3 position;
    Vector3 direction(9, 9, 9);
    path.PositionAt(0.0f, position, direction);
    ExpectNear(position, {1, 0, 0});
    ExpectNear(direction, {0, 0, 0});
    // Passes over the empty leg and goes 1 into the next.
    path.PositionAt(1.0f, position, direction);
    ExpectNear(position, {1, 0, 1});
}

TEST_F(PatrolPathTest, EditsKeepTheLengthsInStep)
{
    // The points lie on one line, so each total is simply last z minus first z.
    PatrolPath path = Unsnapped({{0, 0, 0}, {0, 0, 10}});
    path.InsertPoint(path.GetPointCount(), {0, 0, 12}); // at the count: appends
    path.InsertPoint(1, {0, 0, 4});
    ASSERT_EQ(path.GetPointCount(), 4);
    ExpectNear(path.GetPoint(1), {0, 0, 4});
    ExpectNear(path.GetPoint(3), {0, 0, 12});
    EXPECT_EQ(path.GetCumulativeLength(1), 4.0f);
    EXPECT_EQ(path.GetTotalLength(), 12.0f);

    // Moving the start to -3 gives 12 + 3 = 15. Dropping the point at 12 leaves 10 + 3 = 13, and
    // dropping the first point twice leaves only the one at 10, with length 0.
    path.SetPoint(0, {0, 0, -3});
    EXPECT_EQ(path.GetTotalLength(), 15.0f);
    path.RemovePoint(3);
    EXPECT_EQ(path.GetTotalLength(), 13.0f);
    path.RemovePoint(0);
    path.RemovePoint(0);
    EXPECT_EQ(path.GetTotalLength(), 0.0f);
    path.RemovePoint(0);
    EXPECT_EQ(path.GetPointCount(), 0) << "removing the only point leaves an empty path";

    path.AddPoint({1, 1, 1});
    path.AddPoint({2, 1, 1});
    path.Clear();
    EXPECT_EQ(path.GetPointCount(), 0);
    EXPECT_EQ(path.GetTotalLength(), 0.0f);
}

TEST_F(PatrolPathTest, ListsItsPointsAsAChildAndReadsThemBack)
{
    Walker walker;
    walker.path = Unsnapped({{0, 0, 0}, {3, 0, 4}, {3, 0.5f, 10}});
    // Pins the exact text, down to the type line, the indents and the blank lines, so a change in
    // the format shows up here.
    EXPECT_EQ(Write(walker), "[Walker] \"walker\"\n"
                             "{\n"
                             "    class type: \"class PatrolPath\"\n"
                             "    [patrol path] \"Unknown\"\n"
                             "    {\n"
                             "        \"count\" 3\n"
                             "        \"point 0000\" 0.000000 0.000000 0.000000\n"
                             "        \"point 0001\" 3.000000 0.000000 4.000000\n"
                             "        \"point 0002\" 3.000000 0.500000 10.000000\n"
                             "    }\n"
                             "\n"
                             "}\n"
                             "\n");

    Walker copy;
    // Reading must replace this point, not add to it.
    copy.path.AddPoint({9, 9, 9});
    Read(Write(walker), copy);
    ASSERT_EQ(copy.path.GetPointCount(), 3);
    ExpectNear(copy.path.GetPoint(2), {3, 0.5f, 10});
    EXPECT_NEAR(copy.path.GetTotalLength(), walker.path.GetTotalLength(), 1e-5f);

    // A count of 0 empties the path and takes its length back to 0.
    Read(Listing("        \"count\" 0\n"), copy);
    EXPECT_EQ(copy.path.GetPointCount(), 0);
    EXPECT_EQ(copy.path.GetTotalLength(), 0.0f);
}

TEST_F(PatrolPathTest, AGrownCountAddsPointsAtTheOriginAndBadCountsAreRefused)
{
    Walker walker;
    walker.path = Unsnapped({{0, 0, 3}});
    // The count grows from 1 to 2 but only point 0 is listed, so the new one stays at the origin
    // and the length, worked out anew, is 4.
    Read(Listing("        \"count\" 2\n        \"point 0000\" 0 0 4\n"), walker);
    ASSERT_EQ(walker.path.GetPointCount(), 2);
    ExpectNear(walker.path.GetPoint(0), {0, 0, 4});
    ExpectNear(walker.path.GetPoint(1), {0, 0, 0});
    EXPECT_EQ(walker.path.GetTotalLength(), 4.0f);

    // Below zero, above the limit and the largest 32-bit int. That 10001 is refused puts the limit
    // at 10000 or lower.
    for (const char* count : {"-1", "10001", "2147483647"}) {
        SCOPED_TRACE(count);
        Read(Listing(std::string("        \"count\" ") + count + "\n        \"point 0001\" 5 5 5\n"), walker);
        EXPECT_EQ(walker.path.GetPointCount(), 2);
        ExpectNear(walker.path.GetPoint(1), {5, 5, 5}); // the points kept are read as listed
        EXPECT_NE(ReadLog().find(std::string("***WARNING: PatrolPath: point count ") + count), std::string::npos);
    }
}

TEST_F(PatrolPathGroundTest, NewPointsDropOntoTheFloorWithinReach)
{
    AddSlab(2.0f);
    PatrolPath path;
    path.AddPoint({1, 1.5f, 1});
    path.AddPoint({2, 50, 1});
    path.AddPoint({3, 150, 1}); // the floor lies more than 100 below
    // Inserting in front moves the others up, so SetPoint(1) below replaces the point first added.
    // Starting from -20, it shows that points under the floor are lifted onto it.
    path.InsertPoint(0, {4, 90, 1});
    path.SetPoint(1, {5, -20, 1});
    ASSERT_EQ(path.GetPointCount(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(path.GetPoint(i).y, 2.0f, 1e-3f) << i;
    EXPECT_EQ(path.GetPoint(1).x, 5.0f);
    // The point 148 above the floor is out of reach and keeps its height.
    EXPECT_EQ(path.GetPoint(3).y, 150.0f);

    path.SetSnapToGround(false);
    path.AddPoint({6, 7, 1});
    EXPECT_EQ(path.GetPoint(4).y, 7.0f);
}

TEST_F(PatrolPathGroundTest, ACeilingWithinReachWinsOverTheFloor)
{
    AddSlab(0.0f);
    Add(RigidBodyFactory::CreateBox({0, 30.5f, 0}, {10, 1, 10}, 0.0f)); // from 30 to 31 above the floor
    // The result is the upper face of the ceiling, so a point placed in a room ends up on its roof
    // while snapping is on.
    EXPECT_NEAR(PatrolPath::SnapToGround({0, 0, 0}), 31.0f, 1e-3f);
    EXPECT_NEAR(PatrolPath::SnapToGround({20, 0, 0}), 0.0f, 1e-3f) << "beside the ceiling";
}

TEST_F(PatrolPathGroundTest, PointsReadFromSettingsAreNotSnapped)
{
    AddSlab(2.0f);
    Walker walker;
    // The floor is 8 below, well within reach, yet the height stays as listed. Loading therefore
    // gives back saved heights, whatever bodies stand there.
    Read(Listing("        \"count\" 1\n        \"point 0000\" 0 10 0\n"), walker);
    ASSERT_EQ(walker.path.GetPointCount(), 1);
    EXPECT_EQ(walker.path.GetPoint(0).y, 10.0f);
}
