/*
 * Supplies starting vectors from a point, a box or a half sphere, and lets settings choose between
 * them. GenericVectorEmitter owns the current emitter and forwards Emit to it; when its Serialize
 * sees another type number, it has the factory build the replacement before that emitter's own
 * values are serialized.
 */
#include "render/VectorEmitter.h"

#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Serializer.h"

#include <cmath>

namespace
{

// The sphere's angles are drawn with this rounding of pi.
constexpr float SPHERE_PI = 3.1415925f;

} // namespace

void PointEmitter::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Point Emitter", name);
    serializer->Value("Position", &position);
    serializer->EndSection();
}

void BoxEmitter::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Box Emitter", name);
    serializer->Value("Position", &position);
    serializer->Value("Size", &size);
    serializer->EndSection();
}

Vector3 BoxEmitter::Emit()
{
    // One draw per axis, x first.
    float x = position.x + RandomSigned() * size.x;
    float y = position.y + RandomSigned() * size.y;
    float z = position.z + RandomSigned() * size.z;
    // The draws are made in separate statements because C++ does not fix the order in which
    // constructor arguments are evaluated.
    return Vector3(x, y, z);
}

void SphereEmitter::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Sphere Emitter", name);
    serializer->Value("Position", &position);
    serializer->Value("radius", &radius);
    serializer->EndSection();
}

Vector3 SphereEmitter::Emit()
{
    float azimuth = RandomFloat() * SPHERE_PI * 2.0f;
    // Half a turn of elevation keeps the sine, and so z, from going negative. A draw of 0.5 gives
    // about pi / 2 and a direction near (0, 0, 1). Elevation is drawn evenly by angle, not by
    // area, so points crowd towards the top.
    float elevation = RandomFloat() * SPHERE_PI;
    Vector3 direction(std::cos(elevation) * std::sin(azimuth), std::cos(elevation) * std::cos(azimuth),
                      std::sin(elevation));
    return position + radius * direction;
}

VectorEmitter* VectorEmitterFactory(int type)
{
    switch (type) {
    case PointEmitter::TYPE:
        return new PointEmitter;
    case BoxEmitter::TYPE:
        return new BoxEmitter;
    case SphereEmitter::TYPE:
        return new SphereEmitter;
    default:
        DebugError("VectorEmitterFactory: illegale type (%d)\n", type);
        return new PointEmitter;
    }
}

void GenericVectorEmitter::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Emitter", name);
    // The entries stand in the order of the TYPE numbers 0, 1 and 2.
    serializer->Hint("combobox [Point][Box][Sphere]", "");
    int type = emitter->GetType();
    serializer->Value("Type", &type);
    if (type != emitter->GetType()) {
        // Reading 2 over a box discards the box with its values and puts in a sphere of radius 0
        // at the origin, which the nested Value call below then serializes.
        SetEmitter(VectorEmitterFactory(type));
        serializer->Hint("changed", "");
    }
    serializer->Hint("notitle", "");
    serializer->Value("", emitter.get());
    serializer->EndSection();
}

void GenericVectorEmitter::SetEmitter(VectorEmitter* newEmitter)
{
    // Ignoring null keeps the emitter always present, which Emit and Serialize rely on when they
    // dereference it unchecked.
    if (newEmitter)
        emitter.reset(newEmitter);
}
