#include "render/ShaderPipelines.h"

#include "platform/gfx/Engine.h"

// The pipelines would hand objects carrying "ShaderData" user data to a renderer named by a pointer
// stored in that data. A pointer read from a model file is never called, so the pipelines are a count.
namespace
{

int pipelineReferences = 0;

} // namespace

bool CreateShaderPipelines()
{
    ++pipelineReferences;
    return true;
}

bool DestroyShaderPipelines()
{
    if (pipelineReferences > 0) {
        --pipelineReferences;
    }
    return true;
}

bool AreShaderPipelinesAlive()
{
    return pipelineReferences > 0;
}

int GetVertexShaderVersion()
{
    return int(gfx::Engine::GetDeviceCaps().vertexShaderVersion & 0xffff);
}

int GetPixelShaderVersion()
{
    return int(gfx::Engine::GetDeviceCaps().pixelShaderVersion & 0xffff);
}
