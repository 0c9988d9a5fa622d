/*
 * Builds the pieces of a level, switches between its views and draws the passes that need special
 * render states. Lights are handed to the World, while clumps, fogs, flares and lists go into the
 * caller's list of owned objects. The view functions share the game's activeCamera, which
 * SwitchView advances and PlaceCamera reads to choose who moves the camera. The drawing helpers
 * change global render or light state around their draw calls and set it again afterwards, so the
 * order of their steps matters.
 */
#include "game/LevelParts.h"

#include "engine/Cast.h"
#include "engine/GameElement.h"
#include "engine/Globals.h"
#include "engine/InputController.h"
#include "engine/MathConstants.h"
#include "game/ExplosionManager.h"
#include "game/GameWW2.h"
#include "game/PlayerControl.h"
#include "game/ProjectileManager.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "platform/gfx/RenderState.h"
#include "platform/phys/GroupFilter.h"
#include "platform/phys/Shape.h"
#include "render/Camera.h"
#include "render/CameraControl.h"
#include "render/Clump.h"
#include "render/Fog.h"
#include "render/Frame.h"
#include "render/Lensflares.h"
#include "render/Light.h"
#include "render/PrimaryCamera.h"
#include "render/RenderEngine.h"
#include "render/RenderObjectsList.h"
#include "render/RenderWare.h"
#include "render/World.h"

namespace LevelParts
{
namespace
{

constexpr float LIGHT_INTENSITY = 0.5f;
constexpr int LIGHT_FLAGS = Light::DYNAMIC_LIGHTING | Light::LIGHT_WORLD | Light::LIGHT_ATOMICS;
constexpr float LEVEL_FRICTION = 1.0f;

} // namespace

float Radians(float degrees)
{
    return degrees * LEVEL_PI / 180.0f;
}

String LevelFile(const char* name)
{
    // Joined without a separator, so levelPath has to end in one: the sky dome's name, for
    // instance, starts with its folder.
    return levelPath + name;
}

String LevelTextures()
{
    return levelPath + texturePath;
}

RigidBody* CreateStaticBody(phys::Shape* shape, int layer, bool levelCollision)
{
    if (!shape)
        return nullptr;
    RigidBody* body = RigidBodyFactory::CreateFromShape(shape, 0.0f);
    // The caller's reference is given up here, after the body has been built from the shape and
    // even if that failed. The caller must not release the shape again.
    shape->RemoveReference();
    if (!body)
        return nullptr;
    body->SetFriction(LEVEL_FRICTION);
    // Layer 0 means no layer of its own: the body keeps the filter info it was created with.
    if (layer != 0)
        body->GetEntity()->SetFilterInfo(phys::GroupFilter::CalcFilterInfo(layer, 0));
    if (levelCollision)
        body->SetProperty(PROPERTY_LEVEL_COLLISION, 1);
    return body;
}

RigidBody* CreateMeshBody(const std::vector<Vector3>& vertices, const std::vector<TriangleIndices>& triangles,
                          Vector3*& vertexArray, TriangleIndices*& indexArray, const char* cacheName, int layer,
                          bool levelCollision)
{
    if (vertices.empty() || triangles.empty())
        return nullptr;
    // A null shape needs no test here, since CreateStaticBody turns it into a null body.
    return CreateStaticBody(RigidBodyFactory::CreateMeshShape(vertices, triangles, vertexArray, indexArray, cacheName),
                            layer, levelCollision);
}

AmbientLight* CreateAmbientLight(World* world, const char* name)
{
    AmbientLight* light = new AmbientLight;
    light->Create();
    light->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f), LIGHT_INTENSITY);
    light->SetFlags(LIGHT_FLAGS);
    world->AddLight(light);
    Cast::Instance()->Add(light, name, false);
    return light;
}

DirectionalLight* CreateSun(World* world, const char* name)
{
    DirectionalLight* sun = new DirectionalLight;
    sun->Create();
    sun->SetFlags(LIGHT_FLAGS);
    Frame sunFrame(sun->GetFrame());
    // The tilt about x comes first and the turn about y second, which keeps the light's z axis 55
    // degrees off the horizontal. In the other order the slope would come out at about 35 degrees.
    sunFrame.Rotate(VECTOR3_X, Radians(55.0f), gfx::Combine::Postcat);
    sunFrame.Rotate(VECTOR3_Y, Radians(45.0f), gfx::Combine::Postcat);
    world->AddLight(sun);
    Cast::Instance()->Add(sun, name, false);
    return sun;
}

Clump* LoadLevelClump(std::vector<Object*>& owned, const char* name)
{
    Clump* clump = new Clump;
    clump->LoadClump(LevelFile(name).c_str(), LevelTextures().c_str());
    owned.push_back(clump);
    return clump;
}

Lensflares* CreateLensflares(std::vector<Object*>& owned)
{
    Lensflares* lensflares = new Lensflares;
    owned.push_back(lensflares);
    Cast::Instance()->Add(lensflares, "Lensflares", false);
    return lensflares;
}

RenderObjectsList* CreateSkyDome(std::vector<Object*>& owned)
{
    // Dome, list and fog each get their own entry in owned, in that order. The sky list refers to
    // the other two, so the three have to live equally long.
    Clump* dome = LoadLevelClump(owned, "objects\\skydome.dff");
    RenderObjectsList* sky = new RenderObjectsList;
    owned.push_back(sky);
    sky->Add(CreateFog(owned, "Skydome fog"));
    sky->Add(dome);
    return sky;
}

