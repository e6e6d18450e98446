/*
 * Exercises the static audio front end through a recording backend, then checks the playing time
 * computed from hand-built WAV bytes. The fixture puts its own recorder and a log observer in
 * place around each test, so calls made through Audio can be read back as events and log lines.
 * The WAV test uses neither: it assembles files from small byte-building lambdas and writes each
 * to one temporary path.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/WavLength.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

using stagekit::Audio;
using stagekit::AudioEvent;
using stagekit::AudioOp;
using stagekit::RecordingAudio;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        stagekit::setLogEcho(false);
        stagekit::setLogObserver([this](const std::string&, const std::string& line) { logs.push_back(line); });
        Audio::setBackend(&audio);
    }
    // The backend pointer and the observer's captured `this` both refer to the fixture, so they
    // are cleared before it is destroyed.
    void TearDown() override {
        Audio::setBackend(nullptr);
        stagekit::setLogObserver(nullptr);
        stagekit::setLogEcho(true);
    }
    RecordingAudio audio;
    std::vector<std::string> logs;
};

// The level is held to 0 to 10 and the backend gets a tenth of it: 5 arrives as 0.5, while 12 is
// held at 10 and arrives as 1. NaN counts as 0.
TEST_F(AudioTest, VolumesFromZeroToTenReachTheBackendAsZeroToOne) {
    const struct {
        float given, level, backend;
        bool logs;
    } cases[] = {
        {10, 10, 1.f, false}, {0, 0, 0.f, false},  {5, 5, 0.5f, false},
        {12, 10, 1.f, true},  {-3, 0, 0.f, true},  {NAN, 0, 0.f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        logs.clear();
        Audio::setMusicVolume(c.given);
        Audio::setEffectsVolume(c.given);
        EXPECT_EQ(Audio::musicVolume(), c.level);
        EXPECT_EQ(Audio::effectsVolume(), c.level);
        EXPECT_FLOAT_EQ(audio.musicVolume(), c.backend);
        EXPECT_FLOAT_EQ(audio.effectsVolume(), c.backend);
        // Two setters run per case, so a corrected value leaves two lines in all and a value in
        // range leaves none.
        EXPECT_EQ(logs.size(), c.logs ? 2u : 0u);
    }
}

TEST_F(AudioTest, EveryCallIsRecordedInOrderAndTakenOnce) {
    Audio::playMusic("BG.mp3", true);
    EXPECT_TRUE(Audio::isMusicPlaying());
    Audio::pauseMusic();
    EXPECT_FALSE(Audio::isMusicPlaying());
    Audio::resumeMusic();
    EXPECT_TRUE(Audio::isMusicPlaying());
    Audio::preloadEffect("Button_Select.mp3");
    unsigned a = Audio::playEffect("Button_Select.mp3");
    unsigned b = Audio::playEffect("other button.mp3", true);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    Audio::stopEffect(a);
    Audio::pauseAllEffects();
    Audio::resumeAllEffects();
    Audio::stopAllEffects();
    Audio::stopMusic();
    EXPECT_FALSE(Audio::isMusicPlaying());

    // The isMusicPlaying queries add no event. A stop carries the id that playEffect returned, not
    // the file name.
    const std::vector<AudioEvent> expected = {
        {AudioOp::PlayMusic, "BG.mp3", true},
        {AudioOp::PauseMusic, ""},
        {AudioOp::ResumeMusic, ""},
        {AudioOp::PreloadEffect, "Button_Select.mp3"},
        {AudioOp::PlayEffect, "Button_Select.mp3", false, a},
        {AudioOp::PlayEffect, "other button.mp3", true, b},
        {AudioOp::StopEffect, "", false, a},
        {AudioOp::PauseAllEffects, ""},
        {AudioOp::ResumeAllEffects, ""},
        {AudioOp::StopAllEffects, ""},
        {AudioOp::StopMusic, ""},
    };
    EXPECT_EQ(audio.takeEvents(), expected);
    // Taking the events empties the recorder.
    EXPECT_TRUE(audio.takeEvents().empty());
    EXPECT_STREQ(stagekit::audioOpName(AudioOp::PlayEffect), "playEffect");
}

TEST_F(AudioTest, WithoutABackendTheProcessRecorderHearsEverything) {
    Audio::setBackend(nullptr);
    // This recorder is shared beyond the fixture, so earlier events are dropped before counting.
    Audio::recorder().takeEvents();
    Audio::playEffect("coin.mp3");
    ASSERT_EQ(Audio::recorder().events().size(), 1u);
    EXPECT_EQ(Audio::recorder().events()[0].file, "coin.mp3");
    EXPECT_TRUE(audio.events().empty());
    Audio::recorder().takeEvents();
}

} // namespace

// The length of a clip, from its WAV header alone: what the read-aloud queue
// waits before the next clip.
TEST(WavLength, ReadsTheByteRateAndTheDataChunkAndNothingElse) {
    // Lowest byte first: 22050 is 0x5622 and becomes 22 56 00 00.
    auto le32 = [](std::uint32_t v) {
        return std::string{char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff), char(v >> 24 & 0xff)};
    };
    // The size field leaves out the padding byte: "abc" says 3 but takes 4 bytes, and a reader
    // that skips only 3 misses the next chunk.
    auto chunk = [&](const std::string& id, const std::string& body) {
        return id + le32(static_cast<std::uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
    };
    // "fmt " as PCM writes it: format, channels, rate, byte rate, block, bits.
    auto fmt = [&](std::uint32_t byteRate, std::size_t extra = 0) {
        // The explicit length 4 keeps the zero bytes, at which a plain C string would end.
        return chunk("fmt ", std::string("\1\0\1\0", 4) + le32(22050) + le32(byteRate) + std::string("\2\0\x10\0", 4) +
                                 std::string(extra, '\0'));
    };
    // The RIFF size counts the 4 bytes of "WAVE" and the chunks, not the 8 bytes before them.
    auto riff = [&](const std::string& chunks) { return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks; };
    // Seconds are data bytes over byte rate: 22050 / 44100 gives 0.5. No value is expected where
    // either is missing, out of order or the rate is 0.
    struct Case {
        const char* what;
        std::string file;
        std::optional<double> seconds;
    } cases[] = {
        {"plain PCM", riff(fmt(44100) + chunk("data", std::string(22050, '\0'))), 0.5},
        {"ADPCM with a longer fmt and a fact chunk", riff(fmt(8000, 4) + chunk("fact", le32(16000)) + chunk("data", std::string(8000, '\0'))), 1.0},
        {"an odd-sized chunk before the data", riff(fmt(1000) + chunk("LIST", "abc") + chunk("data", std::string(250, '\0'))), 0.25},
        {"no data chunk", riff(fmt(44100)), std::nullopt},
        {"data before fmt", riff(chunk("data", std::string(10, '\0')) + fmt(44100)), std::nullopt},
        {"a byte rate of 0", riff(fmt(0) + chunk("data", std::string(10, '\0'))), std::nullopt},
        {"not RIFF", "ID3\3" + std::string(40, '\0'), std::nullopt},
        {"cut off in the header", riff(fmt(44100)).substr(0, 20), std::nullopt},
    };
    const std::string path = ::testing::TempDir() + "wav-length-test.wav";
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before wavSeconds opens it; each case overwrites the last.
        std::ofstream(path, std::ios::binary) << c.file;
        const std::optional<double> got = stagekit::wavSeconds(path);
        ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.what;
        if (got) {
            EXPECT_NEAR(*got, *c.seconds, 1e-9) << c.what;
        }
    }
    EXPECT_FALSE(stagekit::wavSeconds(path + ".not-there"));
    std::remove(path.c_str());
}
