#pragma once

#include "platform/gfx/Immediate.h"

// Inside the kit: the shader program that applies the render states to every draw.
namespace gfx::Renderer
{

bool Create();
void Destroy();

struct Batch {
    Primitive primitive = Primitive::TriangleList;
    const void* vertices = nullptr;
    int vertexCount = 0;
    const uint16_t* indices = nullptr;
    int indexCount = 0;
    bool screenSpace = false;      // Vertex2D when true, Vertex3D otherwise
    const Matrix* model = nullptr; // 3D only: model to world, none for world space
};

// Draws into the current camera; false (and a log line) without one or with bad indices.
bool Draw(const Batch& batch);

} // namespace gfx::Renderer
