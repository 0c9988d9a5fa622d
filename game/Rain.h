#pragma once

#include "engine/RenderObject.h"

// Falling rain in a box around its position: 2000 short translucent streaks and a cloud sphere whose
// alpha ripples over time. Every Rain moves the same program-wide drops, so a second one makes the
// rain fall faster.
class Rain : public RenderObject
{
public:
    static constexpr int DROP_COUNT = 2000;
    static constexpr float CLOUD_RADIUS = 10.0f;

    // Position and velocity relative to the rain's position, in units per update.
    struct Drop {
        float x;
        float y;
        float z;
        float vx;
        float vy;
        float vz;
    };

    // Seeds every drop, filling the whole height of the box.
    Rain();

    const char* GetClassName() const override { return "Rain"; }
    void Render() override;
    // One step of every drop per call, whatever the frame time.
    void Update(float dt) override;

    static const Drop* GetDrops();
    // The cloud's alpha at a world point after the given time of rain.
    static int CloudAlpha(float x, float y, float z, float time);

private:
    void DrawStreaks();
    void DrawCloudSphere(float radius, bool depthTest);

    float time = 0.0f;
};
