#include "platform/os/MessageBox.h"

#include <SDL.h>

#include <cstdio>

namespace
{

MessageBoxHook messageBoxHook;

bool IsHeadlessDriver(const char* driver)
{
    return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool IsHeadless()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    if (IsHeadlessDriver(SDL_getenv("SDL_VIDEODRIVER")))
        return true;
    return !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY");
}

} // namespace

void ShowMessageBox(const char* caption, const char* text)
{
    if (messageBoxHook) {
        messageBoxHook(caption, text);
        return;
    }
    if (!IsHeadless() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) == 0)
        return;
    fprintf(stderr, "%s: %s\n", caption, text);
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    messageBoxHook = std::move(hook);
}
