// The six particle systems of level 1's sky, which the level looks up by name: the smoke trailing from
// the aircraft's engines ("airplane_smoke1", "airplane_smoke2"; the level carries them along with the
// aircraft), a bank of mist below the flight path ("Partikel_Cloud") and three bursts of flak along it
// ("Partikel_Flag", "Partikel_Flag2", "Partikel_Flag3"). The level shows them only in the sky world.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/ParticleSystemListing.h"

#include "engine/Color.h"
#include "render/FloatEmitter.h"
#include "render/VectorEmitter.h"

#include <memory>

namespace
{

constexpr int LEVEL = 1;
// The aircraft's floor where the flight starts; it flies along +z at 50 units a second.
const Vector3 CABIN{-56.0f, 4970.0f, -34.0f};
// Out in the sky, far beyond the view distance of a level on foot.
constexpr int SKY_DISTANCE = 3000;

std::shared_ptr<ParticleSystemListing> SkyParticles(const Vector3& at)
{
    auto listing = std::make_shared<ParticleSystemListing>(at);
    listing->displayDistance = SKY_DISTANCE;
    return listing;
}

// Dark smoke from an engine out on the wing; the puffs stay behind as the aircraft flies on.
std::shared_ptr<ParticleSystemListing> EngineSmoke(float side)
{
    std::shared_ptr<ParticleSystemListing> smoke = SkyParticles(CABIN);
    ParticleSystem& system = smoke->system;
    system.SetEmitterSpeed(12.0f);
    system.GetPositionEmitter().SetEmitter(new BoxEmitter(Vector3(side, 1.2f, 3.0f), Vector3(0.3f, 0.3f, 0.3f)));
    system.GetVelocityEmitter().SetEmitter(new BoxEmitter(Vector3(0.0f, 0.5f, 0.0f), Vector3(0.5f, 0.5f, 0.5f)));
    system.GetSizeEmitter().SetEmitter(new LinearEmitter(1.2f, 0.3f));
    system.GetDeltaSizeEmitter().SetEmitter(new ConstantEmitter(1.5f));
    system.GetLifeTimeEmitter().SetEmitter(new LinearEmitter(3.0f, 0.5f));
    system.SetColors(Color(0.2f, 0.2f, 0.2f, 0.8f), Color(0.5f, 0.5f, 0.5f, 0.0f));
    return smoke;
}

// Black bursts that bloom and drift apart at the height of the flight.
std::shared_ptr<ParticleSystemListing> Flak(const Vector3& at)
{
    std::shared_ptr<ParticleSystemListing> flak = SkyParticles(at);
    ParticleSystem& system = flak->system;
    system.SetEmitterSpeed(5.0f);
    system.GetPositionEmitter().SetEmitter(new BoxEmitter(VECTOR3_ZERO, Vector3(25.0f, 10.0f, 25.0f)));
    system.GetVelocityEmitter().SetEmitter(new BoxEmitter(VECTOR3_ZERO, Vector3(0.5f, 0.5f, 0.5f)));
    system.GetSizeEmitter().SetEmitter(new LinearEmitter(2.0f, 0.5f));
    system.GetDeltaSizeEmitter().SetEmitter(new ConstantEmitter(2.5f));
    system.GetLifeTimeEmitter().SetEmitter(new LinearEmitter(3.0f, 1.0f));
    system.SetColors(Color(0.08f, 0.08f, 0.08f, 0.9f), Color(0.35f, 0.35f, 0.35f, 0.0f));
    return flak;
}

// Broad pale puffs lying still under the flight path.
std::shared_ptr<ParticleSystemListing> Mist(const Vector3& at)
{
    std::shared_ptr<ParticleSystemListing> mist = SkyParticles(at);
    ParticleSystem& system = mist->system;
    system.SetMaxParticles(30);
    system.SetEmitterSpeed(3.0f);
    system.GetPositionEmitter().SetEmitter(new BoxEmitter(VECTOR3_ZERO, Vector3(80.0f, 8.0f, 200.0f)));
    system.GetVelocityEmitter().SetEmitter(new BoxEmitter(VECTOR3_ZERO, Vector3(0.3f, 0.1f, 0.3f)));
    system.GetSizeEmitter().SetEmitter(new LinearEmitter(25.0f, 5.0f));
    system.GetDeltaSizeEmitter().SetEmitter(new ConstantEmitter(2.0f));
    system.GetLifeTimeEmitter().SetEmitter(new LinearEmitter(9.0f, 1.0f));
    system.SetColors(Color(0.95f, 0.95f, 0.97f, 0.45f), Color(1.0f, 1.0f, 1.0f, 0.0f));
    return mist;
}

} // namespace

void AddLevel1Particles(LevelSettings& settings)
{
    auto add = [&settings](const char* name, std::shared_ptr<Object> object) {
        settings.Add(LEVEL, String("Game Elements|") + name, std::move(object), true);
    };
    add("airplane_smoke1", EngineSmoke(6.0f));
    add("airplane_smoke2", EngineSmoke(-6.0f));
    add("Partikel_Cloud", Mist(CABIN + Vector3(0.0f, -60.0f, 400.0f)));
    add("Partikel_Flag", Flak(CABIN + Vector3(40.0f, 10.0f, 200.0f)));
    add("Partikel_Flag2", Flak(CABIN + Vector3(-50.0f, 25.0f, 450.0f)));
    add("Partikel_Flag3", Flak(CABIN + Vector3(35.0f, -15.0f, 700.0f)));
}
