/*
 * Registers the game's sound effects by name with the sound engine, 115 in all. Fixed names come
 * straight from tables, while weapon and numbered names are put together from a pattern first.
 * Code that looks an effect up has to spell the name exactly as it is built here.
 */
#include "game/GameEffects.h"

#include "engine/String.h"
#include "sound/SoundEngine.h"

namespace
{

const char* const VOICES[] = {"music", "ambient", "L1 ambient airplane", "L1 ambient parachute", "L1 ambient ground"};
// The sound names of the weapons, which are not the names of their models.
const char* const WEAPON_SOUNDS[] = {"bazooka",          "dp28",    "gewehr43", "limonka", "luger",  "m1911a1",
                                     "m1garand",         "mg42",    "model98",  "mp40",    "nagant", "ppsh-41",
                                     "stielhandgranate", "tommygun"};
// Used as format strings, so each needs exactly one %s for the weapon's sound name.
const char* const WEAPON_ACTIONS[] = {"weapon shoot %s", "weapon reload %s", "weapon empty %s"};
const char* const NAMED_EFFECTS[] = {
    "explosion limonka",   "explosion stielhandgranate",
    "explosion oilbarrel", "explosion crate",
    "explosion rocket",    "enemy shoot mg",
    "enemy shoot smg",     "enemy shoot sniper",
    "enemy shoot grenade", "enemy shoot bazooka",
    "motor tank",          "motor truck",
    "motor kuebelwagen",
};
// Numbered effects, in order: the name and how many there are.
struct Numbered {
    const char* name;
    int count;
};
const Numbered NUMBERED_EFFECTS[] = {
    {"enemy dies", 4}, {"enemy hit", 8},   {"enemy shouts", 6}, {"player detected", 15},
    {"player hit", 3}, {"player dies", 1}, {"player step", 2},
};
const char* const MENU_EFFECTS[] = {"menuclick", "menuover"};
const char* const LAST_EFFECTS[] = {"powerup taken",  "powerup not taken", "tank shot",
                                    "tank explosion", "truck explosion",   "kuebelwagen explosion"};

// The one way to the sound engine for all the tables, which therefore must exist before
// registration starts.
void Register(const char* name)
{
    SoundEngine::Instance()->RegisterFx(name, nullptr);
}

// Numbers start at 1 and follow a space: "enemy dies" with a count of 4 gives "enemy dies 1" to
// "enemy dies 4". A count of 0 registers nothing.
void RegisterNumbered(const char* name, int count)
{
    for (int i = 1; i <= count; i++)
        Register(FormatString("%s %d", name, i).c_str());
}

} // namespace

void RegisterGameEffects()
{
    for (const char* name : VOICES)
        Register(name);
    // Each action is paired with each weapon, 3 * 14 = 42 names such as "weapon reload luger". A
    // weapon added to the table gets all three.
    for (const char* action : WEAPON_ACTIONS)
        for (const char* weapon : WEAPON_SOUNDS)
            Register(FormatString(action, weapon).c_str());
    for (const char* name : NAMED_EFFECTS)
        Register(name);
    for (const Numbered& effect : NUMBERED_EFFECTS)
        RegisterNumbered(effect.name, effect.count);
    for (const char* name : MENU_EFFECTS)
        Register(name);
    RegisterNumbered("bullet hit", 4);
    for (const char* name : LAST_EFFECTS)
        Register(name);
    // These names join the number with an underscore, so RegisterNumbered, which writes a space,
    // cannot build them.
    for (int i = 1; i <= 4; i++)
        Register(FormatString("z_cutscene_%d", i).c_str());
}
