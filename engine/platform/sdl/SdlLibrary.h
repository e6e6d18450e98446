#pragma once
#include <SDL.h>

#include <cstddef>
#include <string>

namespace stagekit {

// The entry points of SDL that the desktop window and the sound device call,
// found in the library when a run first opens one of them. SDL brings the
// window systems and sound servers with it (X11, Wayland, PulseAudio, ALSA):
// scripted play, which opens neither, never maps them.
struct SdlLibrary {
    decltype(&::SDL_Init) Init;
    decltype(&::SDL_Quit) Quit;
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_GetError) GetError;
    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_CreateWindow) CreateWindow;
    decltype(&::SDL_DestroyWindow) DestroyWindow;
    decltype(&::SDL_GetWindowSize) GetWindowSize;
    decltype(&::SDL_GetWindowFlags) GetWindowFlags;
    decltype(&::SDL_SetWindowFullscreen) SetWindowFullscreen;
    decltype(&::SDL_GetWindowDisplayIndex) GetWindowDisplayIndex;
    decltype(&::SDL_GetCurrentDisplayMode) GetCurrentDisplayMode;
    decltype(&::SDL_GL_SetAttribute) GL_SetAttribute;
    decltype(&::SDL_GL_CreateContext) GL_CreateContext;
    decltype(&::SDL_GL_DeleteContext) GL_DeleteContext;
    decltype(&::SDL_GL_SetSwapInterval) GL_SetSwapInterval;
    decltype(&::SDL_GL_GetDrawableSize) GL_GetDrawableSize;
    decltype(&::SDL_GL_SwapWindow) GL_SwapWindow;
    decltype(&::SDL_GetWindowSurface) GetWindowSurface;
    decltype(&::SDL_UpdateWindowSurfaceRects) UpdateWindowSurfaceRects;
    decltype(&::SDL_ConvertPixels) ConvertPixels;
    decltype(&::SDL_PollEvent) PollEvent;
    decltype(&::SDL_WaitEvent) WaitEvent;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&::SDL_ShowSimpleMessageBox) ShowSimpleMessageBox;
};

// SDL, loaded on the first call and kept for the rest of the run; null where
// the library is missing or lacks an entry point (`why` says which).
const SdlLibrary* loadSdl(std::string& why);

// Opens `soname` and fills each entry's slot with the symbol of that name; the
// reason when the library or one of the symbols is missing, else empty.
struct LibraryEntry {
    const char* name;
    void** slot;
};
template <typename F>
LibraryEntry libraryEntry(const char* name, F& slot) {
    return {name, reinterpret_cast<void**>(&slot)};
}
std::string openLibrary(const char* soname, const LibraryEntry* entries, std::size_t count);

} // namespace stagekit
