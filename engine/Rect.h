/*
 * Plain storage for a position and a size: neither the constructors nor Set checks the values, so
 * a negative width stays negative.
 */
#pragma once

// A screen rectangle.
class Rect
{
public:
    constexpr Rect() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}

    void Set(float newX, float newY, float newWidth, float newHeight)
    {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }

    float x;
    float y;
    float width;
    float height;
};
