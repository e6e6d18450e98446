#pragma once
#include "engine/audio/Audio.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace stagekit {

enum class AudioOp {
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    SetMusicVolume,
    PlayEffect,
    StopEffect,
    StopAllEffects,
    PauseAllEffects,
    ResumeAllEffects,
    SetEffectsVolume,
    PreloadEffect,
};

// "playMusic", "stopEffect", ...: the names the automation dump shows.
const char* audioOpName(AudioOp op);

struct AudioEvent {
    AudioOp op;
    std::string file;   // play and preload
    bool loop = false;  // play
    unsigned id = 0;    // playEffect (the id handed out) and stopEffect
    float volume = 0;   // set*Volume, 0..1
    bool operator==(const AudioEvent&) const = default;
};

// A silent backend that keeps every call, for tests and the headless driver.
// It keeps the last few thousand calls when nobody takes them.
class RecordingAudio : public AudioBackend {
public:
    static constexpr std::size_t kMaxEvents = 4096;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicOn_ && !musicPaused_; }
    void setMusicVolume(float volume) override;

    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& file) override;

    // What happened since the last take, oldest first; clears it.
    std::vector<AudioEvent> takeEvents();
    const std::deque<AudioEvent>& events() const { return events_; }
    const std::string& music() const { return music_; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

private:
    void record(AudioEvent event);

    std::deque<AudioEvent> events_;
    std::string music_;
    bool musicOn_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    unsigned lastId_ = 0;
    bool dropping_ = false;
};

} // namespace stagekit
