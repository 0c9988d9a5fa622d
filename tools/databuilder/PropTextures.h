#pragma once

#include <vector>

class GameDirectory;
struct Paint;

// The textures of the props in "items\textures<quality>\"; the static props' own are shared by others.
namespace PropTextures
{

constexpr const char* STEEL = "stahl.bmp";
constexpr const char* TIMBER = "balken.bmp";
constexpr const char* PLANKS = "bretter.bmp";

struct Painted {
    const char* name;
    Paint (*texel)(float u, float v);
};

// Each texture in both quality folders, at the size given for each quality (high first).
bool Write(GameDirectory& directory, const std::vector<Painted>& textures, const int sizes[2]);

} // namespace PropTextures
