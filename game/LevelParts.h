#pragma once

#include "engine/String.h"
#include "engine/TriangleIndices.h"
#include "engine/Vector3.h"

#include <vector>

class AmbientLight;
class Clump;
class Fog;
class Lensflares;
class Object;
class RenderObjectsList;
class DirectionalLight;
class GameWW2;
class PlayerControl;
class RenderObject;
class RigidBody;
class World;

namespace phys
{
class Shape;
}

// The building blocks the level classes share.
namespace LevelParts
{

// The levels' own rounding of pi, for their angles in degrees.
constexpr float LEVEL_PI = 3.1415925f;

float Radians(float degrees);
// A file of the level folder, and the texture folder of the detail quality there.
String LevelFile(const char* name);
String LevelTextures();

// A fixed body at the origin on the mesh, not yet in the physics world; null without a shape. Player
// walls go on a layer of their own and carry the level-collision property, so that rays pass them.
RigidBody* CreateStaticBody(phys::Shape* shape, int layer, bool levelCollision);
// The same body built over copies of the triangles, which go to the arrays; null without triangles.
RigidBody* CreateMeshBody(const std::vector<Vector3>& vertices, const std::vector<TriangleIndices>& triangles,
                          Vector3*& vertexArray, TriangleIndices*& indexArray, const char* cacheName, int layer,
                          bool levelCollision);

// White at half intensity, lighting the world and its atomics, named in the Cast.
AmbientLight* CreateAmbientLight(World* world, const char* name);
// Turned 55 degrees about x, then 45 about y.
DirectionalLight* CreateSun(World* world, const char* name);

// Objects the play state owns in its list of level objects; the named ones are entered in the Cast.
Clump* LoadLevelClump(std::vector<Object*>& owned, const char* name);
Lensflares* CreateLensflares(std::vector<Object*>& owned);
// The sky list: its fog "Skydome fog", then the dome "objects\skydome.dff".
RenderObjectsList* CreateSkyDome(std::vector<Object*>& owned);
Fog* CreateFog(std::vector<Object*>& owned, const char* name);

// Views: 0 the player control, k > 0 the play state's camera control k - 1.
void DeactivateView(GameWW2* game, PlayerControl* control, int view);
void ActivateView(GameWW2* game, PlayerControl* control, int view);
// The active view deactivated as its level unloads, unless the pause menu already took it.
void ReleaseView(GameWW2* game, PlayerControl* control);
// On "change camera": the next view, deactivating the old one first.
void SwitchView(GameWW2* game, PlayerControl* control);
// The current view places the current camera; true when it is the player control's.
bool PlaceCamera(GameWW2* game, PlayerControl* control, float dt);

// The sky dome behind everything, lit only by its own light.
void DrawSky(World* world, AmbientLight* skyLight, RenderObject* sky);
// The trees through the alpha test with the reference given.
void DrawTrees(RenderObject* trees, int alphaReference);
// Projectiles and explosions through the play state's render engine, then the elements beside the world.
void DrawBesideWorld(GameWW2* game);
// Everything after this is drawn over the scene.
void ClearDepth();

} // namespace LevelParts
