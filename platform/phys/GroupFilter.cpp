/*
 * Decides whether two filter values may collide: the system groups are compared first, then the
 * layer table is read. SetPair makes the table changes and bumps the revision.
 */
#include "platform/phys/GroupFilter.h"

#include "platform/phys/ErrorHandler.h"

namespace phys
{

GroupFilter::GroupFilter()
{
    for (uint32_t& row : enabledLayers)
        row = 0xFFFFFFFFu;
}

void GroupFilter::DisableCollisionsBetween(int layerA, int layerB)
{
    SetPair(layerA, layerB, false);
}

bool GroupFilter::IsLayerPairEnabled(int layerA, int layerB) const
{
    // The masks keep the index and shift within 0 to 31, so layer 33 reads as layer 1.
    return (enabledLayers[layerA & 31] >> (layerB & 31)) & 1u;
}

bool GroupFilter::IsCollisionEnabled(uint32_t filterInfoA, uint32_t filterInfoB) const
{
    int groupA = GetSystemGroup(filterInfoA);
    // Group 0 means no group, so two such values go on to the layer table.
    if (groupA != 0 && groupA == GetSystemGroup(filterInfoB))
        return false;
    return IsLayerPairEnabled(GetLayer(filterInfoA), GetLayer(filterInfoB));
}

int GroupFilter::GetNewSystemGroup()
{
    return ++nextSystemGroup;
}

uint32_t GroupFilter::CalcFilterInfo(int layer, int systemGroup)
{
    // Layer 3 in group 2 gives 0x00020003.
    return (uint32_t(systemGroup) << 16) | (uint32_t(layer) & 31u);
}

void GroupFilter::SetPair(int layerA, int layerB, bool enabled)
{
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        RaiseReport("GroupFilter", "layer outside 0 to 31 ignored", __FILE__, __LINE__);
        return;
    }
    uint32_t bitB = 1u << layerB;
    uint32_t bitA = 1u << layerA;
    // Both rows are written so that the order of the layers never matters to a lookup.
    enabledLayers[layerA] = enabled ? (enabledLayers[layerA] | bitB) : (enabledLayers[layerA] & ~bitB);
    enabledLayers[layerB] = enabled ? (enabledLayers[layerB] | bitA) : (enabledLayers[layerB] & ~bitA);
    ++revision;
}

} // namespace phys
