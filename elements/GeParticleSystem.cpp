/*
 * Runs a billboard particle effect whose texture, factory and system the element owns and wires
 * together in its constructor. SetPosition stores the base position and goes through Follow to the
 * system, while a bare Follow moves the effect and leaves the base alone. Update and Render reach
 * the system once the texture has a raster.
 */
#include "elements/GeParticleSystem.h"

#include "engine/Factories.h"
#include "engine/Serializer.h"
#include "render/BillboardParticleFactory.h"
#include "render/ParticleSystem.h"
#include "render/Texture.h"

namespace
{

FactoryRegistrar<GameElementFactory, GeParticleSystem> registrar("GeParticleSystem");

constexpr int SOURCE_ALPHA = 5;
constexpr int INVERSE_SOURCE_ALPHA = 6;

} // namespace

GeParticleSystem::GeParticleSystem()
{
    texture = new Texture();
    factory = new BillboardParticleFactory();
    factory->Init(texture, SOURCE_ALPHA, INVERSE_SOURCE_ALPHA, 1, 1);
    system = new ParticleSystem();
    system->SetFactory(factory);
}

GeParticleSystem::~GeParticleSystem()
{
    // The system goes first because its particles return to the factory, and the factory goes
    // before the texture it was given.
    delete system;
    delete factory;
    texture->Destroy();
    delete texture;
}

void GeParticleSystem::Serialize(Serializer* serializer, const char* name)
{
    // Listed from basePosition, not position, so a place reached through Follow is not listed as
    // the base.
    Vector3 listedPosition = basePosition;
    Quaternion baseRotation = rotation;
    serializer->BeginSection("GeParticleSystem", name);
    GameElement::Serialize(serializer, name);
    serializer->Value("Base Position", &listedPosition);
    serializer->Value("Base Rotation", &baseRotation);
    serializer->Hint("combobox [low][medium][high]", "");
    serializer->Value("quality", &quality);
    serializer->Hint("popup", "");
    serializer->Value("particle system", system);
    serializer->EndSection();
    // Writing stops here; otherwise saving would pull a system moved by Follow back to its base.
    if (!serializer->IsReading())
        return;
    SetPosition(listedPosition);
    SetRotation(baseRotation);
}

void GeParticleSystem::SetPosition(const Vector3& newPosition)
{
    basePosition = newPosition;
    Follow(newPosition);
}

void GeParticleSystem::Follow(const Vector3& newPosition)
{
    position = newPosition;
    system->SetPosition(newPosition);
}

void GeParticleSystem::SetRotation(const Quaternion& newRotation)
{
    rotation = newRotation;
    system->SetRotation(newRotation);
}

void GeParticleSystem::Render()
{
    if (IsInDisplayRange(1.0f) && (statusFlags & VISIBLE) && texture->GetRaster())
        system->Render();
}

// Visibility is not asked here, so a hidden effect keeps running.
void GeParticleSystem::Update(float dt)
{
    if (IsInDisplayRange(1.0f) && texture->GetRaster())
        system->Update(dt);
}

void GeParticleSystem::Reset()
{
    system->Reset();
}
