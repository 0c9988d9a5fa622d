/*
 * Holds one kit world at a time beside the lists of children and lights, which stay as they are
 * when LoadWorld, CreateWorld or DestroyWorld replaces or drops the world. Each Update brings the
 * kit world's lights in line with their flags before the children run, so lights added while there
 * was no world reach it then. The methods that need the kit world check for null first, as there
 * may be none.
 */
#include "render/World.h"

#include "engine/Debug.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/FileFunctions.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Light.h"
#include "platform/gfx/Stream.h"
#include "platform/gfx/World.h"
#include "render/Light.h"

#include <algorithm>
#include <memory>

namespace
{

// Opens a read stream without the kit's own complaint about a missing file: the caller logs its own.
gfx::Stream* OpenStream(const char* fileName)
{
    return gfx::GetFileFunctions()->exists(fileName) ? gfx::Stream::OpenRead(fileName) : nullptr;
}

} // namespace

World::~World()
{
    DestroyWorld();
}

bool World::LoadWorld(const char* fileName, const char* texturePath, bool drawn)
{
    DebugPrint("loading World: <%s> <%s>\n", fileName, texturePath);
    // The old world goes before the file is even looked for, so a failed load leaves no world
    // instead of the previous one.
    DestroyWorld();
    // Has to come before the read, during which the textures are looked up.
    gfx::Image::SetSearchPath(texturePath);
    std::unique_ptr<gfx::Stream> stream(OpenStream(fileName));
    if (!stream) {
        DebugError("RenderWare::LoadWorld: failed to load stream.\n");
        return false;
    }
    if (!stream->FindChunk(gfx::CHUNK_WORLD)) {
        DebugError("RenderWare::LoadWorld: Failed to find chunk in loaded stream.\n");
        return false;
    }
    // A pending error from before must not pass for one of this read.
    gfx::Engine::TakeError();
    world = gfx::World::Read(*stream, drawn);
    if (!world) {
        DebugError("RenderWare::LoadWorld: Failed to extract world from stream.\n");
        return false;
    }
    if (gfx::Engine::TakeError() == gfx::Engine::ERROR_TEXTURES_MISSING) {
        DebugWarning("RenderWare::LoadWorld: (Warning) failed to load all textures.\n");
        // The world stays set here, so a caller that wants to tell this case from the failures
        // above has to look at GetRwWorld.
        return false;
    }
    return true;
}

bool World::CreateWorld(const gfx::BoundingBox& boundingBox)
{
    DestroyWorld();
    world = new gfx::World(boundingBox);
    return true;
}

void World::DestroyWorld()
{
    delete world;
    world = nullptr;
}

bool World::AddRenderObject(RenderObject* object)
{
    children.push_back(object);
    return true;
}

bool World::RemoveRenderObject(RenderObject* object)
{
    auto found = std::find(children.begin(), children.end(), object);
    if (found == children.end()) {
        DebugWarning("World::RemoveRenderObject object not found\n");
        return false;
    }
    children.erase(found);
    return true;
}

bool World::AddLight(Light* light)
{
    lights.push_back(light);
    // Without a kit world or a kit light the light is only listed. One added here without the
    // dynamic lighting flag shines until the next UpdateLights takes it out.
    if (world && light->GetLight()) {
        world->AddLight(light->GetLight());
    }
    return true;
}

bool World::RemoveLight(Light* light)
{
    auto found = std::find(lights.begin(), lights.end(), light);
    if (found == lights.end()) {
        DebugWarning("World::RemoveLight light not found\n");
        return false;
    }
    gfx::Light* kitLight = light->GetLight();
    // A listed light need not be in the kit world: UpdateLights takes out those without the flag,
    // and GetWorld is null for them.
    if (world && kitLight && kitLight->GetWorld()) {
        world->RemoveLight(kitLight);
    }
    lights.erase(found);
    return true;
}

void World::DisableLights()
{
    for (Light* light : lights) {
        light->Disable();
    }
}

void World::GetLightStates(std::vector<bool>& flags)
{
    flags.clear();
    for (Light* light : lights) {
        flags.push_back(light->IsEnabled());
    }
}

void World::SetLightStates(const std::vector<bool>& flags)
{
    // States are matched to lights by position alone. With 3 flags and 5 lights the last two keep
    // their state, and a light removed since GetLightStates shifts the flags of those behind it.
    for (size_t i = 0; i < lights.size() && i < flags.size(); ++i) {
        lights[i]->SetEnabled(flags[i]);
    }
}

void World::UpdateLights()
{
    if (!world) {
        return;
    }
    for (Light* light : lights) {
        gfx::Light* kitLight = light->GetLight();
        if (!kitLight) {
            continue;
        }
        // Taking the light out first means that a flagged light is not added twice, and that one
        // whose flag was cleared since the last call drops out.
        if (kitLight->GetWorld()) {
            world->RemoveLight(kitLight);
        }
        if (light->GetFlags() & Light::DYNAMIC_LIGHTING) {
            world->AddLight(kitLight);
        }
    }
}

void World::Render()
{
    if (world) {
        world->Render();
    }
    // By index: a child may add or remove children while it runs.
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->Render();
    }
}

void World::Update(float dt)
{
    // Runs before the children, so a flag that a child changes in its Update reaches the kit world
    // with the next UpdateLights.
    UpdateLights();
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->Update(dt);
    }
}