Fog* CreateFog(std::vector<Object*>& owned, const char* name)
{
    Fog* fog = new Fog;
    owned.push_back(fog);
    Cast::Instance()->Add(fog, name, false);
    return fog;
}

void DeactivateView(GameWW2* game, PlayerControl* control, int view)
{
    std::vector<CameraControl*>& controls = game->GetCameraControls();
    // A null control is skipped, and so is a view past the last camera control. With two camera
    // controls the views are 0, 1 and 2.
    if (view == 0) {
        if (control)
            control->Deactivate();
    } else if (view <= int(controls.size())) {
        controls[view - 1]->Deactivate();
    }
}

void ActivateView(GameWW2* game, PlayerControl* control, int view)
{
    std::vector<CameraControl*>& controls = game->GetCameraControls();
    if (view == 0) {
        if (control)
            control->Activate();
    } else if (view <= int(controls.size())) {
        controls[view - 1]->Activate();
    }
}

void ReleaseView(GameWW2* game, PlayerControl* control)
{
    if (!game->IsPaused())
        DeactivateView(game, control, game->activeCamera);
}

void SwitchView(GameWW2* game, PlayerControl* control)
{
    // There is no memory of the last call: each call with a nonzero value moves on by one view.
    if (InputController::Instance()->GetValue("change camera") == 0.0f)
        return;
    DeactivateView(game, control, game->activeCamera);
    game->activeCamera++;
    // The player control counts as one view more than the list holds, so two camera controls give
    // 0, 1, 2 and then 0 again.
    if (game->activeCamera >= int(game->GetCameraControls().size()) + 1)
        game->activeCamera = 0;
    ActivateView(game, control, game->activeCamera);
}

// False covers two cases: there was no camera to place, or a camera control placed it. Unlike the
// activation functions it does not test the control, which must not be null while view 0 is
// active.
bool PlaceCamera(GameWW2* game, PlayerControl* control, float dt)
{
    Camera* camera = RenderWare::Instance()->GetCamera();
    if (!camera || !camera->GetFrame())
        return false;
    Frame cameraFrame(camera->GetFrame());
    std::vector<CameraControl*>& controls = game->GetCameraControls();
    if (game->activeCamera == 0) {
        control->ApplyCamera(cameraFrame);
        return true;
    }
    if (game->activeCamera <= int(controls.size())) {
        CameraControl* view = controls[game->activeCamera - 1];
        // Camera controls are updated here and just for the active view, so the others stand still
        // meanwhile.
        view->Update(dt);
        view->Apply(cameraFrame);
    }
    return false;
}

void DrawSky(World* world, AmbientLight* skyLight, RenderObject* sky)
{
    std::vector<bool> lightStates;
    // The states are saved before all lights go off, since the sky's own light is among the
    // changes to undo. UpdateLights follows both the switch and the restore, so that each takes
    // effect for the drawing after it.
    world->GetLightStates(lightStates);
    world->DisableLights();
    skyLight->SetEnabled(true);
    world->UpdateLights();

    // Without depth writes the dome leaves nothing in the depth buffer, so whatever is drawn later
    // covers it, however near the dome is. Both states are set to true afterwards, not to what
    // they were before.
    gfx::SetRenderState(gfx::RenderState::ZWrite, false);
    gfx::SetRenderState(gfx::RenderState::ZTest, false);
    sky->Render();
    gfx::SetRenderState(gfx::RenderState::ZWrite, true);
    gfx::SetRenderState(gfx::RenderState::ZTest, true);

    world->SetLightStates(lightStates);
    world->UpdateLights();
}

void DrawTrees(RenderObject* trees, int alphaReference)
{
    // With a reference of 128, a pixel of alpha 128 is drawn and one of 127 is dropped, without
    // sorting the trees. The compare function goes back to Always, which makes the reference left
    // behind harmless.
    gfx::SetRenderState(gfx::RenderState::AlphaFunction, gfx::StateValue(gfx::Compare::GreaterEqual));
    gfx::SetRenderState(gfx::RenderState::AlphaReference, alphaReference);
    trees->Render();
    gfx::SetRenderState(gfx::RenderState::AlphaFunction, gfx::StateValue(gfx::Compare::Always));
}

void DrawBesideWorld(GameWW2* game)
{
    RenderEngine* engine = game->GetRenderEngine();
    // The managers are given the engine first; its own Render has to come after them to include
    // what they add.
    ProjectileManager::Instance()->Render(*engine);
    ExplosionManager::Instance()->Render(engine);
    engine->Render();
    for (GameElement* element : game->GetSideList())
        element->Render();
}

void ClearDepth()
{
    Camera* camera = RenderWare::Instance()->GetCamera();
    // The clear is done between two updates of the current camera, so this must be called while an
    // update is open, and leaves one open for the drawing that follows.
    camera->EndUpdate();
    RenderWare::Instance()->GetPrimaryCamera()->Clear(Color(0.0f, 0.0f, 0.0f, 1.0f), 2);
    camera->BeginUpdate();
}

} // namespace LevelParts
