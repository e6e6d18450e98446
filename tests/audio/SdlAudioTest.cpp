// Sound through SDL_mixer, on SDL's silent "dummy" device where a test needs one.
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace stagekit;
namespace fs = std::filesystem;

namespace {

// Runs SdlAudio once without a usable device and once on an open one. The fixture gives each test
// a folder with a one-second tune, makes it the asset root and gathers log lines, so that tests
// can count messages. The driver is chosen through the environment before open() is called.
// Whether the mixer library is loaded is read from the process's own memory map, so the silent
// test needs a process where nothing has mapped it yet.
bool mixerMapped() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("libSDL2_mixer") != std::string::npos) return true;
    return false;
}

// A second of 16-bit mono silence as a plain WAV file.
void writeWav(const fs::path& path) {
    const std::uint32_t rate = 22050, samples = rate, bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 36 bytes of remaining headers and 44100 of sound make
    // 44136.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);           // the format block's size
    u16(1);            // PCM
    u16(1);            // one channel
    u32(rate);
    u32(rate * 2);     // bytes a second
    u16(2);            // bytes a frame
    u16(16);           // bits a sample
    out.write("data", 4);
    u32(bytes);
    const std::vector<char> silence(bytes, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tallydoo-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        writeWav(dir_ / "tune.wav");
        FileUtils::instance().setAssetRoot(dir_.string());
        setLogObserver([this](const std::string&, const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        // The observer holds a pointer to this fixture, so it must go before the fixture does.
        setLogObserver(nullptr);
        fs::remove_all(dir_);
    }
    // Counts lines, not occurrences: a line naming the part twice adds one.
    int logged(const std::string& part) const {
        int n = 0;
        for (const auto& l : log_) n += l.find(part) != std::string::npos;
        return n;
    }

    fs::path dir_;
    std::vector<std::string> log_;
};

TEST_F(SdlAudioTest, WithNoSoundDeviceTheGamePlaysSilentlyAndNeverMapsTheMixer) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudio audio;
    EXPECT_FALSE(audio.open());
    EXPECT_EQ(logged("playing silently"), 1);
    audio.playMusic("tune.wav", true);
    EXPECT_FALSE(audio.isMusicPlaying());
    // Effects get distinct ids even in silence, and stopping one must do no harm.
    const unsigned a = audio.playEffect("tune.wav", false), b = audio.playEffect("tune.wav", false);
    EXPECT_NE(a, b);
    audio.stopEffect(a);
    EXPECT_FALSE(mixerMapped());
}

TEST_F(SdlAudioTest, AnOpenDevicePlaysPausesAndStopsMusicAndReportsABrokenEffectOnce) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio;
    ASSERT_TRUE(audio.open());
    EXPECT_TRUE(mixerMapped());
    audio.setMusicVolume(0.5f);
    audio.playMusic("tune.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    // A paused tune counts as not playing, though resumeMusic() can bring it back.
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());

    audio.preloadEffect("tune.wav");
    const unsigned id = audio.playEffect("tune.wav", true);
    audio.stopEffect(id);
    audio.playEffect("missing.wav", false);
    audio.playEffect("missing.wav", false);
    EXPECT_EQ(logged("cannot be played"), 0);  // no such file: nothing to report
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // effect is played.
    std::ofstream(dir_ / "broken.wav") << "not a sound";
    audio.playEffect("broken.wav", false);
    audio.playEffect("broken.wav", false);
    // Two attempts, one line: the failure is reported only the first time.
    EXPECT_EQ(logged("broken.wav"), 1);
}

} // namespace
