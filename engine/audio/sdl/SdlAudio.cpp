#include "engine/audio/sdl/SdlAudio.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/sdl/SdlLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace stagekit {

// The mixer's entry points, found in the library once a sound device is up.
struct SdlAudio::Mixer {
    // decltype takes the signatures from SDL_mixer.h without calling or linking the functions, so
    // a pointer cannot drift from the header's declaration.
    decltype(&::Mix_Init) Init;
    decltype(&::Mix_Quit) Quit;
    decltype(&::Mix_OpenAudio) OpenAudio;
    decltype(&::Mix_CloseAudio) CloseAudio;
    decltype(&::Mix_AllocateChannels) AllocateChannels;
    decltype(&::Mix_LoadMUS) LoadMUS;
    decltype(&::Mix_FreeMusic) FreeMusic;
    decltype(&::Mix_PlayMusic) PlayMusic;
    decltype(&::Mix_HaltMusic) HaltMusic;
    decltype(&::Mix_PauseMusic) PauseMusic;
    decltype(&::Mix_ResumeMusic) ResumeMusic;
    decltype(&::Mix_PlayingMusic) PlayingMusic;
    decltype(&::Mix_PausedMusic) PausedMusic;
    decltype(&::Mix_VolumeMusic) VolumeMusic;
    decltype(&::Mix_LoadWAV) LoadWAV;
    decltype(&::Mix_FreeChunk) FreeChunk;
    decltype(&::Mix_PlayChannel) PlayChannel;
    decltype(&::Mix_HaltChannel) HaltChannel;
    decltype(&::Mix_Playing) Playing;
    decltype(&::Mix_Pause) Pause;
    decltype(&::Mix_Resume) Resume;
    decltype(&::Mix_Volume) Volume;
};

namespace {
// Clamping comes before scaling because SDL_mixer takes a negative volume as a question, not a
// setting. With a maximum of 128, 0.5 gives 64 and 1.7 gives 128.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Returns the reason for a failure; loadMixer() reads an empty text as success. A function added
// to Mixer needs an entry here too, or its pointer stays null.
std::string bindMixer(SdlAudio::Mixer& m) {
    const LibraryEntry entries[] = {
        libraryEntry("Mix_Init", m.Init),
        libraryEntry("Mix_Quit", m.Quit),
        libraryEntry("Mix_OpenAudio", m.OpenAudio),
        libraryEntry("Mix_CloseAudio", m.CloseAudio),
        libraryEntry("Mix_AllocateChannels", m.AllocateChannels),
        libraryEntry("Mix_LoadMUS", m.LoadMUS),
        libraryEntry("Mix_FreeMusic", m.FreeMusic),
        libraryEntry("Mix_PlayMusic", m.PlayMusic),
        libraryEntry("Mix_HaltMusic", m.HaltMusic),
        libraryEntry("Mix_PauseMusic", m.PauseMusic),
        libraryEntry("Mix_ResumeMusic", m.ResumeMusic),
        libraryEntry("Mix_PlayingMusic", m.PlayingMusic),
        libraryEntry("Mix_PausedMusic", m.PausedMusic),
        libraryEntry("Mix_VolumeMusic", m.VolumeMusic),
        libraryEntry("Mix_LoadWAV", m.LoadWAV),
        libraryEntry("Mix_FreeChunk", m.FreeChunk),
        libraryEntry("Mix_PlayChannel", m.PlayChannel),
        libraryEntry("Mix_HaltChannel", m.HaltChannel),
        libraryEntry("Mix_Playing", m.Playing),
        libraryEntry("Mix_Pause", m.Pause),
        libraryEntry("Mix_Resume", m.Resume),
        libraryEntry("Mix_Volume", m.Volume),
    };
    return openLibrary("libSDL2_mixer-2.0.so.0", entries, std::size(entries));
}

// Where a machine has no sound card, the sound system's own libraries write a
// page of errors straight to the standard error while a device is probed; the
// game says it once, in a line of its own, after this has let go again.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// Needs the audio subsystem to be up. It asks for the same rate, format, channels and buffer as
// open() later asks of the mixer, but lets SDL change them, so it fails only where no device opens
// at all.
bool deviceOpens(const SdlLibrary& sdl) {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = MIX_DEFAULT_FORMAT;
    want.channels = 2;
    want.samples = 1024;
    const SDL_AudioDeviceID device = sdl.OpenAudioDevice(nullptr, 0, &want, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device == 0) return false;
    // Closed at once so that the trial does not hold the device when the mixer opens its own.
    sdl.CloseAudioDevice(device);
    return true;
}

// SDL_mixer brings its decoders and synthesiser with it (MIDI, MP3, FLAC, Opus and
// what those need in turn): megabytes of libraries that a machine with no sound
// device, and scripted play, would map for nothing. It is loaded when a device
// first opens and stays loaded for the rest of the run.
const SdlAudio::Mixer* loadMixer(std::string& why) {
    // Both statics are set up on the first call, and error's initialiser fills mixer, so mixer
    // must stand first. A failure is remembered as well: later calls give the same reason without
    // trying again.
    static SdlAudio::Mixer mixer{};
    static const std::string error = bindMixer(mixer);
    why = error;
    return error.empty() ? &mixer : nullptr;
}
} // namespace

