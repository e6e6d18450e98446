#pragma once
#include <string>

namespace stagekit {

class RecordingAudio;

// What actually makes sound. Volumes here are 0..1; files are names in the
// asset folder.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    // Returns an id for stopEffect; never 0.
    virtual unsigned playEffect(const std::string& file, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& file) = 0;
};

// The audio calls the game makes: background music and sound effects.
// Volumes arrive as 0..10, 10 being full; values outside are clamped with a
// log line. Until a real backend is set, every call goes to a recorder.
class Audio {
public:
    // Not owned; nullptr goes back to the recorder.
    static void setBackend(AudioBackend* backend);
    static AudioBackend& backend();
    // The default backend, also handy for reading back what was played.
    static RecordingAudio& recorder();

    static void playMusic(const std::string& file, bool loop = false);
    static void stopMusic();
    static void pauseMusic();
    static void resumeMusic();
    static bool isMusicPlaying();
    static void setMusicVolume(float volume);
    // The last volume the game set (0..10); full until then.
    static float musicVolume();

    static unsigned playEffect(const std::string& file, bool loop = false);
    static void stopEffect(unsigned id);
    static void stopAllEffects();
    static void pauseAllEffects();
    static void resumeAllEffects();
    static void setEffectsVolume(float volume);
    static float effectsVolume();
    static void preloadEffect(const std::string& file);
};

} // namespace stagekit
