#pragma once

#include "engine/Object.h"
#include "engine/Vector3.h"

#include <vector>

// The polyline a computer-driven element walks or drives along. A table of cumulative lengths, rebuilt
// whenever the points change, turns a distance travelled into a position and a heading without square
// roots. Points given through SetPoint, AddPoint and InsertPoint are dropped onto the ground first while
// the snap flag is set; points read from settings are taken as stored. Owners keep it by value.
class PatrolPath : public Object
{
public:
    // Lists "count" and one "point %04d" per point in the section "patrol path" "Unknown"; the name is not
    // used. A count read below 0 or above MAX_POINTS is reported and the points stay as they were.
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "PatrolPath"; }

    void Clear();
    int GetPointCount() const { return int(points.size()); }
    // Indices are the caller's to keep within 0..count-1 (0..count for InsertPoint, which then appends).
    Vector3& GetPoint(int i) { return points[i]; }
    void SetPoint(int i, const Vector3& position);
    void AddPoint(const Vector3& position);
    void InsertPoint(int i, const Vector3& position);
    void RemovePoint(int i);

    // The point the distance along the path leads to, and the vector of the segment it lies on (not
    // normalised). A distance equal to a cumulative length ends the earlier segment; distances before the
    // start or past the end lie on the extension of the first or last segment. With one point the position
    // is that point and the direction is left alone; with none both are left alone.
    void PositionAt(float distance, Vector3& position, Vector3& direction) const;
    // The segment holding the distance: 0 with fewer than two points, count - 1 past the end.
    int SegmentAt(float distance) const;
    // The highest surface within 100 units above or below the point, or the point's own height when the
    // ray down through that range hits nothing.
    static float SnapToGround(const Vector3& point);
    void RecomputeLengths();

    // From the first point to point i along the path.
    float GetCumulativeLength(int i) const { return lengths[i]; }
    float GetTotalLength() const { return totalLength; }
    bool GetSnapToGround() const { return snapToGround; }
    void SetSnapToGround(bool snap) { snapToGround = snap; }

    static constexpr int MAX_POINTS = 10000;

private:
    // The search shared by PositionAt and SegmentAt; count - 1 past the end.
    int FindSegment(float distance) const;
    Vector3 Placed(const Vector3& position) const;

    std::vector<Vector3> points;
    std::vector<float> lengths;
    float totalLength = 0.0f;
    bool snapToGround = true;
};
