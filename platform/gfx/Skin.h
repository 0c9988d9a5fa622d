#pragma once

#include "platform/gfx/Matrix.h"

#include <cstdint>
#include <vector>

namespace gfx
{

// Up to four bones per vertex with their weights, and for each bone the matrix that takes the
// geometry's bind pose into the bone's space.
struct SkinWeights {
    uint8_t bones[4] = {0, 0, 0, 0};
    float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
};

class Skin
{
public:
    static constexpr int MAX_BONES = 75;

    std::vector<SkinWeights> vertexWeights; // one per vertex
    std::vector<Matrix> skinToBone;         // one per bone

    int GetBoneCount() const { return int(skinToBone.size()); }
};

} // namespace gfx
