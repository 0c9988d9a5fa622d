#pragma once

// A point on the screen.
class Vector2
{
public:
    constexpr Vector2() : x(0.0f), y(0.0f) {}
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    float x;
    float y;
};
