#pragma once

#include "engine/Color.h"
#include "engine/RenderObject.h"
#include "engine/Singleton.h"
#include "engine/String.h"
#include "platform/gfx/Immediate.h"

#include <cstdint>
#include <map>
#include <vector>

// Queues of debug drawing that game code fills during a frame, gated by named groups that the settings
// switch on and off. Its Render only empties the queues: nothing queued is drawn. Colours are packed
// ARGB, alpha in the top byte.
class DebugDisplay : public Singleton<DebugDisplay>, public RenderObject
{
public:
    struct Text {
        Vector3 position;
        String text;
        Color colour;
    };

    const char* GetClassName() const override { return "DebugDisplay"; }
    // One bool per known group, in name order.
    void Serialize(Serializer* serializer, const char* name) override;

    // Null opens the gate and answers true; a known group sets the gate to its switch and answers it; an
    // unknown one is entered switched off and answers false, leaving the gate as it was.
    bool SetGroup(const char* name);

    // These queue only while the gate is open; it is closed until a group is chosen.
    void DrawLine(const Vector3& from, const Vector3& to, uint32_t colour);
    void DrawTriangle(const Vector3& a, const Vector3& b, const Vector3& c, uint32_t colour);
    // A solid axis-aligned box of 12 triangles, its faces shaded from 0.6 up.
    void DrawBox(const Vector3& minCorner, const Vector3& maxCorner, uint32_t colour);
    // A filled disc of 40 triangles in the local x-z plane.
    void DrawCircle(const Vector3& centre, float radius, uint32_t colour, const Quaternion& orientation);
    void DrawText(const Vector3& textPosition, const char* text, uint32_t colour);

    // Empties the queues and releases their storage.
    void Render() override;
    void Update(float /*dt*/) override {}

    const std::vector<gfx::Vertex3D>& GetLineVertices() const { return lineVertices; }
    const std::vector<gfx::Vertex3D>& GetTriangleVertices() const { return triangleVertices; }
    const std::vector<Text>& GetTexts() const { return texts; }

private:
    void Queue(std::vector<gfx::Vertex3D>& queue, const Vector3& point, uint32_t colour);

    std::vector<gfx::Vertex3D> lineVertices;
    std::vector<gfx::Vertex3D> triangleVertices;
    std::vector<Text> texts;
    bool gate = false;
    std::map<String, bool> groups;
};
