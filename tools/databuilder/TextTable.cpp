// The text table "text_english.csv": one row per text, "id;text", rows ending in CR LF. An id with
// several rows holds several lines, addressed in row order.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/GameDirectory.h"

#include <string>
#include <vector>

namespace
{

struct TextRow {
    int id;
    const char* text;
};

// No id here occurs twice or meets the ids BuildTextTable makes itself: 999, 1500 to 1532, 1800 to
// 1832 and 1850. A new row has to keep clear of them, since a repeated id adds a second line to
// the text instead of replacing it.
const TextRow MISSION_TEXTS[] = {
    {100, "Mission failed."},
    {101, "Get ready to jump. Land at the drop zone and collect the supplies."},
    {102, "Mission complete. All supplies recovered."},
    {103, "The aircraft is taking fire. Jump now!"},
    {104, "Last chance: leave the aircraft!"},
    {105, "You have landed. Collect the supply drops."},
    {106, "Steer against the wind and stay over the drop zone."},
    {201, "Follow the compass across the moor and through the farm to its far end."},
    {301, "Our goal: clear the depot in the village, then take the road to the lake."},
    {302, "Keep your head down."},
    {303, "Scouts report guards along the lake shore."},
    {304, "We cross at the old mill."},
    {305, "Take out the sentries without raising the alarm."},
    {306, "Quiet now. Follow me."},
    {307, "Supplies are stored in the barns to the north."},
    {308, "Destroy everything you find there."},
    {309, "Good work. Keep clearing the depot."},
    {310, "The depot is burning. Head for the gate."},
    {311, "The road is open. Reach the marked position."},
    {312, "Hold it. Someone is coming."},
    {313, "Enemy patrol on the road."},
    {314, "Let them pass."},
    {315, "They are gone. Move on."},
    {316, "The gate is just ahead."},
    {317, "Open it and wait for my signal."},
    {318, "That is the signal."},
    {319, "Go, go, go!"},
    {320, "We made it. Well done, soldier."},
    {401, "A Tiger lies in wait along the ride. Man the turret gun and live to reach the ridge."},
    {501, "Follow the compass through the village to the far end of the main road."},
    {601, "Catch the staff car at the south end of the street, or break through to its north end."},
    {701, "Take the street house by house, up to the fortress at its far end."},
    {801, "Their commander waits out beyond the far end of the outpost. Follow the compass."},
    {802, "This is where it ends."},
    {803, "Their commander is inside the house."},
    {804, "Bring him out alive if you can."},
    {805, "The war is over for him."},
    {901, "Cross the hills and fight through the hamlet in the woods to its far end."},
    {1001, "Fight your way up the street and out beyond the far end of the town."},
    {1002, "The enemy commander is down. Mission complete!"},
    {1553, "<center>Press <color 255 220 120 255>space</color> to start"},
    {1600, "Watch your fire! That was one of ours."},
};

// The same rule holds for these ids, which also have to differ from those in MISSION_TEXTS,
// because both arrays go into one table.
const TextRow MENU_TEXTS[] = {
    {1100, "Sound"},
    {1101, "Screen"},
    {1102, "Detail"},
    {1103, "Controls"},
    {1104, "Effects volume"},
    {1105, "Music volume"},
    {1150, "Recruit"},
    {1151, "Soldier"},
    {1152, "Veteran"},
    {1160, "Low detail"},
    {1161, "Medium detail"},
    {1162, "High detail"},
    {1170, "Mouse: normal"},
    {1171, "Mouse: inverted"},
    {1180, "Mouse"},
    {1181, "Keys"},
    {1190, "Press a key for"},
    {1300, "Back"},
    {1302, "Back to options"},
    {1303, "Back to controls"},
    {1304, "Done"},
    {1400, "Forward"},
    {1401, "Backward"},
    {1402, "Step right"},
    {1403, "Step left"},
    {1404, "Jump"},
    {1405, "Fire"},
    {1406, "Run"},
    {1407, "Previous weapon"},
    {1408, "Next weapon"},
    {1409, "Sniper scope"},
    {1410, "Zoom in"},
    {1411, "Zoom out"},
    {1412, "Reload"},
    {1450, "(none)"},
    {1451, "(Space)"},
    {1452, "(Left button)"},
    {1453, "(Right button)"},
    {1454, "(Wheel up)"},
    {1455, "(Wheel down)"},
    {1456, "(Up)"},
    {1457, "(Down)"},
    {1458, "(Left)"},
    {1459, "(Right)"},
    {1460, "(Ctrl)"},
    {1461, "(Shift)"},
    {1462, "(Home)"},
    {1463, "(End)"},
    {1464, "(Page up)"},
    {1465, "(Page down)"},
    {1466, "(Insert)"},
    {1467, "(Delete)"},
    {1468, "(Return)"},
    {1469, "(Backspace)"},
    {1700, "New game"},
    {1701, "Load game"},
    {1702, "Options"},
    {1703, "Credits"},
    {1704, "Quit"},
    {1705, "Resume"},
    {1706, "Save game"},
    {1707, "Leave mission"},
    {1750, "Mission 1: The drop"},
    {1751, "Mission 2: Rain on the border"},
    {1752, "Mission 3: The lake depot"},
    {1753, "Mission 4: Iron ride"},
    {1754, "Mission 5: The village"},
    {1755, "Mission 6: The staff car"},
    {1756, "Mission 7: The fortress"},
    {1757, "Mission 8: The commander"},
    {1758, "Mission 9: The hamlet in the woods"},
    {1759, "Mission 10: The last stand"},
    {1760, "Load"},
    {1761, "Save"},
    {1762, "Empty slot"},
    {1763, "Overwrite"},
    {1764, "No saved games"},
};

// Lines 0 to 7 are the victory page, lines 8 on the credits. Each row is short enough for the pages' scroll
// window in the headline font.
const char* const SCROLLER_LINES[] = {
    "<center>The war is won.",
    "<center>Your unit",
    "<center>returns home.",
    "",
    "<center>Thank you",
    "<center>for playing.",
    "",
    "",
    "<center><scale 1.2>Credits</scale>",
    "",
    "<center>Design and code",
    "<center>by the developers",
    "",
    "<center>Pictures, sounds",
    "<center>and fonts made by",
    "<center>our data builder",
    "",
    "<center>Lettering drawn",
    "<center>with DejaVu fonts",
    "",
    "<center>Every sound",
    "<center>\"played\" here was",
    "<center>synthesized;",
    "<center>none recorded.",
    "",
    "<center>Thank you",
    "<center>for playing.",
};

// The weapon kinds of the power-ups, in kind order.
const char* const POWER_UP_NAMES[] = {
    "bazooka",
    "DP-28 machine gun",
    "F1 grenades",
    "Gewehr 43 rifle",
    "Luger pistol",
    "M1911A1 pistol",
    "M1 Garand rifle",
    "MG42 machine gun",
    "Model 98 rifle",
    "MP40",
    "Nagant revolver",
    "PPSh-41",
    "stick grenades",
    "Tommy gun",
    "",
    "",
    "",
    "a small medical kit",
    "a large medical kit",
    "bazooka rockets",
    "DP-28 ammunition",
    "F1 grenades",
    "Gewehr 43 ammunition",
    "Luger ammunition",
    "M1911A1 ammunition",
    "M1 Garand ammunition",
    "MG42 ammunition",
    "Model 98 ammunition",
    "MP40 ammunition",
    "Nagant ammunition",
    "PPSh-41 ammunition",
    "stick grenades",
    "Tommy gun ammunition",
};

// Quoted when the text holds a separator or a quote; a quote inside is doubled.
std::string Field(const std::string& text)
{
    // Commas need no quotes, as the separator is a semicolon. Line breaks are not looked for
    // either: a text holding one would go out as it is and split its row, so each text has to be a
    // single line.
    if (text.find_first_of(";\"") == std::string::npos)
        return text;
    std::string quoted = "\"";
    // The text "played" here was, with its two quotes, becomes """played"" here was": one quote
    // opens the field, each inner one is written twice and the last closes it.
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

void AddRow(std::string& table, int id, const std::string& text)
{
    // An empty text still gives a row, for example "999;", so blank lines keep their place among
    // the rows of their id.
    table += std::to_string(id) + ";" + Field(text) + "\r\n";
}

} // namespace

// Builds the whole table in memory and hands it over in one call at the end, whose result is the
// only one reported. Rows with different ids may change places freely; those that share an id may
// not.
bool BuildTextTable(GameDirectory& directory)
{
    // This line skips AddRow because it is no id and text pair; through Field its semicolon would
    // put it in quotes.
    std::string table = "# Dunmarrow demo texts: id;text\r\n";
    for (const TextRow& row : MISSION_TEXTS)
        AddRow(table, row.id, row.text);
    for (const char* line : SCROLLER_LINES)
        AddRow(table, 999, line);
    // The id carries the kind: kind 0 gives 1500, "Picked up bazooka.", and kind 32 gives 1532.
    // The count 33 is the length of POWER_UP_NAMES and has to change with it, here and in the loop
    // below; a larger count would read past the array.
    for (int kind = 0; kind < 33; ++kind) {
        std::string name = POWER_UP_NAMES[kind];
        // Kinds 14 to 16 have no name and get a general sentence. Their rows are kept so that each
        // kind from 0 to 32 has a text at 1500 plus its number.
        AddRow(table, 1500 + kind, name.empty() ? "Picked up." : "Picked up " + name + ".");
    }
    // The refusals run parallel to the pick-up texts, 300 ids higher: kind 4 is picked up with
    // 1504 and refused with 1804.
    for (int kind = 0; kind < 33; ++kind) {
        std::string name = POWER_UP_NAMES[kind];
        // These are the positions of the two medical kits in POWER_UP_NAMES. A name inserted
        // before them shifts both, and these numbers have to follow.
        bool health = kind == 17 || kind == 18;
        // Health is tested before the name because the kits have names too, and would otherwise
        // get the sentence about carrying. Kind 19 gives "You cannot carry any more: bazooka
        // rockets."
        AddRow(table, 1800 + kind,
               health ? "Your health is already full."
                      : (name.empty() ? "Not needed." : "You cannot carry any more: " + name + "."));
    }
    // A single text for all kinds, placed above the last refusal, 1832, with room for further
    // kinds in between.
    AddRow(table, 1850, "You cannot use that here.");
    for (const TextRow& row : MENU_TEXTS)
        AddRow(table, row.id, row.text);
    // The vector takes exactly the characters of the string, without a closing zero, so the data
    // ends with the CR LF of the last menu row.
    return directory.AddArchived("game\\text_english.csv", std::vector<char>(table.begin(), table.end()));
}
