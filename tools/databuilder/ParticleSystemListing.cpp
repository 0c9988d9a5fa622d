/*
 * Describes a smoke particle element and its factory by writing their fields to a Serializer. The
 * constructor configures a live ParticleSystem, and Serialize then hands that system over as one
 * value after the element's own fields. The factory writes a nested texture section with the
 * picture and mask names. Every section opened here is closed in the same method, so the nesting
 * stays balanced for the caller.
 */
#include "tools/databuilder/ParticleSystemListing.h"

#include "engine/Color.h"
#include "engine/MathConstants.h"
#include "engine/Serializer.h"
#include "render/FloatEmitter.h"
#include "render/VectorEmitter.h"

ParticleSystemListing::ParticleSystemListing(const Vector3& at) : position(at)
{
    // The system is given the address of this object's own member; factory is declared before
    // system, so it is constructed first and destroyed last.
    system.SetFactory(&factory);
    system.SetMaxParticles(40);
    system.SetEmitterSpeed(6.0f);
    system.GetPositionEmitter().SetEmitter(new BoxEmitter(VECTOR3_ZERO, Vector3(0.3f, 0.0f, 0.3f)));
    system.GetVelocityEmitter().SetEmitter(new BoxEmitter(Vector3(0.3f, 1.2f, 0.0f), Vector3(0.2f, 0.3f, 0.2f)));
    system.GetAngleEmitter().SetEmitter(new LinearEmitter(0.0f, PI));
    system.GetDeltaAngleEmitter().SetEmitter(new LinearEmitter(0.0f, 0.5f));
    system.GetSizeEmitter().SetEmitter(new LinearEmitter(0.5f, 0.1f));
    system.GetDeltaSizeEmitter().SetEmitter(new ConstantEmitter(0.6f));
    system.GetLifeTimeEmitter().SetEmitter(new LinearEmitter(4.0f, 0.5f));
    system.SetColors(Color(0.45f, 0.45f, 0.45f, 0.7f), Color(0.6f, 0.6f, 0.6f, 0.0f));
}

void ParticleSystemListing::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("GeParticleSystem", name);
    // The inner section repeats the element's name and closes before "Base Position", so just the
    // four values up to displayDistance belong to it.
    serializer->BeginSection("GameElement", name);
    serializer->Value("Enabled", &enabled);
    serializer->Value("Visible", &visible);
    serializer->Value("group", &group);
    serializer->Value("displayDistance", &displayDistance);
    serializer->EndSection();
    serializer->Value("Base Position", &position);
    serializer->Value("Base Rotation", &rotation);
    serializer->Value("quality", &quality);
    serializer->Value("particle system", &system);
    serializer->EndSection();
}

namespace
{

class TextureListing : public Object
{
public:
    const char* GetClassName() const override { return "Texture"; }
    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Texture", name);
        serializer->Value("filename", &fileName);
        serializer->Value("maskname", &maskName);
        serializer->EndSection();
    }

    String fileName = SmokeFactoryListing::PICTURE;
    String maskName = SmokeFactoryListing::MASK;
};

} // namespace

void SmokeFactoryListing::Serialize(Serializer* serializer, const char* name)
{
    // A local is enough for the description: it is filled from PICTURE and MASK by its member
    // initialisers and lives until the section is closed.
    TextureListing texture;
    serializer->BeginSection("Billboard Particle Factory", name);
    serializer->Value("texture", &texture);
    serializer->EndSection();
}
