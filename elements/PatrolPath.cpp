/*
 * Keeps a list of points beside a table of cumulative lengths and finds where a travelled distance
 * lies on the line between them. The methods here that change points end in RecomputeLengths,
 * because PositionAt and SegmentAt search the table through FindSegment. A caller that changes a
 * point through the reference from GetPoint has to call RecomputeLengths itself. New points pass
 * through Placed, which may cast a ray to find the ground; stored points do not.
 */
#include "elements/PatrolPath.h"

#include "engine/Debug.h"
#include "engine/Serializer.h"
#include "physics/Raycaster.h"

#include <cstdio>

namespace
{

constexpr float SNAP_RANGE = 100.0f;

} // namespace

void PatrolPath::Serialize(Serializer* serializer, const char* /*name*/)
{
    serializer->BeginSection("patrol path", "Unknown");
    int count = GetPointCount();
    serializer->Value("count", &count);
    if (serializer->IsReading()) {
        // The count is checked before the resize, since a negative one would turn into an enormous
        // size. After a rejected count the loop below reads as many points as the path already
        // has.
        if (count < 0 || count > MAX_POINTS) {
            DebugWarning("PatrolPath: point count %d is not within 0..%d, keeping %d points\n", count, MAX_POINTS,
                         GetPointCount());
            count = GetPointCount();
        }
        points.resize(count);
    }
    for (int i = 0; i < count; ++i) {
        char key[32];
        snprintf(key, sizeof(key), "point %04d", i);
        serializer->Value(key, &points[i]);
    }
    serializer->EndSection();
    if (serializer->IsReading()) {
        RecomputeLengths();
    }
}

void PatrolPath::Clear()
{
    points.clear();
    RecomputeLengths();
}

void PatrolPath::SetPoint(int i, const Vector3& position)
{
    points[i] = Placed(position);
    RecomputeLengths();
}

void PatrolPath::AddPoint(const Vector3& position)
{
    points.push_back(Placed(position));
    RecomputeLengths();
}

void PatrolPath::InsertPoint(int i, const Vector3& position)
{
    points.insert(points.begin() + i, Placed(position));
    RecomputeLengths();
}

void PatrolPath::RemovePoint(int i)
{
    points.erase(points.begin() + i);
    RecomputeLengths();
}

void PatrolPath::PositionAt(float distance, Vector3& position, Vector3& direction) const
{
    if (points.size() < 2) {
        if (!points.empty()) {
            position = points[0];
        }
        return;
    }
    // With cumulative lengths 0, 10 and 30, a distance of 15 falls in segment 1, where t = (15 -
    // 10) / 20 = 0.25.
    int i = FindSegment(distance);
    if (i == GetPointCount() - 1) {
        --i; // past the end: on the last segment's extension
    }
    float length = lengths[i + 1] - lengths[i];
    // Two equal points in a row make a segment of no length: it is its own start.
    float t = length > 0.0f ? (distance - lengths[i]) / length : 0.0f;
    position = points[i] * (1.0f - t) + points[i + 1] * t;
    direction = points[i + 1] - points[i];
}

int PatrolPath::SegmentAt(float distance) const
{
    return points.size() < 2 ? 0 : FindSegment(distance);
}

float PatrolPath::SnapToGround(const Vector3& point)
{
    RaycastResult hit;
    Vector3 from(point.x, point.y + SNAP_RANGE, point.z);
    Vector3 to(point.x, point.y - SNAP_RANGE, point.z);
    return Raycaster::Instance()->CastRay(from, to, hit) ? hit.point.y : point.y;
}

void PatrolPath::RecomputeLengths()
{
    lengths.clear();
    totalLength = 0.0f;
    // The table gets one entry per point and starts with 0, so segment i runs from lengths[i] to
    // lengths[i + 1].
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            totalLength += (points[i] - points[i - 1]).Length();
        }
        lengths.push_back(totalLength);
    }
}

int PatrolPath::FindSegment(float distance) const
{
    int last = GetPointCount() - 2;
    // A negative distance already passes the first comparison and gives segment 0.
    for (int i = 0; i <= last; ++i) {
        if (distance <= lengths[i + 1]) {
            return i;
        }
    }
    return last + 1;
}

Vector3 PatrolPath::Placed(const Vector3& position) const
{
    if (!snapToGround) {
        return position;
    }
    return Vector3(position.x, SnapToGround(position), position.z);
}
