#pragma once

#include "engine/RenderObject.h"

#include <vector>

class RenderObjectsList;

// Sorts render objects into distance buckets and draws them far to near; everything nearer than the
// minimum shares the first bucket, everything at or past the maximum the last. It owns none of them.
class OrderingTable : public RenderObject
{
public:
    // A count below 1 gives one bucket.
    OrderingTable(int bucketCount, float minimumDistance, float maximumDistance);
    ~OrderingTable() override;

    void Insert(RenderObject* object, float distance);
    void Clear();
    // The last bucket first, each in insertion order.
    void Render() override;
    void Update(float dt) override;

    int GetBucketIndex(float distance) const;

private:
    std::vector<RenderObjectsList*> buckets;
    int bucketCount;
    float minimumDistance;
    float maximumDistance;
    // The range of buckets filled since the last Clear; empty while first is past last.
    int firstUsed;
    int lastUsed = -1;
};
