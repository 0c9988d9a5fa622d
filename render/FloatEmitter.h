#pragma once

#include "engine/Object.h"

#include <memory>

// The source of one starting value of a particle: constant or randomised. The type number names the kind
// in settings text, where the holder below lists it.
class FloatEmitter : public Object
{
public:
    virtual float Emit() = 0;
    int GetType() const { return type; }

protected:
    explicit FloatEmitter(int type) : type(type) {}

private:
    int type;
};

class ConstantEmitter : public FloatEmitter
{
public:
    static constexpr int TYPE = 0;

    explicit ConstantEmitter(float value = 0.0f) : FloatEmitter(TYPE), value(value) {}
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "ConstantEmitter"; }
    float Emit() override { return value; }

private:
    float value;
};

// Uniform over base value ± variance.
class LinearEmitter : public FloatEmitter
{
public:
    static constexpr int TYPE = 1;

    explicit LinearEmitter(float baseValue = 0.0f, float variance = 0.0f)
        : FloatEmitter(TYPE), baseValue(baseValue), variance(variance)
    {
    }
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "LinearEmitter"; }
    float Emit() override;

private:
    float baseValue;
    float variance;
};

// A new emitter of the kind with its defaults; an unknown type is reported and gives a constant 0.
FloatEmitter* FloatEmitterFactory(int type);

// Keeps one float emitter and swaps it for another kind when the "Type" setting changes, so that the
// editor can turn, say, a constant size into a randomised one.
class GenericFloatEmitter : public Object
{
public:
    GenericFloatEmitter() : emitter(new ConstantEmitter) {}

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "GenericFloatEmitter"; }

    float Emit() { return emitter->Emit(); }
    FloatEmitter* GetEmitter() const { return emitter.get(); }
    // Takes ownership; null is ignored.
    void SetEmitter(FloatEmitter* newEmitter);

private:
    std::unique_ptr<FloatEmitter> emitter;
};
