#pragma once

#include "engine/Color.h"
#include "engine/RenderObject.h"

// Sets the kit's fog states and the current camera's fog distance when drawn. The states are not
// restored: they hold for everything drawn after the fog in the frame.
class Fog : public RenderObject
{
public:
    static constexpr int LINEAR = 0;
    static constexpr int EXPONENTIAL = 1;
    static constexpr int EXPONENTIAL2 = 2;

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "Fog"; }
    void Render() override;
    void Update(float /*dt*/) override {}

    bool enable = false;
    int type = LINEAR;
    Color color = Color(1.0f, 1.0f, 1.0f);
    float density = 0.0f;
    float distance = 0.0f;
};
