#pragma once

#include "elements/StaticProp.h"
#include "engine/String.h"

// A static prop of one model, which it draws as a clone; only a movable one is pushed by bullets. Reading
// the settings always runs one Reset, which hands the body to the physics world.
class GenericGameElement : public StaticProp
{
public:
    // Loads the model with the texture path; an unreadable file leaves a placeholder that draws nothing.
    GenericGameElement(const char* modelFile, const char* texturePath, bool fixed);
    ~GenericGameElement() override;

    const char* GetClassName() const override { return "GenericGameElement"; }
    Clump* GetClump() const override { return clump; }
    // Reading resets first; then the GameElement state inside a section "GenericGameElement".
    void SerializeState(Serializer* serializer, const char* name) override;
    // Besides the start-pose messages, "bullet hit" on a movable prop pushes it at the hit point with the
    // damage times the direction; its hit points stay. Always 0.
    intptr_t OnMessage(int message, const void* data) override;

protected:
    // The settings of the subclasses: one section named after the class; reading resets after it.
    void SerializeStartPose(Serializer* serializer, const char* sectionName, const char* name);

private:
    Clump* modelClump = nullptr; // as loaded; never drawn
    Clump* clump = nullptr;      // the clone that is drawn and moved
};

// The texture path of the props' models: the project's items folder of the texture quality.
String PropTexturePath();
