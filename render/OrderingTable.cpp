#include "render/OrderingTable.h"

#include "render/RenderObjectsList.h"

#include <algorithm>

OrderingTable::OrderingTable(int count, float minimum, float maximum)
    : bucketCount(std::max(count, 1)), minimumDistance(minimum), maximumDistance(maximum)
{
    for (int i = 0; i < bucketCount; ++i) {
        buckets.push_back(new RenderObjectsList());
    }
    firstUsed = bucketCount;
}

OrderingTable::~OrderingTable()
{
    for (RenderObjectsList* bucket : buckets) {
        delete bucket;
    }
}

int OrderingTable::GetBucketIndex(float distance) const
{
    float range = maximumDistance - minimumDistance;
    // A table with no range puts everything into the first bucket; a distance that is not a number too.
    float scaled = range > 0.0f ? (distance - minimumDistance) * float(bucketCount) / range : 0.0f;
    if (!(scaled >= 0.0f)) {
        return 0;
    }
    return scaled >= float(bucketCount) ? bucketCount - 1 : int(scaled);
}

void OrderingTable::Insert(RenderObject* object, float distance)
{
    int index = GetBucketIndex(distance);
    buckets[index]->Append(object);
    firstUsed = std::min(firstUsed, index);
    lastUsed = std::max(lastUsed, index);
}

// Only the buckets between the nearest and the farthest one filled hold anything.
void OrderingTable::Clear()
{
    for (int index = firstUsed; index <= lastUsed; ++index) {
        buckets[index]->RemoveAll();
    }
    firstUsed = bucketCount;
    lastUsed = -1;
}

void OrderingTable::Render()
{
    for (int index = lastUsed; index >= firstUsed; --index) {
        buckets[index]->Render();
    }
}

void OrderingTable::Update(float dt)
{
    for (RenderObjectsList* bucket : buckets) {
        bucket->Update(dt);
    }
}
