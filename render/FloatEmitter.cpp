/*
 * Supplies numbers from interchangeable emitters and lets settings choose the kind.
 * GenericFloatEmitter passes Emit on to the emitter it owns; when its serialized type changes, it
 * gets a replacement from FloatEmitterFactory and then serializes that one's own values.
 */
#include "render/FloatEmitter.h"

#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/Serializer.h"

void ConstantEmitter::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Constant Emitter", name);
    serializer->Value("Value", &value);
    serializer->EndSection();
}

void LinearEmitter::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Linear Emitter", name);
    serializer->Value("Base Value", &baseValue);
    serializer->Value("Variance", &variance);
    serializer->EndSection();
}

float LinearEmitter::Emit()
{
    // A base value of 10 with a variance of 2 gives values from 8 to 12.
    return baseValue + variance * RandomSigned();
}

FloatEmitter* FloatEmitterFactory(int type)
{
    switch (type) {
    case ConstantEmitter::TYPE:
        return new ConstantEmitter;
    case LinearEmitter::TYPE:
        return new LinearEmitter;
    default:
        DebugError("FloatEmitterFactory: illegale type (%d)\n", type);
        return new ConstantEmitter;
    }
}

void GenericFloatEmitter::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Emitter", name);
    serializer->Hint("combobox [Constant][Linear]", "");
    int type = emitter->GetType();
    serializer->Value("Type", &type);
    // The swap comes before the nested emitter is serialized, so that the values below belong to
    // the new kind. The old kind's values are lost.
    if (type != emitter->GetType()) {
        SetEmitter(FloatEmitterFactory(type));
        serializer->Hint("changed", "");
    }
    serializer->Hint("notitle", "");
    serializer->Value("", emitter.get());
    serializer->EndSection();
}

void GenericFloatEmitter::SetEmitter(FloatEmitter* newEmitter)
{
    // Ignoring null keeps the holder filled, which Emit and Serialize rely on when they use the
    // emitter unchecked.
    if (newEmitter)
        emitter.reset(newEmitter);
}
