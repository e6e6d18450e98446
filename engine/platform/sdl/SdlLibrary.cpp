/*
 * Loads SDL at run time and fills a table of function pointers, so a machine without the library
 * gets an error text instead of a program that cannot start. The first loadSdl call binds the
 * table through openLibrary, and later calls reuse that outcome. An empty error text means success
 * throughout.
 */
#include "engine/platform/sdl/SdlLibrary.h"

#include <dlfcn.h>

#include <iterator>

namespace stagekit {
namespace {
std::string bindSdl(SdlLibrary& s) {
    const LibraryEntry entries[] = {
        libraryEntry("SDL_Init", s.Init),
        libraryEntry("SDL_Quit", s.Quit),
        libraryEntry("SDL_InitSubSystem", s.InitSubSystem),
        libraryEntry("SDL_QuitSubSystem", s.QuitSubSystem),
        libraryEntry("SDL_GetError", s.GetError),
        libraryEntry("SDL_SetHint", s.SetHint),
        libraryEntry("SDL_CreateWindow", s.CreateWindow),
        libraryEntry("SDL_DestroyWindow", s.DestroyWindow),
        libraryEntry("SDL_GetWindowSize", s.GetWindowSize),
        libraryEntry("SDL_GetWindowFlags", s.GetWindowFlags),
        libraryEntry("SDL_SetWindowFullscreen", s.SetWindowFullscreen),
        libraryEntry("SDL_GetWindowDisplayIndex", s.GetWindowDisplayIndex),
        libraryEntry("SDL_GetCurrentDisplayMode", s.GetCurrentDisplayMode),
        libraryEntry("SDL_GL_SetAttribute", s.GL_SetAttribute),
        libraryEntry("SDL_GL_CreateContext", s.GL_CreateContext),
        libraryEntry("SDL_GL_DeleteContext", s.GL_DeleteContext),
        libraryEntry("SDL_GL_SetSwapInterval", s.GL_SetSwapInterval),
        libraryEntry("SDL_GL_GetDrawableSize", s.GL_GetDrawableSize),
        libraryEntry("SDL_GL_SwapWindow", s.GL_SwapWindow),
        libraryEntry("SDL_GetWindowSurface", s.GetWindowSurface),
        libraryEntry("SDL_UpdateWindowSurfaceRects", s.UpdateWindowSurfaceRects),
        libraryEntry("SDL_ConvertPixels", s.ConvertPixels),
        libraryEntry("SDL_PollEvent", s.PollEvent),
        libraryEntry("SDL_WaitEvent", s.WaitEvent),
        libraryEntry("SDL_OpenAudioDevice", s.OpenAudioDevice),
        libraryEntry("SDL_CloseAudioDevice", s.CloseAudioDevice),
        libraryEntry("SDL_ShowSimpleMessageBox", s.ShowSimpleMessageBox),
    };
    return openLibrary("libSDL2-2.0.so.0", entries, std::size(entries));
}
} // namespace

// All or nothing: one missing name fails the load. Slots filled before that may point into an
// unloaded library, so the caller may use them only when the result is empty. On success the
// handle is not kept, and the library stays loaded.
std::string openLibrary(const char* soname, const LibraryEntry* entries, std::size_t count) {
    // RTLD_NOW resolves the library's own dependencies here, so a broken install fails now and not
    // at some later call.
    void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* e = dlerror();
        return e ? e : std::string(soname) + " cannot be loaded";
    }
    for (std::size_t i = 0; i < count; ++i) {
        *entries[i].slot = dlsym(lib, entries[i].name);
        if (!*entries[i].slot) {
            dlclose(lib);
            return std::string(soname) + " has no " + entries[i].name;
        }
    }
    return {};
}

const SdlLibrary* loadSdl(std::string& why) {
    // Both statics are set up once, in this order: the table must exist before bindSdl writes to
    // it. A failure is remembered too, so installing the library takes effect only after a
    // restart.
    static SdlLibrary sdl{};
    static const std::string error = bindSdl(sdl);
    why = error;
    return error.empty() ? &sdl : nullptr;
}

} // namespace stagekit
