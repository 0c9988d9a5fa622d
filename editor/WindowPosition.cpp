/*
 * Packs a window's placement into a fixed record with a checksum and keeps it as a binary registry
 * value. Update fills the record in memory and Save writes it, while Load reads into separate
 * storage and leaves the record alone. The key is opened once in the constructor and closed in the
 * destructor.
 */
#include "editor/WindowPosition.h"

#include "platform/app/Wnd.h"

namespace
{

constexpr size_t RECORD_SIZE = 20;
constexpr size_t KEY_PATH_LIMIT = 259;

// The sum wraps at 32 bits, as the stored integers do.
int32_t Sum(const int32_t* values)
{
    uint32_t sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += uint32_t(values[i]);
    return int32_t(sum);
}

// Shifting fixes the byte order whatever the machine uses: 258 becomes the bytes 2, 1, 0, 0.
void Encode(const int32_t* values, uint8_t* bytes)
{
    for (int i = 0; i < 5; ++i) {
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + b] = uint8_t(uint32_t(values[i]) >> (8 * b));
    }
}

void Decode(const uint8_t* bytes, int32_t* values)
{
    for (int i = 0; i < 5; ++i) {
        uint32_t value = 0;
        for (int b = 0; b < 4; ++b)
            value |= uint32_t(bytes[i * 4 + b]) << (8 * b);
        values[i] = int32_t(value);
    }
}

} // namespace

WindowPosition::WindowPosition(const char* name, const char* path)
    : keyPath(String(path).substr(0, KEY_PATH_LIMIT)), valueName(name)
{
    key = RegistryCreateKey(keyPath.c_str());
}

WindowPosition::~WindowPosition()
{
    if (key)
        RegistryCloseKey(key);
}

void WindowPosition::Update(int x, int y, int width, int height)
{
    record[0] = x;
    record[1] = y;
    record[2] = width;
    record[3] = height;
    // Sum reads only the first four entries, so the old sum does not count: 10, 20, 800 and 600
    // give 1430.
    record[4] = Sum(record);
}

bool WindowPosition::Save()
{
    if (!key)
        return false;
    uint8_t bytes[RECORD_SIZE];
    Encode(record, bytes);
    return RegistrySetBinary(key, valueName.c_str(), bytes, sizeof(bytes));
}

bool WindowPosition::Load(int& x, int& y, int& width, int& height)
{
    uint8_t bytes[RECORD_SIZE];
    size_t size = 0;
    if (!key || !RegistryGetBinary(key, valueName.c_str(), bytes, sizeof(bytes), size) || size != RECORD_SIZE)
        return false;
    int32_t stored[5];
    Decode(bytes, stored);
    // The caller's variables are written only after this check, so a failed load leaves them
    // unchanged.
    if (stored[4] != Sum(stored))
        return false;
    x = stored[0];
    y = stored[1];
    width = stored[2];
    height = stored[3];
    return true;
}

bool WindowPosition::Restore(CWnd* window)
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    if (!Load(x, y, width, height)) {
        window->CenterWindow();
        return false;
    }
    // The two zeros are a size that WND_NOSIZE causes to be ignored.
    window->SetWindowPos(x, y, 0, 0, WND_NOSIZE | WND_NOZORDER);
    return true;
}
