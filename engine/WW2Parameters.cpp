/*
 * Keeps the player's options and key bindings in a text file of one key and value per line, and
 * brings them into range. Load gives each line to ReadOption and then stores the clamped values;
 * the getters clamp again, because the fields are public and can be set in between. Load and Save
 * share damagedFile: Load puts a file's name there when it cannot read it or finds a line that is
 * no option, and Save under the same name first sets that file aside. Save clears the mark only
 * after the new file is written.
 */
#include "engine/WW2Parameters.h"

#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/FileUtil.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// These defaults hold until Load overwrites them. The options file names an entry by its position,
// key_4_0 being 32 here, so reordering the rows would give saved bindings to other actions.
int keyBindings[KEY_BINDING_COUNT][2] = {
    {38, 69}, {40, 68}, {39, 70}, {37, 83}, {32, 0},  {-1, 0}, {16, 0},
    {-3, 0},  {-4, 0},  {-2, 0},  {-3, 34}, {-4, 33}, {82, 0},
};

const ScreenSize VIDEO_MODE_SIZES[VIDEO_MODE_COUNT] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};

namespace
{

// The mouse's codes below 0, virtual-key codes (a byte) above it.
constexpr int LOWEST_KEY_CODE = -4;
constexpr int HIGHEST_KEY_CODE = 255;

// An options file is a few hundred bytes: a larger one is not ours.
constexpr size_t MAXIMUM_FILE_SIZE = 65536;
// A damaged line is quoted in the log up to this length.
constexpr int QUOTED_LENGTH = 80;

const char* const TITLE = "---------- Dunmarrow ----------";
constexpr int HEADER_LINES = 3;

// The whole remainder is one number that fits the type.
bool ParseInt(const char* text, int& value)
{
    char* end = nullptr;
    // strtol reports overflow through errno but does not reset it on success, so an old ERANGE
    // would reject a good number.
    errno = 0;
    long number = strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return false;
    value = int(number);
    return true;
}

bool ParseFloat(const char* text, float& value)
{
    char* end = nullptr;
    // Unlike ParseInt this has no range test: "nan" and "inf" are accepted here and dealt with by
    // InRange.
    float number = strtof(text, &end);
    if (end == text || *end != '\0')
        return false;
    value = number;
    return true;
}

// Each damaged file under a name of its own: ".damaged", then ".damaged 2", ".damaged 3" ...
String DamagedName(const char* fileName)
{
    String name = String(fileName) + ".damaged";
    for (int number = 2; FileUtil::NameExists(name.c_str()); number++)
        name = FormatString("%s.damaged %d", fileName, number);
    return name;
}

} // namespace

bool WW2Parameters::Save(const char* fileName)
{
    bool damaged = !damagedFile.empty() && damagedFile == fileName;
    String aside = damaged ? DamagedName(fileName) : String();
    bool moved = false;
    if (damaged && !KeepDamagedFileAside(fileName, aside.c_str(), moved))
        return false;
    bool saved = FileUtil::ReplaceFile(fileName, [this](File* file) {
        // With its blank lines the title fills the HEADER_LINES lines that Load does not count as
        // damage, so the two must change together.
        bool ok = file->printf("\n%s\n\n", TITLE) >= 0;
        // The call stands left of && so that it runs even after a failure, while ok stays false
        // once it has become false.
        ok = file->printf("sfx volume %f\n", sfxVolume) >= 0 && ok;
        ok = file->printf("music volume %f\n", musicVolume) >= 0 && ok;
        ok = file->printf("difficulty %d\n", difficulty) >= 0 && ok;
        ok = file->printf("quality %d\n", quality) >= 0 && ok;
        ok = file->printf("videoMode %d\n", videoMode) >= 0 && ok;
        ok = file->printf("invertMouse %d\n", invertMouse ? 1 : 0) >= 0 && ok;
        for (int row = 0; row < KEY_BINDING_COUNT; row++)
            for (int column = 0; column < 2; column++)
                ok = file->printf("key_%d_%d %d\n", row, column, keyBindings[row][column]) >= 0 && ok;
        return ok;
    });
    if (!saved) {
        // moved is set only when the file was renamed; after a copy the original is still in
        // place.
        if (moved)
            FileUtil::RenameFile(aside.c_str(), fileName);
        DebugError("WW2Parameters::Save: the options could not be written to <%s>\n", fileName);
        return false;
    }
    if (damaged) {
        damagedFile.clear();
        DebugWarning("WW2Parameters::Save: the damaged <%s> is kept as <%s>\n", fileName, aside.c_str());
    }
    return true;
}

// A copy, made before the save, so that a save that fails leaves the damaged file as it was; a file that
// cannot be read (no access, a directory) is renamed instead, and put back when the save fails.
bool WW2Parameters::KeepDamagedFileAside(const char* fileName, const char* aside, bool& moved)
{
    File* damaged = FileSystem::Instance()->OpenRead(fileName);
    if (!damaged) {
        moved = FileUtil::RenameFile(fileName, aside);
        if (!moved)
            DebugError("WW2Parameters::Save: the damaged <%s> could not be kept as <%s>: %s\n", fileName, aside,
                       strerror(errno));
        return true;
    }
    bool copied = FileUtil::ReplaceFile(aside, [damaged](File* copy) {
        char block[65536];
        int got = 0;
        // The loop ends at a count of 0 or below; a negative one makes the copy fail, since only 0
        // counts as the end of the file.
        while ((got = damaged->read(block, int(sizeof(block)))) > 0)
            if (copy->write(block, got) != got)
                return false;
        return got == 0;
    });
    FileSystem::Instance()->Close(damaged);
    if (!copied)
        DebugError("WW2Parameters::Save: the damaged <%s> could not be kept as <%s>: the options are not saved\n",
                   fileName, aside);
    return copied;
}

