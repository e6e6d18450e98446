/*
 * Passes the game's audio calls to whichever backend is set, or to a built-in recorder when there
 * is none. Volumes are clamped to 0..10, remembered here and handed on as 0..1, so the getters
 * answer without asking the backend.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"

#include <cmath>

namespace stagekit {
namespace {

AudioBackend* current = nullptr;
float musicLevel = 10.f;
float effectsLevel = 10.f;

// The game speaks 0..10; a stray value is clamped rather than passed on.
float clampLevel(const char* what, float level) {
    // Tested first, because both range comparisons below are false for NaN and would let it
    // through.
    if (std::isnan(level)) {
        logTagged("audio", "%s volume is not a number; using 0", what);
        return 0.f;
    }
    if (level < 0.f || level > 10.f) {
        float clamped = level < 0.f ? 0.f : 10.f;
        logTagged("audio", "%s volume %g is outside 0..10; using %g", what, static_cast<double>(level),
                  static_cast<double>(clamped));
        return clamped;
    }
    return level;
}

} // namespace

// Only the pointer changes, so the caller must keep the backend alive for as long as it is set.
void Audio::setBackend(AudioBackend* backend) { current = backend; }

// Chosen anew at each call, so a switch takes effect with the next one.
AudioBackend& Audio::backend() { return current ? *current : recorder(); }

RecordingAudio& Audio::recorder() {
    // Built on first use and kept until the program ends.
    static RecordingAudio audio;
    return audio;
}

void Audio::playMusic(const std::string& file, bool loop) { backend().playMusic(file, loop); }
void Audio::stopMusic() { backend().stopMusic(); }
void Audio::pauseMusic() { backend().pauseMusic(); }
void Audio::resumeMusic() { backend().resumeMusic(); }
bool Audio::isMusicPlaying() { return backend().isMusicPlaying(); }

void Audio::setMusicVolume(float volume) {
    musicLevel = clampLevel("music", volume);
    // A volume of 7 goes out as 0.7; 12 is clamped to 10 and goes out as 1.
    backend().setMusicVolume(musicLevel / 10.f);
}

float Audio::musicVolume() { return musicLevel; }

unsigned Audio::playEffect(const std::string& file, bool loop) { return backend().playEffect(file, loop); }
void Audio::stopEffect(unsigned id) { backend().stopEffect(id); }
void Audio::stopAllEffects() { backend().stopAllEffects(); }
void Audio::pauseAllEffects() { backend().pauseAllEffects(); }
void Audio::resumeAllEffects() { backend().resumeAllEffects(); }

void Audio::setEffectsVolume(float volume) {
    effectsLevel = clampLevel("effects", volume);
    backend().setEffectsVolume(effectsLevel / 10.f);
}

float Audio::effectsVolume() { return effectsLevel; }

void Audio::preloadEffect(const std::string& file) { backend().preloadEffect(file); }

} // namespace stagekit
