/*
 * Checks the matrix arithmetic and the frame tree that builds world matrices from it. The matrix
 * tests pin down the direction of turns, the order in which Combine joins transforms, and the
 * inverse. The frame test then moves a child between parents and deletes one of them, asking for
 * the world matrix after each step.
 */
#include "platform/gfx/Frame.h"

#include <gtest/gtest.h>

namespace
{

using gfx::Combine;
using gfx::Frame;
using gfx::Matrix;
using gfx::Vector;

void ExpectVector(const Vector& actual, const Vector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(GfxMatrixTest, RotationsAreRightHandedInDegrees)
{
    Matrix m = Matrix::Rotation({0.0f, 1.0f, 0.0f}, 90.0f);
    ExpectVector(m.at, {1.0f, 0.0f, 0.0f});
    ExpectVector(m.right, {0.0f, 0.0f, -1.0f});
    ExpectVector(Matrix::Rotation({1.0f, 0.0f, 0.0f}, 90.0f).TransformPoint({0.0f, 1.0f, 0.0f}), {0.0f, 0.0f, 1.0f});
}

TEST(GfxMatrixTest, CombineModesOrderTheTransforms)
{
    // Post: turn first, then move. Pre: the new transform comes first.
    Matrix post = Matrix::Rotation({0.0f, 0.0f, 1.0f}, 90.0f);
    post.Translate({5.0f, 0.0f, 0.0f}, Combine::Postcat);
    // The point is turned to (0, 1, 0) and then moved by 5.
    ExpectVector(post.TransformPoint({1.0f, 0.0f, 0.0f}), {5.0f, 1.0f, 0.0f});
    Matrix pre = Matrix::Rotation({0.0f, 0.0f, 1.0f}, 90.0f);
    pre.Translate({5.0f, 0.0f, 0.0f}, Combine::Precat);
    // The move comes first here: (6, 0, 0) is then turned to (0, 6, 0).
    ExpectVector(pre.TransformPoint({1.0f, 0.0f, 0.0f}), {0.0f, 6.0f, 0.0f});
    Matrix replaced = post;
    // A turn by zero degrees is the identity, so any position left over would show that Replace
    // had kept the old matrix.
    replaced.Rotate({1.0f, 0.0f, 0.0f}, 0.0f, Combine::Replace);
    ExpectVector(replaced.pos, {0.0f, 0.0f, 0.0f});
    Vector in[2] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    Vector out[2];
    post.TransformPoints(out, in, 2);
    ExpectVector(out[1], {5.0f, 0.0f, 0.0f});
}

TEST(GfxMatrixTest, InverseUndoesTheTransform)
{
    Matrix m = Matrix::Rotation({1.0f, 2.0f, 3.0f}, 37.0f);
    m.Translate({4.0f, -2.0f, 7.0f}, Combine::Postcat);
    Vector p = {0.3f, -1.5f, 2.0f};
    ExpectVector(m.Inverse().TransformPoint(m.TransformPoint(p)), p);
}

TEST(GfxFrameTest, WorldMatricesFollowTheParents)
{
    Frame* root = new Frame();
    Frame* child = new Frame();
    Frame* second = new Frame();
    root->AddChild(child);
    root->AddChild(second);
    root->Translate({10.0f, 0.0f, 0.0f}, Combine::Replace);
    child->Rotate({0.0f, 1.0f, 0.0f}, 90.0f, Combine::Replace);
    child->Translate({0.0f, 0.0f, 1.0f}, Combine::Postcat);
    // Postcat leaves the child's move unturned at (0, 0, 1), and the root adds its 10.
    ExpectVector(child->GetWorld().pos, {10.0f, 0.0f, 1.0f});
    ExpectVector(child->GetWorld().at, {1.0f, 0.0f, 0.0f});
    ASSERT_EQ(root->GetChildren().size(), 2u);
    EXPECT_EQ(root->GetChildren()[0], child);
    EXPECT_EQ(child->GetParent(), root);

    // Adding a child that already has a parent takes it from the old one. Its world position
    // stays, as second has no transform of its own.
    second->AddChild(child);
    EXPECT_EQ(root->GetChildren().size(), 1u);
    ExpectVector(child->GetWorld().pos, {10.0f, 0.0f, 1.0f});
    // Deleting a parent detaches its children without deleting them, so child falls back to its
    // local matrix.
    delete second;
    EXPECT_EQ(child->GetParent(), nullptr);
    ExpectVector(child->GetWorld().pos, {0.0f, 0.0f, 1.0f});
    root->AddChild(child);
    // This would close a loop, so the call must leave the tree as it was.
    child->AddChild(root);
    EXPECT_EQ(root->GetParent(), nullptr);
    Frame::DestroyHierarchy(root);
}

} // namespace
