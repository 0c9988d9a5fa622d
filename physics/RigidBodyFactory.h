#pragma once

#include "engine/String.h"
#include "engine/TriangleIndices.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <vector>

class RigidBody;

namespace phys
{
class Shape;
} // namespace phys

// Builds bodies and shapes with the game's defaults. Every body is new, at its position with the identity
// rotation, owned by the caller and in no world yet; mass 0 makes a fixed body, any other mass a dynamic one
// with the solid mass properties of its shape. Every shape returned carries one reference for the caller.
// Null (with a report) for input that makes no shape: a hull of points that span no volume, a mesh whose
// indices leave its vertices.
namespace RigidBodyFactory
{

// A box of the full edge lengths.
RigidBody* CreateBox(const Vector3& position, const Vector3& size, float mass);
RigidBody* CreateSphere(const Vector3& position, float radius, float mass);
// The body takes its own reference on the shape: the caller keeps, shares and releases its own.
RigidBody* CreateFromShape(phys::Shape* shape, float mass);
// A hull around the points with a convex radius of 0.02, at the origin.
RigidBody* CreateConvex(const std::vector<Vector3>& points, float mass);
// The same, with the second contact setting 0: the car's chassis.
RigidBody* CreateVehicleConvex(const std::vector<Vector3>& points, float mass);
phys::Shape* CreateConvexShape(const std::vector<Vector3>& points);

// A static triangle mesh of radius 0.02 over copies of the vertices and triangles, which go to the out
// arrays: the caller frees them with delete[] once the shape is gone. With the setting "fastLoading" the
// query tree is read from the cache file of that name in the level folder when the file holds a tree for
// exactly this mesh; otherwise it is built and the file (re)written.
phys::Shape* CreateMeshShape(const std::vector<Vector3>& vertices, const std::vector<TriangleIndices>& triangles,
                             Vector3*& vertexArray, TriangleIndices*& indexArray, const String& cacheName);
// The same over arrays the caller owns and keeps while the shape lives (GetWorldMeshArrays and
// GetClumpMeshArrays make them); nothing is copied.
phys::Shape* CreateMeshShapeFromArrays(int vertexCount, int triangleCount, const Vector3* vertexArray,
                                       const TriangleIndices* indexArray, const String& cacheName);

} // namespace RigidBodyFactory
