#include "platform/gfx/Device.h"

#include "platform/gfx/Log.h"
#include "platform/gfx/Raster.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <utility>

#if __has_include("platform/os/SdlWindow.h")
#include "platform/os/SdlWindow.h"
#define GFX_HAS_OS_WINDOW 1
#endif

namespace gfx::Device
{
namespace
{

bool videoStarted = false;
SDL_Window* window = nullptr;
bool ownWindow = false;
SDL_GLContext context = nullptr;
// The frame before the one just shown. The driver queues every frame it has not drawn yet, and a software
// renderer keeps the memory of its deepest queue for good: unpaced on a busy machine it ran tens of megabytes
// ahead. Each frame waits for the one before it, so that no more than two are ever in flight.
GLsync previousFrame = nullptr;
constexpr GLuint64 FRAME_WAIT_LIMIT = 1000000000; // nanoseconds

void* osWindow = nullptr;

SDL_Window* WindowOf(void* handle)
{
#ifdef GFX_HAS_OS_WINDOW
    HWND window = static_cast<HWND>(handle);
    return window && SdlWindowHasGl(window) ? SdlWindowOf(window) : nullptr;
#else
    (void)handle;
    return nullptr;
#endif
}

// Where the window's client area lies in its SDL window, in SDL window coordinates.
PixelRect ClientArea(int windowWidth, int windowHeight)
{
#ifdef GFX_HAS_OS_WINDOW
    if (osWindow) {
        RECT viewport = SdlClientViewport(static_cast<HWND>(osWindow));
        return {viewport.left, viewport.top, viewport.right - viewport.left, viewport.bottom - viewport.top};
    }
#endif
    return {0, 0, windowWidth, windowHeight};
}

void SetContextAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

int FormatOf(Uint32 pixelFormat)
{
    if (SDL_BYTESPERPIXEL(pixelFormat) == 2) {
        return int(RasterFormat::Rgb565);
    }
    return int(SDL_ISPIXELFORMAT_ALPHA(pixelFormat) ? RasterFormat::Rgba8888 : RasterFormat::Rgb888);
}

VideoMode ModeOf(const SDL_DisplayMode& display, int flags)
{
    return {display.w,
            display.h,
            int(SDL_BYTESPERPIXEL(display.format)) * 8,
            flags,
            display.refresh_rate,
            FormatOf(display.format)};
}

} // namespace

bool Open(void* handle)
{
    if (context) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogError("gfx: video start failed: %s", SDL_GetError());
        return false;
    }
    videoStarted = true;
    SetContextAttributes();
    window = WindowOf(handle);
    ownWindow = window == nullptr;
    osWindow = ownWindow ? nullptr : handle;
    if (ownWindow) {
        window = SDL_CreateWindow("gfx", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }
    if (window) {
        context = SDL_GL_CreateContext(window);
    }
    if (!context || epoxy_gl_version() < 33) {
        LogError("gfx: no OpenGL 3.3 core context: %s", SDL_GetError());
        Close();
        return false;
    }
    // Frames follow the display's refresh; the offscreen driver has no display, and runs unpaced.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcasecmp(driver, "offscreen") != 0) {
        SDL_GL_SetSwapInterval(1);
    }
    return true;
}

void Close()
{
    if (context) {
        glDeleteSync(std::exchange(previousFrame, nullptr));
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window && ownWindow) {
        SDL_DestroyWindow(window);
    }
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }
    window = nullptr;
    ownWindow = false;
    osWindow = nullptr;
}

bool IsOpen()
{
    return context != nullptr;
}

void GetDrawableSize(int& width, int& height)
{
    width = height = 0;
    if (window) {
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
}

PixelRect GetPresentArea()
{
    if (!window) {
        return {};
    }
    int drawableWidth, drawableHeight, windowWidth, windowHeight;
    GetDrawableSize(drawableWidth, drawableHeight);
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    PixelRect client = ClientArea(windowWidth, windowHeight);
    if (windowWidth <= 0 || windowHeight <= 0) {
        return {0, 0, drawableWidth, drawableHeight};
    }
    // High-density displays have more drawable pixels than window coordinates.
    float sx = float(drawableWidth) / windowWidth;
    float sy = float(drawableHeight) / windowHeight;
    return {int(client.x * sx), int(client.y * sy), int(client.width * sx), int(client.height * sy)};
}

void SwapBuffers()
{
    if (window) {
#ifdef GFX_HAS_OS_WINDOW
        RunPresentHook(window);
#endif
        SDL_GL_SwapWindow(window);
        if (previousFrame) {
            glClientWaitSync(previousFrame, GL_SYNC_FLUSH_COMMANDS_BIT, FRAME_WAIT_LIMIT);
            glDeleteSync(previousFrame);
        }
        previousFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
}

std::vector<uint8_t> ReadDrawable(int width, int height)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<VideoMode> GetDisplayModes()
{
    std::vector<VideoMode> modes;
    SDL_DisplayMode display;
    if (SDL_GetDesktopDisplayMode(0, &display) == 0) {
        modes.push_back(ModeOf(display, 0));
    }
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        // Some drivers (the offscreen one) list an empty mode: it cannot be rendered at.
        if (SDL_GetDisplayMode(0, i, &display) == 0 && display.w > 0 && display.h > 0) {
            modes.push_back(ModeOf(display, VIDEO_MODE_EXCLUSIVE));
        }
    }
    return modes;
}

} // namespace gfx::Device