bool SdlAudio::open() {
    std::string why;
    sdl_ = loadSdl(why);
    if (!sdl_) {
        log("audio: no sound library (%s); playing silently", why.c_str());
        return false;
    }
    // SDL is asked first whether a device opens at all: where none does (no
    // sound card, a virtual display), the mixer is never loaded.
    bool initialised = false, opens = false;
    {
        QuietStderr quiet;
        initialised = sdl_->InitSubSystem(SDL_INIT_AUDIO) == 0;
        opens = initialised && deviceOpens(*sdl_);
    }
    if (!initialised) {
        log("audio: no sound device (%s); playing silently", sdl_->GetError());
        return false;
    }
    if (!opens) {
        log("audio: cannot open the sound device (%s); playing silently", sdl_->GetError());
        sdl_->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix_ = loadMixer(why);
    if (!mix_) {
        log("audio: no sound mixer (%s); playing silently", why.c_str());
        sdl_->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix_->Init(MIX_INIT_OGG | MIX_INIT_MP3);
    bool mixing = false;
    {
        QuietStderr quiet;
        mixing = mix_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }
    if (!mixing) {
        log("audio: cannot open the sound device (%s); playing silently", sdl_->GetError());
        mix_->Quit();
        sdl_->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channelIds_.assign(static_cast<std::size_t>(mix_->AllocateChannels(32)), 0);
    open_ = true;
    return true;
}

// Sound stops before its data is freed, and data is freed before the mixer closes. -1 stands for
// every channel.
SdlAudio::~SdlAudio() {
    if (!open_) return;
    mix_->HaltChannel(-1);
    mix_->HaltMusic();
    if (music_) mix_->FreeMusic(music_);
    // Files that could not be loaded are kept as null entries, hence the test.
    for (auto& [name, c] : chunks_)
        if (c) mix_->FreeChunk(c);
    mix_->CloseAudio();
    mix_->Quit();
    sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

// The old music stops first, so it is gone even when the new file is missing or cannot be played.
void SdlAudio::playMusic(const std::string& file, bool loop) {
    if (!open_) return;
    stopMusic();
    const std::string path = FileUtils::instance().fullPathFor(file);
    if (path.empty()) return;
    music_ = mix_->LoadMUS(path.c_str());
    if (!music_) {
        log("audio: music \"%s\" cannot be played (%s)", path.c_str(), sdl_->GetError());
        return;
    }
    // Music takes a number of plays, with -1 for no end; PlayChannel in playEffect() takes a
    // number of repeats, so there 0 means once.
    mix_->PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudio::stopMusic() {
    if (!open_ || !music_) return;
    mix_->HaltMusic();
    mix_->FreeMusic(music_);
    // Cleared so that neither the next stopMusic() nor the destructor frees it again.
    music_ = nullptr;
}

void SdlAudio::pauseMusic() {
    if (open_) mix_->PauseMusic();
}
void SdlAudio::resumeMusic() {
    if (open_) mix_->ResumeMusic();
}
// SDL_mixer counts paused music as playing, so the pause has to be asked about separately.
bool SdlAudio::isMusicPlaying() const { return open_ && music_ && mix_->PlayingMusic() && !mix_->PausedMusic(); }
void SdlAudio::setMusicVolume(float v) {
    if (open_) mix_->VolumeMusic(mixVolume(v));
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    // Kept by the file it was read from: a name may stand for another file
    // once the language changes.
    const std::string path = FileUtils::instance().fullPathFor(file);
    if (path.empty()) return nullptr;
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* c = mix_->LoadWAV(path.c_str());
    if (!c) log("audio: effect \"%s\" cannot be played (%s)", path.c_str(), sdl_->GetError());
    chunks_.emplace(path, c);  // a broken file is reported once
    return c;
}

// An id comes back even when nothing sounds, so the caller cannot tell silence from success;
// stopping such an id finds no channel and does nothing.
unsigned SdlAudio::playEffect(const std::string& file, bool loop) {
    const unsigned id = nextId_++;
    // After the largest unsigned value the counter wraps to 0, which is kept for unused channels.
    if (nextId_ == 0) nextId_ = 1;
    if (!open_) return id;
    Mix_Chunk* c = chunk(file);
    if (!c) return id;
    // -1 picks a free channel. When all are busy the result is -1 and the effect is dropped.
    const int ch = mix_->PlayChannel(-1, c, loop ? -1 : 0);
    if (ch >= 0 && static_cast<std::size_t>(ch) < channelIds_.size()) {
        // Volume belongs to the channel, and which channel it is becomes known only once the
        // effect has started.
        mix_->Volume(ch, effectsVolume_);
        channelIds_[static_cast<std::size_t>(ch)] = id;
    }
    return id;
}

// Slots are not cleared when an effect ends, so Playing() is asked as well. If channel 3 played id
// 7 and now plays id 9, its slot holds 9 and stopEffect(7) leaves it alone.
void SdlAudio::stopEffect(unsigned id) {
    if (!open_) return;
    // A channel since reused by a newer effect keeps playing that one.
    for (std::size_t ch = 0; ch < channelIds_.size(); ++ch)
        if (channelIds_[ch] == id && mix_->Playing(static_cast<int>(ch))) mix_->HaltChannel(static_cast<int>(ch));
}

void SdlAudio::stopAllEffects() {
    if (open_) mix_->HaltChannel(-1);
}
void SdlAudio::pauseAllEffects() {
    if (open_) mix_->Pause(-1);
}
void SdlAudio::resumeAllEffects() {
    if (open_) mix_->Resume(-1);
}
// The value is kept even while closed, because playEffect() gives it to each channel it starts.
void SdlAudio::setEffectsVolume(float v) {
    effectsVolume_ = mixVolume(v);
    if (open_) mix_->Volume(-1, effectsVolume_);
}
// Loads the file into chunks_ now, so the first playEffect() with the same name does not wait for
// the disk.
void SdlAudio::preloadEffect(const std::string& file) {
    if (open_) chunk(file);
}

} // namespace stagekit
