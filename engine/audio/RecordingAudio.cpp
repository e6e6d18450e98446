/*
 * Stands in for a sound device: each call updates a little state, such as whether music is on, and
 * is appended to a bounded queue through record(). takeEvents() hands the queue over and empties
 * it.
 */
#include "engine/audio/RecordingAudio.h"

#include "engine/base/Log.h"

namespace stagekit {

const char* audioOpName(AudioOp op) {
    switch (op) {
    case AudioOp::PlayMusic: return "playMusic";
    case AudioOp::StopMusic: return "stopMusic";
    case AudioOp::PauseMusic: return "pauseMusic";
    case AudioOp::ResumeMusic: return "resumeMusic";
    case AudioOp::SetMusicVolume: return "setMusicVolume";
    case AudioOp::PlayEffect: return "playEffect";
    case AudioOp::StopEffect: return "stopEffect";
    case AudioOp::StopAllEffects: return "stopAllEffects";
    case AudioOp::PauseAllEffects: return "pauseAllEffects";
    case AudioOp::ResumeAllEffects: return "resumeAllEffects";
    case AudioOp::SetEffectsVolume: return "setEffectsVolume";
    case AudioOp::PreloadEffect: return "preloadEffect";
    }
    return "?";
}

void RecordingAudio::record(AudioEvent event) {
    // The queue is full, so the oldest event makes room and the size never passes kMaxEvents.
    if (events_.size() == kMaxEvents) {
        // Logged once for a run of drops; takeEvents() clears the flag, so a later overflow is
        // logged again.
        if (!dropping_) logTagged("audio", "nobody reads the recorded sounds; dropping the oldest");
        dropping_ = true;
        events_.pop_front();
    }
    events_.push_back(std::move(event));
}

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    music_ = file;
    musicOn_ = true;
    musicPaused_ = false;
    record({AudioOp::PlayMusic, file, loop});
}

void RecordingAudio::stopMusic() {
    musicOn_ = false;
    musicPaused_ = false;
    record({AudioOp::StopMusic, {}});
}

void RecordingAudio::pauseMusic() {
    // Pausing counts only while music is on, so a pause with nothing playing leaves no mark.
    musicPaused_ = musicOn_;
    record({AudioOp::PauseMusic, {}});
}

void RecordingAudio::resumeMusic() {
    musicPaused_ = false;
    record({AudioOp::ResumeMusic, {}});
}

void RecordingAudio::setMusicVolume(float volume) {
    musicVolume_ = volume;
    // The false and 0 fill loop and id, which come before volume in AudioEvent.
    record({AudioOp::SetMusicVolume, {}, false, 0, volume});
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    // The counter wraps to 0 after the largest unsigned value; 0 is not a valid id, so it goes on
    // with 1.
    if (++lastId_ == 0) lastId_ = 1;
    record({AudioOp::PlayEffect, file, loop, lastId_});
    return lastId_;
}

void RecordingAudio::stopEffect(unsigned id) { record({AudioOp::StopEffect, {}, false, id}); }
void RecordingAudio::stopAllEffects() { record({AudioOp::StopAllEffects, {}}); }
void RecordingAudio::pauseAllEffects() { record({AudioOp::PauseAllEffects, {}}); }
void RecordingAudio::resumeAllEffects() { record({AudioOp::ResumeAllEffects, {}}); }

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    record({AudioOp::SetEffectsVolume, {}, false, 0, volume});
}

void RecordingAudio::preloadEffect(const std::string& file) { record({AudioOp::PreloadEffect, file}); }

std::vector<AudioEvent> RecordingAudio::takeEvents() {
    // Moves the events out, which spares copying their strings; the emptied ones are then cleared.
    std::vector<AudioEvent> out(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
    events_.clear();
    dropping_ = false;
    return out;
}

} // namespace stagekit
