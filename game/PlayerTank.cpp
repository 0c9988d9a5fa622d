/*
 * Moves and draws the tank as two parts: the hull directly, and the turret and gun through the
 * machine gun, which is built on their models. Position, rotation, update and drawing are each
 * passed to both. The tracks move by shifting a texture offset on the hull's material.
 */
#include "game/PlayerTank.h"

#include "engine/Globals.h"
#include "engine/Serializer.h"
#include "game/TankMachinegun.h"
#include "render/Clump.h"

namespace
{

// Each tank's Update advances this one value, so two tanks updated in a frame scroll it twice as
// far.
float trackScroll = 0.0f;

std::unique_ptr<Clump> LoadModel(const String& folder, const char* name)
{
    auto model = std::make_unique<Clump>();
    model->LoadClump((folder + name).c_str(), (folder + texturePath).c_str());
    return model;
}

} // namespace

// Members are initialised in declaration order, so the turret and gun exist before the machine gun
// takes their raw pointers, and it is destroyed before them.
PlayerTank::PlayerTank(const char* folder)
    : hull(LoadModel(folder, "Tank\\T38.dff")), turret(LoadModel(folder, "Tank\\T38_turm.dff")),
      gun(LoadModel(folder, "Tank\\T38_machinegun.dff")),
      machinegun(std::make_unique<TankMachinegun>(turret.get(), gun.get()))
{
    tracks.Attach(hull.get());
}

PlayerTank::~PlayerTank() = default;

float PlayerTank::GetTrackScroll()
{
    return trackScroll;
}

void PlayerTank::Serialize(Serializer* serializer, const char* name)
{
    // A newly read offset moves nothing until the next SetPosition.
    serializer->BeginSection("Player Tank", name);
    serializer->Value("Offset", &offset);
    serializer->Value("Machinegun", machinegun.get());
    serializer->EndSection();
}

void PlayerTank::SetPosition(const Vector3& newPosition)
{
    // The stored position stays without the offset, which is added along world axes and does not
    // turn with the tank.
    position = newPosition;
    hull->SetPosition(newPosition + offset);
    machinegun->SetPosition(newPosition + offset);
}

void PlayerTank::SetRotation(const Quaternion& newRotation)
{
    rotation = newRotation;
    hull->SetRotation(newRotation);
    machinegun->SetRotation(newRotation);
}

void PlayerTank::Render()
{
    hull->Render();
    machinegun->Render();
}

void PlayerTank::Update(float dt)
{
    hull->Update(dt);
    // Copied before the machine gun's update, so that update works with the current heading.
    machinegun->turretAngle = turretAngle;
    machinegun->Update(dt);
    trackScroll -= dt;
    // From -0.95, a step of 0.1 gives -1.05, which wraps to -0.05; the loop also handles steps
    // longer than a second.
    while (trackScroll < -1.0f)
        trackScroll += 1.0f;
    tracks.SetOffset(trackScroll);
}
