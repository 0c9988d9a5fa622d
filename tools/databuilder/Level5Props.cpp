// The demo level's props that the play state creates from their class lines: a roadblock 10 units ahead of
// the start (a metal crate carrying an oil barrel at eye height, a second barrel beside it, a wooden crate
// on the other side, a pallet and sandbags behind, the road's sides left free), a fire and a patch of fog off
// the road, and smoke rising from a roof. Stand-ins list the same values in the same layout as the
// elements do.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/Noise.h"
#include "tools/databuilder/ParticleSystemListing.h"
#include "tools/databuilder/PictureFiles.h"
#include "tools/databuilder/Village.h"

#include "engine/Color.h"
#include "engine/Serializer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

constexpr int LEVEL = 5;
// The player's eyes above the ground at the start.
constexpr float EYE_HEIGHT = 1.8f;
// The crates and barrels fall the last bit onto the road: placed on the ground below it, the pallet started
// with its middle below the road's faces, which pushed it down through the ground.
constexpr float DROP = 0.05f;

Vector3 OnRoad(float x, float z)
{
    gfx::Vector ground = Village::OnGround(x, z);
    return {ground.x, ground.y + Village::ROAD_LIFT, ground.z};
}

Vector3 Dropped(float x, float z)
{
    return OnRoad(x, z) + Vector3(0.0f, DROP, 0.0f);
}

class CrateListing : public Object
{
public:
    CrateListing(const Vector3& at, int type) : position(at), type(type) {}
    const char* GetClassName() const override { return "Crate"; }
    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Crate", name);
        serializer->Value("Start Position", &position);
        serializer->Value("Start Rotation", &rotation);
        serializer->Hint("combobox [holzkiste][holzkiste2][metallkiste][holzpalette]", "");
        serializer->Value("type", &type);
        serializer->EndSection();
    }

    Vector3 position;
    Quaternion rotation;
    int type;
};

class BarrelListing : public Object
{
public:
    explicit BarrelListing(const Vector3& at) : position(at) {}
    const char* GetClassName() const override { return "OilBarrel"; }
    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("OilBarrel", name);
        serializer->Value("Start Position", &position);
        serializer->Value("Start Rotation", &rotation);
        serializer->EndSection();
    }

    Vector3 position;
    Quaternion rotation;
};

class SandbagsListing : public Object
{
public:
    explicit SandbagsListing(const Vector3& at) : position(at) {}
    const char* GetClassName() const override { return "Sandbags"; }
    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Sandbags", name);
        serializer->Value("Start Position", &position);
        serializer->Value("Start Rotation", &rotation);
        serializer->Value("Start Hit Points", &hitPoints);
        serializer->Hint("combobox [small][medium][large]", "");
        serializer->Value("type", &type);
        serializer->EndSection();
    }

    Vector3 position;
    Quaternion rotation;
    float hitPoints = 10000.0f;
    int type = 1;
};

class FireListing : public Object
{
public:
    FireListing(const Vector3& at, int type, float size) : position(at), type(type), size(size) {}
    const char* GetClassName() const override { return "Fire"; }
    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Fire", name);
        serializer->Value("Type", &type);
        serializer->Value("Position", &position);
        serializer->Value("Rotation", &rotation);
        serializer->Value("Color", &color);
        serializer->Value("Size", &size);
        serializer->Value("Anim speed", &animSpeed);
        serializer->Value("Blend Src", &blendSrc);
        serializer->Value("Blend Dest", &blendDest);
        serializer->EndSection();
    }

    Vector3 position;
    Quaternion rotation;
    int type;
    float size;
    Color color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    float animSpeed = 12.0f;
    int blendSrc = 4;  // Source Alpha, listed as its combobox index
    int blendDest = 5; // Inv. Source Alpha
};

// A soft grey puff: even over its middle and fading out towards its rim, a little uneven, so that the
// puffs of a plume merge instead of each showing its centre as a dot.
Paint SmokeTexel(float u, float v)
{
    float d2 = ((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 4.0f;
    float falloff = d2 < 1.0f ? (1.0f - d2) * (1.0f - d2) : 0.0f;
    float wisps = 0.75f + 0.25f * Noise::Fractal(u * 6.0f, v * 6.0f, 77, 3);
    return {0.8f, 0.8f, 0.8f, falloff * wisps};
}

// The top of the first house's roof.
Vector3 Chimney()
{
    const Village::House& house = Village::Houses().front();
    return {house.centre.x, house.centre.y + house.wallHeight + house.roofHeight, house.centre.z};
}

} // namespace

bool BuildSmokePicture(GameDirectory& directory)
{
    return WriteTexels(directory, SmokeFactoryListing::PICTURE, 64, SmokeTexel, true);
}

void AddLevel5Props(LevelSettings& settings)
{
    gfx::Vector start = Village::Start();
    float x = start.x;
    float z = start.z + 10.0f;
    auto add = [&settings](const char* name, std::shared_ptr<Object> object) {
        settings.Add(LEVEL, String("Game Elements|") + name, std::move(object), true);
    };
    // The road falls away ahead: metal crates stack up until the barrel on top meets the line of sight.
    Vector3 crate = Dropped(x, z);
    int stack = std::max(1, int(std::lround(start.y + EYE_HEIGHT - 0.5f - crate.y)));
    for (int i = 0; i < stack; i++)
        add(FormatString("metallkiste_%d", i + 1).c_str(),
            std::make_shared<CrateListing>(crate + Vector3(0.0f, float(i), 0.0f), 2));
    add("oelfass_1", std::make_shared<BarrelListing>(crate + Vector3(0.0f, float(stack), 0.0f)));
    add("oelfass_2", std::make_shared<BarrelListing>(Dropped(x + 1.0f, z)));
    add("holzkiste_1", std::make_shared<CrateListing>(Dropped(x - 1.5f, z), 0));
    add("holzpalette_1", std::make_shared<CrateListing>(Dropped(x - 0.5f, z + 1.5f), 3));
    add("Sandbags_1", std::make_shared<SandbagsListing>(OnRoad(x, z + 3.0f)));
    add("Fire_1", std::make_shared<FireListing>(OnRoad(x + 4.5f, z - 1.0f) + Vector3(0.0f, 0.7f, 0.0f), 0, 1.5f));
    add("Fire_2", std::make_shared<FireListing>(OnRoad(x - 8.0f, z + 6.0f) + Vector3(0.0f, 1.0f, 0.0f), 1, 4.0f));
    add("GeParticleSystem_1", std::make_shared<ParticleSystemListing>(Chimney()));
}
