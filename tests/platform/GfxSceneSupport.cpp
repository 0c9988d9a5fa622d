/*
 * Builds small scenes in code: flat squares as vertices, triangles and atomics, and a two-bone
 * skinned bar with a matching animation. The bar's parts depend on each other: the bone frames,
 * the inverse bind matrices and the animation's key positions repeat the same offsets, so a change
 * to one has to be made in all three. SkinnedBar comes first, and Prepare then relies on its
 * layout, with the hierarchy on the root's first child and the skin on the first atomic.
 */
#include "tests/platform/GfxSceneSupport.h"

#include "platform/gfx/Atomic.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Skin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gfxtest
{

std::vector<gfx::Vertex3D> Square(float z, float s, uint32_t prelit, float x)
{
    std::vector<gfx::Vertex3D> vertices(4);
    const float xs[4] = {-s, s, s, -s};
    const float ys[4] = {s, s, -s, -s};
    for (int i = 0; i < 4; ++i) {
        // The corners run from (-s, s) through (s, s) and (s, -s) to (-s, -s); u grows with x, and
        // v grows downwards from the top edge.
        vertices[i].position = {x + xs[i], ys[i], z};
        vertices[i].normal = {0.0f, 0.0f, -1.0f};
        vertices[i].colour = prelit;
        vertices[i].u = i == 1 || i == 2 ? 1.0f : 0.0f;
        vertices[i].v = i >= 2 ? 1.0f : 0.0f;
    }
    return vertices;
}

std::vector<gfx::GeometryTriangle> SquareTriangles(uint16_t first)
{
    // Both triangles share the diagonal from corner 0 to corner 2 and use material 0. Pass as
    // first the number of vertices already in the list; first + 3 must fit in 16 bits.
    return {{{uint16_t(first), uint16_t(first + 1), uint16_t(first + 2)}, 0},
            {{uint16_t(first), uint16_t(first + 2), uint16_t(first + 3)}, 0}};
}

gfx::Material* PlainMaterial(gfx::Rgba colour)
{
    gfx::Material* material = new gfx::Material();
    material->colour = colour;
    return material;
}

void AddSquareAtomic(gfx::Clump& clump, const gfx::Vector& at, std::vector<gfx::Vertex3D> vertices, gfx::Rgba colour)
{
    gfx::Frame* part = new gfx::Frame();
    part->Translate(at, gfx::Combine::Replace);
    // The clump must already have a root frame, since the new frame is hung under it.
    clump.GetFrame()->AddChild(part);
    gfx::Geometry* geometry = new gfx::Geometry();
    geometry->vertices = std::move(vertices);
    geometry->triangles = SquareTriangles();
    geometry->AddMaterial(PlainMaterial(colour));
    geometry->Unlock();
    clump.AddAtomic(new gfx::Atomic(part, geometry));
    // The atomic keeps the geometry alive from here, so the creator's reference is given up.
    geometry->Release();
}

std::unique_ptr<gfx::Clump> SkinnedBar()
{
    auto clump = std::make_unique<gfx::Clump>();
    gfx::Frame* root = new gfx::Frame();
    gfx::Frame* bone0 = new gfx::Frame();
    gfx::Frame* bone1 = new gfx::Frame();
    clump->SetFrame(root);
    root->AddChild(bone0);
    bone0->AddChild(bone1);
    bone0->Translate({0.0f, 0.0f, 5.0f}, gfx::Combine::Replace);
    bone1->Translate({0.0f, 1.0f, 0.0f}, gfx::Combine::Replace);
    bone0->SetHierarchy(new gfx::Hierarchy(2, gfx::Hierarchy::LOCAL_SPACE));

    gfx::Geometry* geometry = new gfx::Geometry();
    gfx::Skin* skin = new gfx::Skin();
    for (int row = 0; row < 3; ++row) {
        for (float x : {-0.2f, 0.2f}) {
            gfx::Vertex3D v;
            v.position = {x, float(row), 5.0f};
            v.normal = {0.0f, 0.0f, -1.0f};
            v.colour = 0xffffffff;
            geometry->vertices.push_back(v);
            gfx::SkinWeights w;
            // Rows 0 and 1 follow bone 0 and row 2 follows bone 1, so bending stretches the upper
            // half of the bar.
            w.bones[0] = row == 2 ? 1 : 0;
            skin->vertexWeights.push_back(w);
        }
    }
    // Row r holds vertices 2r and 2r + 1, and each pair of triangles joins two neighbouring rows.
    geometry->triangles = {{{0, 1, 3}, 0}, {{0, 3, 2}, 0}, {{2, 3, 5}, 0}, {{2, 5, 4}, 0}};
    // These undo each bone's bind position: bone 1 stands at (0, 1, 5), so the vertex (0.2, 2, 5)
    // becomes (0.2, 1, 0) relative to it.
    skin->skinToBone = {gfx::Matrix::Translation({0.0f, 0.0f, -5.0f}), gfx::Matrix::Translation({0.0f, -1.0f, -5.0f})};
    geometry->SetSkin(skin);
    geometry->AddMaterial(new gfx::Material());
    geometry->Unlock();
    clump->AddAtomic(new gfx::Atomic(root, geometry));
    geometry->Release();
    return clump;
}

gfx::Hierarchy* Prepare(gfx::Clump& clump)
{
    gfx::Hierarchy* hierarchy = clump.GetFrame()->GetChildren()[0]->GetHierarchy();
    EXPECT_TRUE(hierarchy->Attach());
    gfx::Atomic* atomic = clump.GetAtomics()[0];
    atomic->SetSkinHierarchy(hierarchy);
    const gfx::Skin* skin = atomic->GetGeometry()->GetSkin();
    for (int b = 0; b < skin->GetBoneCount(); ++b) {
        // The inverse of skinToBone is the bone's bind matrix, so the two cancel out and the
        // vertices stay where they were modelled.
        hierarchy->GetMatrix(b) = skin->skinToBone[b].Inverse();
    }
    return hierarchy;
}

gfx::Animation Bend()
{
    gfx::Animation bend;
    bend.duration = 1.0f;
    // A quarter turn about z has the quaternion parts sin 45° and cos 45°, both equal to the
    // square root of 0.5.
    float s = std::sqrt(0.5f);
    bend.nodes = {{{0.0f, {{}, {0.0f, 0.0f, 5.0f}}}, {1.0f, {{}, {0.0f, 0.0f, 5.0f}}}},
                  {{0.0f, {{}, {0.0f, 1.0f, 0.0f}}}, {1.0f, {{0.0f, 0.0f, s, s}, {0.0f, 1.0f, 0.0f}}}}};
    return bend;
}

} // namespace gfxtest
