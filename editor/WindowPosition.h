#pragma once

#include "engine/String.h"
#include "platform/os/Registry.h"

#include <cstdint>

class CWnd;

// The key under which the editor keeps where its windows were left.
inline constexpr const char* WINDOW_POSITIONS_KEY = "software\\Ambrel\\WindowPositions";

// Where the user left an editor window: a 20-byte record (x, y, width, height and their sum, each a
// little-endian 32-bit integer) in the registry under the window's title.
class WindowPosition
{
public:
    WindowPosition(const char* valueName, const char* keyPath);
    virtual ~WindowPosition();
    WindowPosition(const WindowPosition&) = delete;
    WindowPosition& operator=(const WindowPosition&) = delete;

    // Takes the placement a window reported after a move or resize.
    void Update(int x, int y, int width, int height);
    bool Save();
    // False without a key, for a missing value, one of another size or one whose sum does not match.
    bool Load(int& x, int& y, int& width, int& height);
    // Moves the window to the stored place, keeping its size; centres it when nothing usable is stored.
    bool Restore(CWnd* window);

private:
    int32_t record[5] = {0, 0, 0, 0, 0};
    HKEY key = nullptr;
    String keyPath;
    String valueName;
};
