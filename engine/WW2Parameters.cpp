#include "engine/WW2Parameters.h"

#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/FileUtil.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int keyBindings[KEY_BINDING_COUNT][2] = {
    {38, 69}, {40, 68}, {39, 70}, {37, 83}, {32, 0},  {-1, 0}, {16, 0},
    {-3, 0},  {-4, 0},  {-2, 0},  {-3, 34}, {-4, 33}, {82, 0},
};

const ScreenSize VIDEO_MODE_SIZES[VIDEO_MODE_COUNT] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};

namespace
{

constexpr int LINE_BUFFER_SIZE = 200;

} // namespace

bool WW2Parameters::Save(const char* fileName)
{
    return FileUtil::ReplaceFile(fileName, [this](File* file) {
        bool ok = file->printf("\n---------- Dunmarrow ----------\n\n") >= 0;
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
}

void WW2Parameters::Load(const char* fileName)
{
    File* file = FileSystem::Instance()->OpenReadText(fileName);
    if (!file)
        return;
    // Each value has its own line in a fixed order, after three lines that are not read. Once the file ends
    // every further gets fails, so the values after the end keep what they hold.
    char line[LINE_BUFFER_SIZE];
    for (int skipped = 0; skipped < 3; skipped++)
        file->gets(line, LINE_BUFFER_SIZE);
    int invert = invertMouse ? 1 : 0;
    ReadLine(file, fileName, "sfx volume %f", &sfxVolume);
    ReadLine(file, fileName, "music volume %f", &musicVolume);
    ReadLine(file, fileName, "difficulty %d", &difficulty);
    ReadLine(file, fileName, "quality %d", &quality);
    ReadLine(file, fileName, "videoMode %d", &videoMode);
    ReadLine(file, fileName, "invertMouse %d", &invert);
    invertMouse = invert != 0;
    for (int row = 0; row < KEY_BINDING_COUNT; row++) {
        for (int column = 0; column < 2; column++) {
            char format[32];
            snprintf(format, sizeof(format), "key_%d_%d %%d", row, column);
            ReadLine(file, fileName, format, &keyBindings[row][column]);
        }
    }
    FileSystem::Instance()->Close(file);
}

void WW2Parameters::ReadLine(File* file, const char* fileName, const char* format, void* value)
{
    char line[LINE_BUFFER_SIZE];
    if (!file->gets(line, LINE_BUFFER_SIZE))
        return;
    if (sscanf(line, format, value) == 1)
        return;
    line[strcspn(line, "\r\n")] = '\0';
    DebugWarning("WW2Parameters::Load: %s: line <%s> does not read as <%s>\n", fileName, line, format);
}

int WW2Parameters::GetVideoMode() const
{
    return InRange("videoMode", videoMode, 0, VIDEO_MODE_COUNT - 1, 1);
}

int WW2Parameters::GetDifficulty() const
{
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
    if (value >= 0.0f && value <= 1.0f)
        return value;
    float used = std::isnan(value) ? 0.5f : value < 0.0f ? 0.0f : 1.0f;
    DebugWarning("WW2Parameters: %s %f is out of range, using %f\n", name, value, used);
    return used;
}
