/*
 * Collects coloured vertices and texts for debugging and drops them again in Render. A caller
 * picks a group with SetGroup, and the draw calls that follow share the resulting gate until the
 * next choice. Lines, triangles and boxes end in Queue, which appends one vertex at a time, so the
 * line queue holds pairs and the triangle queue triples. Whoever wants the contents must read them
 * through the getters before Render runs.
 */
#include "render/DebugDisplay.h"

#include "engine/Serializer.h"

#include <cmath>

namespace
{

// Red, green and blue scaled by the shade; alpha kept.
uint32_t Shaded(uint32_t colour, float shade)
{
    uint32_t result = colour & 0xFF000000u;
    // The shifts 0, 8 and 16 reach blue, green and red.
    for (int shift = 0; shift <= 16; shift += 8) {
        // The product is cut to a whole number: 128 at shade 0.6 is 76.8 and becomes 76. A shade
        // above 1 could carry into the next channel; DrawBox stays below 1.
        result |= uint32_t(int(float((colour >> shift) & 0xFFu) * shade)) << shift;
    }
    return result;
}

} // namespace

void DebugDisplay::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Debug Display", name);
    for (auto& group : groups) {
        serializer->Value(group.first.c_str(), &group.second);
    }
    serializer->EndSection();
}

bool DebugDisplay::SetGroup(const char* name)
{
    if (!name) {
        gate = true;
        return true;
    }
    auto found = groups.find(name);
    if (found == groups.end()) {
        // Entering the name makes Serialize list the group, so that a setting can switch it on
        // later.
        groups[name] = false;
        return false;
    }
    gate = found->second;
    return gate;
}

void DebugDisplay::DrawLine(const Vector3& from, const Vector3& to, uint32_t colour)
{
    if (!gate) {
        return;
    }
    Queue(lineVertices, from, colour);
    Queue(lineVertices, to, colour);
}

void DebugDisplay::DrawTriangle(const Vector3& a, const Vector3& b, const Vector3& c, uint32_t colour)
{
    if (!gate) {
        return;
    }
    Queue(triangleVertices, a, colour);
    Queue(triangleVertices, b, colour);
    Queue(triangleVertices, c, colour);
}

void DebugDisplay::DrawBox(const Vector3& minCorner, const Vector3& maxCorner, uint32_t colour)
{
    if (!gate) {
        return;
    }
    const Vector3& lo = minCorner;
    const Vector3& hi = maxCorner;
    const Vector3 corners[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                                {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Two triangles per face, faces min z, min y, max x, max y, min x, max z.
    const int triangles[12][3] = {{2, 1, 0}, {3, 2, 0}, {0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5},
                                  {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}, {4, 5, 6}, {4, 6, 7}};
    for (int i = 0; i < 12; ++i) {
        int face = i / 2;
        // Face 0 gets 0.6 and face 5 gets 0.6 + 0.4 * 5 / 6, about 0.93, so that neighbouring
        // faces can be told apart.
        uint32_t shaded = Shaded(colour, 0.6f + 0.4f * float(face) / 6.0f);
        for (int corner : triangles[i]) {
            Queue(triangleVertices, corners[corner], shaded);
        }
    }
}

void DebugDisplay::DrawCircle(const Vector3& centre, float radius, uint32_t colour, const Quaternion& orientation)
{
    const int SEGMENTS = 40;
    for (int i = 0; i < SEGMENTS; ++i) {
        // One step is a twentieth of pi, 9 degrees, so 40 steps close the circle.
        float from = float(i) * 3.1415925f * 0.05f;
        float to = float(i + 1) * 3.1415925f * 0.05f;
        Vector3 p = orientation.Rotate(Vector3(radius * std::cos(from), 0.0f, radius * std::sin(from))) + centre;
        Vector3 q = orientation.Rotate(Vector3(radius * std::cos(to), 0.0f, radius * std::sin(to))) + centre;
        // DrawTriangle checks the gate, so a closed one drops the whole disc.
        DrawTriangle(centre, q, p, colour);
    }
}

void DebugDisplay::DrawText(const Vector3& textPosition, const char* text, uint32_t colour)
{
    if (!gate) {
        return;
    }
    Color floats;
    floats.SetBytes(int(colour >> 16 & 0xFFu), int(colour >> 8 & 0xFFu), int(colour & 0xFFu), int(colour >> 24));
    texts.push_back({textPosition, text ? text : "", floats});
}

void DebugDisplay::Render()
{
    // Swapping with an empty temporary frees the memory, where clear would keep the capacity.
    std::vector<gfx::Vertex3D>().swap(lineVertices);
    std::vector<gfx::Vertex3D>().swap(triangleVertices);
    std::vector<Text>().swap(texts);
}

void DebugDisplay::Queue(std::vector<gfx::Vertex3D>& queue, const Vector3& point, uint32_t colour)
{
    gfx::Vertex3D vertex;
    vertex.position = {point.x, point.y, point.z};
    vertex.colour = colour;
    queue.push_back(vertex);
}