void WW2Parameters::Load(const char* fileName)
{
    // Cleared first, so that a mark from an earlier Load does not outlast a file that is now
    // missing or intact.
    damagedFile.clear();
    std::string bytes;
    FileUtil::ReadResult result = FileUtil::ReadWholeFile(fileName, bytes, MAXIMUM_FILE_SIZE);
    if (result == FileUtil::ReadResult::Missing)
        return;
    if (result != FileUtil::ReadResult::Read) {
        DebugError("WW2Parameters::Load: <%s> cannot be read (%s): the options stay as they are\n", fileName,
                   result == FileUtil::ReadResult::TooLarge ? "too large" : "no access");
        damagedFile = fileName;
        return;
    }
    int number = 0;
    int damagedLines = 0;
    // ReadOption gets every line, the first ones too, so an option there still takes effect;
    // standing among the first only keeps a line from counting as damage.
    for (const String& line : FileUtil::SplitLines(bytes)) {
        number++;
        // The first lines are a header, not read; any other line is an option or damage.
        if (ReadOption(line) || number <= HEADER_LINES || line.find_first_not_of(" \t") == String::npos)
            continue;
        if (damagedLines++ == 0)
            DebugWarning("WW2Parameters::Load: line %d of <%s> is no option: <%.*s>\n", number, fileName, QUOTED_LENGTH,
                         line.c_str());
    }
    if (damagedLines > 0) {
        DebugWarning("WW2Parameters::Load: <%s> is damaged (%d lines are no option); it is kept aside when the "
                     "options are saved\n",
                     fileName, damagedLines);
        damagedFile = fileName;
    }
    UseValuesInRange();
}

bool WW2Parameters::ReadOption(const String& line)
{
    // The key, blanks, the value: the key may hold a blank itself ("sfx volume").
    size_t valueEnd = line.find_last_not_of(" \t") + 1;
    // For "sfx volume 0.5" the last blank is at 10 and the key ends at 9, which gives "sfx volume"
    // and "0.5". An empty line or a single word leaves keyEnd at npos and is no option.
    size_t blank = line.find_last_of(" \t", valueEnd - 1);
    size_t keyEnd = blank == String::npos ? blank : line.find_last_not_of(" \t", blank);
    if (keyEnd == String::npos)
        return false;
    String key = line.substr(0, keyEnd + 1);
    String text = line.substr(blank + 1, valueEnd - blank - 1);
    const char* value = text.c_str();
    if (key == "sfx volume")
        return ParseFloat(value, sfxVolume);
    if (key == "music volume")
        return ParseFloat(value, musicVolume);
    if (key == "difficulty")
        return ParseInt(value, difficulty);
    if (key == "quality")
        return ParseInt(value, quality);
    if (key == "videoMode")
        return ParseInt(value, videoMode);
    int code = 0;
    if (key == "invertMouse" && ParseInt(value, code)) {
        invertMouse = code != 0;
        return true;
    }
    int row = 0;
    int column = 0;
    int length = 0;
    // %n stores how many characters were matched, so "key_1_0x" is refused although both numbers
    // were read. The bounds are checked before keyBindings is indexed.
    if (sscanf(key.c_str(), "key_%d_%d%n", &row, &column, &length) == 2 && size_t(length) == key.size() && row >= 0 &&
        row < KEY_BINDING_COUNT && column >= 0 && column < 2) {
        if (!ParseInt(value, code))
            return false;
        // A code outside -4 to 255 keeps the present binding, with a warning, and the line still
        // counts as an option.
        int& binding = keyBindings[row][column];
        binding = InRange(key.c_str(), code, LOWEST_KEY_CODE, HIGHEST_KEY_CODE, binding);
        return true;
    }
    return false;
}

void WW2Parameters::UseValuesInRange()
{
    // What is written back is what is used.
    sfxVolume = GetSfxVolume();
    musicVolume = GetMusicVolume();
    difficulty = GetDifficulty();
    quality = GetQuality();
    videoMode = GetVideoMode();
}

int WW2Parameters::GetVideoMode() const
{
    // Falls back to entry 1, 800 x 600, and not to the nearest mode: 9 gives 1.
    return InRange("videoMode", videoMode, 0, VIDEO_MODE_COUNT - 1, 1);
}

int WW2Parameters::GetDifficulty() const
{
    // The nearest end is the fallback: -3 becomes 0 and 7 becomes 2.
    return InRange("difficulty", difficulty, 0, 2, difficulty < 0 ? 0 : 2);
}

int WW2Parameters::GetQuality() const
{
    return InRange("quality", quality, 0, 2, quality < 0 ? 0 : 2);
}

float WW2Parameters::GetSfxVolume() const
{
    return InRange("sfx volume", sfxVolume);
}

float WW2Parameters::GetMusicVolume() const
{
    return InRange("music volume", musicVolume);
}

int WW2Parameters::InRange(const char* name, int value, int low, int high, int fallback) const
{
    if (value >= low && value <= high)
        return value;
    DebugWarning("WW2Parameters: %s %d is out of range, using %d\n", name, value, fallback);
    return fallback;
}

float WW2Parameters::InRange(const char* name, float value) const
{
    // NaN fails both comparisons and so reaches the choice below, where it must be tested first or
    // it would end as 1. It becomes 0.5, while 1.7 becomes 1 and -0.2 becomes 0.
    if (value >= 0.0f && value <= 1.0f)
        return value;
    float used = std::isnan(value) ? 0.5f : value < 0.0f ? 0.0f : 1.0f;
    DebugWarning("WW2Parameters: %s %f is out of range, using %f\n", name, value, used);
    return used;
}
