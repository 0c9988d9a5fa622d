/*
 * Every setter ends in the three-float Set, SetAlpha or both, so the flag rises exactly when alpha
 * is given, and no setter lowers it.
 */
#include "engine/Color.h"

Color::Color(const ColorBytes& bytes) : Color()
{
    SetBytes(bytes.red, bytes.green, bytes.blue, bytes.alpha);
}

Color Color::FromBytes(int r, int g, int b)
{
    Color color;
    color.SetFromBytes(r, g, b);
    return color;
}

void Color::Set(float newR, float newG, float newB, float newA)
{
    Set(newR, newG, newB);
    SetAlpha(newA);
}

void Color::Set(float newR, float newG, float newB)
{
    r = newR;
    g = newG;
    b = newB;
}

void Color::SetBytes(int newR, int newG, int newB, int newA)
{
    SetFromBytes(newR, newG, newB);
    SetAlpha(newA / 255.0f);
}

void Color::SetFromBytes(int newR, int newG, int newB)
{
    // 255 gives 1.0; nothing is clamped, so 510 gives 2.0.
    Set(newR / 255.0f, newG / 255.0f, newB / 255.0f);
}

void Color::SetAlpha(float newA)
{
    a = newA;
    alphaUsed = true;
}
