#pragma once
#include "engine/audio/Audio.h"

#include <map>
#include <string>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace stagekit {

struct SdlLibrary;

// Music and sound effects through SDL_mixer, loaded by open(). open() fails
// quietly (logged) on a machine with no sound device or no mixer library; the
// game then plays silently.
class SdlAudio : public AudioBackend {
public:
    struct Mixer;

    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open();

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& file) override;

private:
    Mix_Chunk* chunk(const std::string& file);

    bool open_ = false;
    const SdlLibrary* sdl_ = nullptr;
    const Mixer* mix_ = nullptr;
    _Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelIds_;  // which effect id each channel plays
    unsigned nextId_ = 1;
    int effectsVolume_ = 128;
};

} // namespace stagekit
