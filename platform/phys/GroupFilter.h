#pragma once

#include "platform/phys/Referenced.h"

#include <cstdint>

namespace phys
{

// The group collision filter. Every collidable carries a 32-bit filter value: the collision layer in its low
// 5 bits, a system group in its upper 16 bits. Two collidables of the same non-zero system group never
// collide; otherwise the symmetric 32 x 32 layer table decides. Pairs, ray casts and sweeps all ask it.
class GroupFilter : public Referenced
{
public:
    GroupFilter(); // every layer pair enabled

    void DisableCollisionsBetween(int layerA, int layerB);
    bool IsLayerPairEnabled(int layerA, int layerB) const;
    bool IsCollisionEnabled(uint32_t filterInfoA, uint32_t filterInfoB) const;

    // Hands out system groups 1, 2, ...: the counter is incremented and its new value returned.
    int GetNewSystemGroup();

    // Bumped by every table change, so worlds know to drop cached pairs that the filter no longer allows.
    int GetRevision() const { return revision; }

    static uint32_t CalcFilterInfo(int layer, int systemGroup);
    static int GetLayer(uint32_t filterInfo) { return int(filterInfo & 31u); }
    static int GetSystemGroup(uint32_t filterInfo) { return int(filterInfo >> 16); }

private:
    void SetPair(int layerA, int layerB, bool enabled);

    uint32_t enabledLayers[32];
    int nextSystemGroup = 0;
    int revision = 0;
};

} // namespace phys
