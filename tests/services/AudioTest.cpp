/*
 * Drives the static Audio functions and checks what arrives at the backend behind them: rescaled
 * volumes, events in call order, and a built-in recorder that takes over when no backend is set.
 * The fixture puts its own RecordingAudio behind Audio and collects log lines, and the tests read
 * their results back from both. Backend, log echo and log observer outlive a single test, so
 * TearDown has to put them back.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>

using stagekit::Audio;
using stagekit::AudioEvent;
using stagekit::AudioOp;
using stagekit::RecordingAudio;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        stagekit::setLogEcho(false);
        // The observer captures this, so it must be removed before the fixture is destroyed.
        stagekit::setLogObserver([this](const std::string&, const std::string& line) { logs.push_back(line); });
        Audio::setBackend(&audio);
    }
    void TearDown() override {
        // Audio was given the address of a member, which must not stay registered once the fixture
        // is gone.
        Audio::setBackend(nullptr);
        stagekit::setLogObserver(nullptr);
        stagekit::setLogEcho(true);
    }
    RecordingAudio audio;
    std::vector<std::string> logs;
};

TEST_F(AudioTest, VolumesFromZeroToTenReachTheBackendAsZeroToOne) {
    const struct {
        // The caller's scale runs from 0 to 10 and the backend's from 0 to 1. A given 12 is held
        // to level 10 and sent as 1.0; NAN counts as 0.
        float given, level, backend;
        bool logs;
    } cases[] = {
        {10, 10, 1.f, false}, {0, 0, 0.f, false},  {5, 5, 0.5f, false},
        {12, 10, 1.f, true},  {-3, 0, 0.f, true},  {NAN, 0, 0.f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // The log count is exact per case: for 12 the music and the effects setter each log one
        // line, giving 2.
        logs.clear();
        Audio::setMusicVolume(c.given);
        Audio::setEffectsVolume(c.given);
        EXPECT_EQ(Audio::musicVolume(), c.level);
        EXPECT_EQ(Audio::effectsVolume(), c.level);
        EXPECT_FLOAT_EQ(audio.musicVolume(), c.backend);
        EXPECT_FLOAT_EQ(audio.effectsVolume(), c.backend);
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

    // The isMusicPlaying queries leave no event here. The ids returned by playEffect show that the
    // stop names the first effect, not the second.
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
    EXPECT_TRUE(audio.takeEvents().empty());
    EXPECT_STREQ(stagekit::audioOpName(AudioOp::PlayEffect), "playEffect");
}

TEST_F(AudioTest, WithoutABackendTheProcessRecorderHearsEverything) {
    Audio::setBackend(nullptr);
    // This recorder is shared by the whole process, so events left by earlier tests would spoil
    // the count of one.
    Audio::recorder().takeEvents();
    Audio::playEffect("coin.mp3");
    ASSERT_EQ(Audio::recorder().events().size(), 1u);
    EXPECT_EQ(Audio::recorder().events()[0].file, "coin.mp3");
    EXPECT_TRUE(audio.events().empty());
    Audio::recorder().takeEvents();
}

} // namespace
