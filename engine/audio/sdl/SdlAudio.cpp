#include "engine/audio/sdl/SdlAudio.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace stagekit {
namespace {
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
} // namespace

bool SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no sound device (%s); playing silently", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the sound device (%s); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channelIds_.assign(static_cast<std::size_t>(Mix_AllocateChannels(32)), 0);
    open_ = true;
    return true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::playMusic(const std::string& file, bool loop) {
    if (!open_) return;
    stopMusic();
    const std::string path = FileUtils::instance().fullPathFor(file);
    if (path.empty()) return;
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        log("audio: music \"%s\" cannot be played (%s)", path.c_str(), Mix_GetError());
        return;
    }
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudio::stopMusic() {
    if (!open_ || !music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudio::pauseMusic() {
    if (open_) Mix_PauseMusic();
}
void SdlAudio::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}
bool SdlAudio::isMusicPlaying() const { return open_ && music_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }
void SdlAudio::setMusicVolume(float v) {
    if (open_) Mix_VolumeMusic(mixVolume(v));
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    const std::string path = FileUtils::instance().fullPathFor(file);
    Mix_Chunk* c = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (!c && !path.empty()) log("audio: effect \"%s\" cannot be played (%s)", path.c_str(), Mix_GetError());
    chunks_.emplace(file, c);  // a broken file is reported once
    return c;
}

unsigned SdlAudio::playEffect(const std::string& file, bool loop) {
    const unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    if (!open_) return id;
    Mix_Chunk* c = chunk(file);
    if (!c) return id;
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch >= 0 && static_cast<std::size_t>(ch) < channelIds_.size()) {
        Mix_Volume(ch, effectsVolume_);
        channelIds_[static_cast<std::size_t>(ch)] = id;
    }
    return id;
}

void SdlAudio::stopEffect(unsigned id) {
    if (!open_) return;
    // A channel since reused by a newer effect keeps playing that one.
    for (std::size_t ch = 0; ch < channelIds_.size(); ++ch)
        if (channelIds_[ch] == id && Mix_Playing(static_cast<int>(ch))) Mix_HaltChannel(static_cast<int>(ch));
}

void SdlAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}
void SdlAudio::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}
void SdlAudio::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}
void SdlAudio::setEffectsVolume(float v) {
    effectsVolume_ = mixVolume(v);
    if (open_) Mix_Volume(-1, effectsVolume_);
}
void SdlAudio::preloadEffect(const std::string& file) {
    if (open_) chunk(file);
}

} // namespace stagekit
