// The "Game Settings" block of every level's settings file: the enemy's strength by difficulty, the
// damage of the player's weapons, and where the soldier models hold their muzzles in each stance, as the
// game's balancing object lists them.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/WeaponShapes.h"

#include "engine/Object.h"
#include "engine/Serializer.h"
#include "engine/Vector3.h"

#include <memory>

namespace
{

constexpr int TYPES = 40;
constexpr int LISTED_MUZZLES = 20; // the German types
constexpr int DIFFICULTIES = 3;

const char* const TYPE_NAMES[TYPES] = {
    "Soldat Trooper SMG",
    "Soldat Trooper MG",
    "Soldat Trooper Sniper",
    "Soldat Trooper Grenade",
    "Soldat Trooper Bazooka",
    "Soldat Officer SMG",
    "Soldat Officer MG",
    "Soldat Officer Sniper",
    "Soldat Officer Grenade",
    "Soldat Officer Bazooka",
    "SS Trooper SMG",
    "SS Trooper MG",
    "SS Trooper Sniper",
    "SS Trooper Grenade",
    "SS Trooper Bazooka",
    "SS Officer SMG",
    "SS Officer MG",
    "SS Officer Sniper",
    "SS Officer Grenade",
    "SS Officer Bazooka",
    "G1 SMG",
    "GI1 MG",
    "GI1 Sniper",
    "GI1 Grenade",
    "GI1 Bazooka",
    "GI2 SMG",
    "GI2 MG",
    "GI2 Sniper",
    "GI2 Grenade",
    "GI2 Bazooka",
    "Sov. Trooper SMG",
    "Sov. Trooper MG",
    "Sov. Trooper Sniper",
    "Sov. Trooper Grenade",
    "Sov. Trooper Bazooka",
    "Sov. Officer SMG",
    "Sov. Officer MG",
    "Sov. Officer Sniper",
    "Sov. Officer Grenade",
    "Sov. Officer Bazooka",
};
const char* const DIFFICULTY_NAMES[DIFFICULTIES] = {"easy", "normal", "hard"};

// By weapon kind (type mod 5): smg, mg, sniper, grenade, bazooka.
const float SHOT_DELAY[5] = {1.0f, 0.8f, 2.5f, 4.0f, 5.0f};
const float DAMAGE[5] = {8.0f, 7.0f, 25.0f, 30.0f, 40.0f};
const float DIFFICULTY_SCALE[DIFFICULTIES] = {0.7f, 1.0f, 1.4f};

// The muzzle of the weapon held at the shoulder, from the feet, facing +z; lying it lies beyond the head.
const Vector3 STANDING{0.0f, 1.45f, 0.75f};
const Vector3 KNEELING{0.0f, 1.0f, 0.75f};
const Vector3 LYING{0.0f, 0.25f, 1.4f};

class MuzzleListing : public Object
{
public:
    const char* GetClassName() const override { return "GameSettings::MuzzleOffsets"; }

    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Muzzle Offsets", name);
        List(serializer, "soldier muzzle standing", STANDING);
        List(serializer, "soldier muzzle kneeling", KNEELING);
        List(serializer, "soldier muzzle lying", LYING);
        serializer->EndSection();
    }

private:
    static void List(Serializer* serializer, const char* stance, Vector3 offset)
    {
        serializer->BeginSection(stance, "");
        for (int type = 0; type < LISTED_MUZZLES; ++type)
            serializer->Value(TYPE_NAMES[type], &offset);
        serializer->EndSection();
    }
};

class GameSettingsListing : public Object
{
public:
    const char* GetClassName() const override { return "GameSettings"; }

    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("GameSettings", name);
        serializer->Hint("popup", "");
        serializer->Value("Muzzle Offsets", &muzzles);
        for (int d = 0; d < DIFFICULTIES; ++d) {
            float scale = DIFFICULTY_SCALE[d];
            ListSoldiers(serializer, "soldier hitpoints", d, [scale](int) { return 30.0f * scale; });
            ListSoldiers(serializer, "soldier shotdelay", d,
                         [scale](int type) { return SHOT_DELAY[type % 5] / scale; });
            ListSoldiers(serializer, "soldier damage", d, [scale](int type) { return DAMAGE[type % 5] * scale; });
            serializer->BeginSection("tank", DIFFICULTY_NAMES[d]);
            float shotDelay = 4.0f / scale;
            float hitPoints = 500.0f * scale;
            serializer->Value("shotdelay", &shotDelay);
            serializer->Value("hitpoints", &hitPoints);
            serializer->EndSection();
        }
        serializer->BeginSection("player weapons", "");
        for (int weapon = 0; weapon < WeaponShapes::COUNT; ++weapon) {
            float damage = WeaponDamage(weapon);
            serializer->Value(WeaponShapes::Name(weapon), &damage);
        }
        serializer->EndSection();
        serializer->EndSection();
    }

private:
    template <typename Value> static void ListSoldiers(Serializer* serializer, const char* type, int d, Value value)
    {
        serializer->BeginSection(type, DIFFICULTY_NAMES[d]);
        for (int t = 0; t < TYPES; ++t) {
            float v = value(t);
            serializer->Value(TYPE_NAMES[t], &v);
        }
        serializer->EndSection();
    }

    static float WeaponDamage(int weapon)
    {
        if (weapon <= WeaponShapes::LUGER)
            return 20.0f;
        if (weapon == WeaponShapes::GEWEHR43)
            return 60.0f;
        if (weapon <= WeaponShapes::MODEL98)
            return 45.0f;
        if (weapon <= WeaponShapes::MG42)
            return 15.0f;
        return weapon == WeaponShapes::BAZOOKA ? 200.0f : 120.0f;
    }

    MuzzleListing muzzles;
};

} // namespace

void AddGameSettings(LevelSettings& settings)
{
    settings.AddToEveryLevel("Game Settings", std::make_shared<GameSettingsListing>());
}
