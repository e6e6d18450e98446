// The voice that reads each sum aloud for a child who cannot read yet: what
// it says as a question opens (heard in the dump's `sounds`), in each of the
// six languages with that language's own recordings, that an answer
// stops it, that the story's captions wait for one another, the help card,
// and that with the setting off the game sounds exactly as it always has.
#include "AdventureSteps.h"

#include "kit/Voice.h"
#include "shell/Language.h"
#include "menus/Story_View.h"
#include "minigames/SumOn_Playarea.h"

#include "engine/audio/WavLength.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>

namespace {

bool isClip(const std::string& file) { return file.rfind("say/", 0) == 0; }

// The clips started since the last dump, in order.
std::vector<std::string> said(const stagekit::Value& dump) {
    std::vector<std::string> out;
    const stagekit::Value& sounds = dump["sounds"];
    for (std::size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i]["op"].asString() == "playEffect" && isClip(sounds[i]["file"].asString()))
            out.push_back(sounds[i]["file"].asString());
    return out;
}

// The words a child should hear for the question on screen.
std::vector<std::string> expectedFor(const stagekit::Value& state) {
    const int kind = static_cast<int>(state["Object_Kind"].asInt());
    if (kind == 5) return {"say/how_many_coins.wav"};
    if (kind == 4) return {};
    int a = 0, b = 0;
    char op = 0;
    std::sscanf(state["Question"].asString().c_str(), "%d %c %d", &a, &op, &b);
    const char* word = op == '+' ? "plus" : op == '-' ? "minus" : op == 'x' ? "times" : "divided_by";
    return {"say/" + std::to_string(a) + ".wav", std::string("say/") + word + ".wav", "say/" + std::to_string(b) + ".wav"};
}

} // namespace

class VoiceFixture : public AdventureFixture {
protected:
    void TearDown() override {
        tallydoo::Language::setAsked("");
        AdventureFixture::TearDown();
    }
    void openWithVoice(const Level& l, bool on) {
        launch();
        frames(1);
        if (on) tallydoo::Voice::setEnabled(true);
        reopen(l);
    }
    // The label of the latest question: a new one is a new node, even when it reads the same.
    static const stagekit::Node* questionNode() { return newestLabel(state()["Question"].asString()); }
};

TEST_F(VoiceFixture, EverySumOfEachOperationIsReadAsItOpens) {
    const Level levels[] = {{.op = 1, .level = 3}, {.op = 2, .level = 5}, {.op = 3, .level = 7}, {.op = 4, .level = 7}};
    for (const Level& l : levels) {
        SCOPED_TRACE("operator " + std::to_string(l.op));
        openWithVoice(l, true);
        // The first question opens with the level; each dump holds what was said since the last.
        for (int question = 0; question < 3; ++question) {
            if (question > 0) {
                const stagekit::Node* asked = questionNode();
                ASSERT_TRUE(until([&] { return questionNode() != asked; }, 8));
            }
            const stagekit::Value opened = state();
            wait(3);  // long enough for any sum to be read whole, short of the next question
            EXPECT_EQ(said(dump()), expectedFor(opened)) << opened["Question"].asString();
        }
    }
}

TEST_F(VoiceFixture, EachLanguageReadsTheSumsInItsOwnVoice) {
    for (const tallydoo::LanguageRow& lang : tallydoo::Language::all()) {
        const std::string code = lang.code;
        SCOPED_TRACE(code);
        tallydoo::Language::setAsked(code);
        openWithVoice({.op = 3, .level = 6, .seed = 5}, true);
        ASSERT_EQ(tallydoo::Language::current(), code);
        for (int question = 0; question < 2; ++question) {
            if (question > 0) {
                const stagekit::Node* asked = questionNode();
                ASSERT_TRUE(until([&] { return questionNode() != asked; }, 8));
            }
            const stagekit::Value opened = state();
            wait(3);
            const std::vector<std::string> heard = said(dump());
            EXPECT_EQ(heard, expectedFor(opened)) << opened["Question"].asString();
            // The names are the same in every language; what a child hears is
            // the language's own recording of each.
            for (const std::string& clip : heard) {
                const std::string file = stagekit::FileUtils::instance().findAsset(clip);
                const std::string own = code == "en" ? "/" + clip : "/lang/" + code + "/" + clip;
                EXPECT_EQ(file.size() >= own.size() ? file.substr(file.size() - own.size()) : file, own);
            }
        }
        // The number said for a right answer is the language's too.
        const std::string right = stagekit::FileUtils::instance().findAsset("7.mp3");
        EXPECT_EQ(right.find("/lang/" + code + "/") != std::string::npos, code != "en") << right;
    }
}

TEST_F(VoiceFixture, TheFirstLessonReadsItsSumAndEachHintAsItComesDown) {
    openWithVoice({.op = 1, .level = 1, .hint = 1}, true);
    wait(5);  // the house and "1 + 3" ride in for 2 s, the hint comes down and is read
    ASSERT_EQ(get("Tutorial_Step"), 1);
    EXPECT_EQ(said(dump()), (std::vector<std::string>{"say/1.wav", "say/plus.wav", "say/3.wav", "say/what_is_the_answer.wav"}));
    key(4);
    wait(3);  // the right answer, the jump, then the next hint
    ASSERT_EQ(get("Tutorial_Step"), 2);
    EXPECT_EQ(said(dump()), (std::vector<std::string>{"say/count_the_coins.wav"}));
    key(4);
    wait(4);  // the coins are collected, the rocket rides in, the hint to erase comes down
    ASSERT_EQ(get("Tutorial_Step"), 3);
    EXPECT_EQ(said(dump()), (std::vector<std::string>{"say/to_delete_your_answer.wav", "say/tap_the_stage_or_the_X.wav"}));
    key(11);
    wait(5);
    ASSERT_EQ(get("Tutorial_Step"), 4);
    EXPECT_EQ(said(dump()),
              (std::vector<std::string>{"say/then_type_the_right_answer.wav", "say/1.wav", "say/plus.wav", "say/0.wav"}));
}

TEST_F(VoiceFixture, AnAnswerWhileTheSumIsReadStopsTheVoice) {
    openWithVoice({.op = 4, .level = 7}, true);
    ASSERT_TRUE(nextOpenQuestion());
    tallydoo::Voice::shared().say({"say/1.wav", "say/2.wav", "say/3.wav", "say/4.wav"});
    ASSERT_TRUE(tallydoo::Voice::shared().speaking());
    forgetSounds();
    answerShown();
    EXPECT_FALSE(tallydoo::Voice::shared().speaking());
    bool stopped = false;
    for (const stagekit::AudioEvent& e : sounds()) stopped = stopped || e.op == stagekit::AudioOp::StopEffect;
    EXPECT_TRUE(stopped);
    // Nothing more is said until the next question opens.
    const stagekit::Node* answered = questionNode();
    for (int f = 0; f < 60; ++f) {
        frames(1);
        if (questionNode() != answered) break;
        for (const stagekit::AudioEvent& e : sounds())
            ASSERT_FALSE(e.op == stagekit::AudioOp::PlayEffect && isClip(e.file)) << e.file;
    }
}

TEST_F(VoiceFixture, TheStoryCaptionsAreReadInTurnAsTheirPanelsShowAndTheHelpCardUntilItIsTapped) {
    launch();
    frames(1);
    tallydoo::Voice::setEnabled(true);
    director().replaceScene(Story_View::scene());
    frames(1);
    forgetSounds();
    // Panels show a second or so apart; their captions take longer to say, so
    // each waits for the one before to end, and a page waits for its captions.
    struct Heard {
        std::string clip;
        double at;
    };
    std::vector<Heard> heard;
    for (int f = 0; f < 45 * 60 && screenName() == "Story_View"; ++f) {
        frames(1);
        for (const stagekit::AudioEvent& e : stagekit::Audio::recorder().takeEvents())
            if (e.op == stagekit::AudioOp::PlayEffect && e.file.rfind("say/Story", 0) == 0)
                heard.push_back({e.file, driver().gameTime()});
    }
    ASSERT_EQ(heard.size(), static_cast<std::size_t>(Story_View::kPanels));
    for (int i = 0; i < Story_View::kPanels; ++i) {
        EXPECT_EQ(heard[i].clip, "say/Story" + std::to_string(i + 1) + ".wav");
        if (i == 0) continue;
        const double length =
            stagekit::wavSeconds(stagekit::FileUtils::instance().findAsset(heard[i - 1].clip)).value_or(0);
        EXPECT_GT(length, 1.0);
        EXPECT_GE(heard[i].at - heard[i - 1].at, length - 1.0 / 60) << heard[i].clip;
    }

    wait(1.2);  // the fade
    EXPECT_EQ(screenName(), "Playarea");  // the story ends once all is said

    // Leaving the story stops it mid-page.
    director().replaceScene(Story_View::scene());
    wait(3);
    ASSERT_TRUE(tallydoo::Voice::shared().speaking());
    back();
    frames(1);
    EXPECT_FALSE(tallydoo::Voice::shared().speaking());

    // A mini-game's help card is read while it is up; a tap on it stops the voice.
    store().setBool(Keys::SumOnHelp, true);
    director().replaceScene(SumOn_Playarea::scene());
    frames(2);
    EXPECT_TRUE(played("say/Hint_Sumon.wav"));
    ASSERT_TRUE(tallydoo::Voice::shared().speaking());
    tap(512, 384);
    frames(1);
    EXPECT_FALSE(tallydoo::Voice::shared().speaking());
    // Left by the back key while its help is read, the game takes the voice with it.
    store().setBool(Keys::SumOnHelp, true);
    director().replaceScene(SumOn_Playarea::scene());
    frames(2);
    ASSERT_TRUE(tallydoo::Voice::shared().speaking());
    back();
    frames(1);
    EXPECT_FALSE(tallydoo::Voice::shared().speaking());
}

TEST_F(VoiceFixture, WithTheSettingOffTheSoundsAreExactlyThoseOfAGameWithoutAVoice) {
    // The same seeded level played twice, every question answered the same way:
    // first on a profile that never touched the setting, then with it on.
    auto play = [this](bool on) {
        openWithVoice({.op = 1, .level = 4, .seed = 11}, on);
        forgetSounds();
        EXPECT_TRUE(playUntil([] { return get("Right_Count") == 4; }, everything));
        wait(2);
        return sounds();
    };
    const std::vector<stagekit::AudioEvent> off = play(false);
    const std::vector<stagekit::AudioEvent> on = play(true);
    // Taken out of the second: the clips, and the stops of clips an answer cut short.
    std::vector<stagekit::AudioEvent> onWithoutVoice;
    std::vector<unsigned> otherIds;
    int clips = 0;
    for (const stagekit::AudioEvent& e : on) {
        if (e.op == stagekit::AudioOp::PlayEffect && isClip(e.file)) ++clips;
        else if (e.op == stagekit::AudioOp::StopEffect && !std::count(otherIds.begin(), otherIds.end(), e.id)) continue;
        else onWithoutVoice.push_back(e);
        if (e.op == stagekit::AudioOp::PlayEffect && !isClip(e.file)) otherIds.push_back(e.id);
    }
    ASSERT_GT(clips, 0);
    for (const stagekit::AudioEvent& e : off) EXPECT_FALSE(isClip(e.file)) << e.file;
    // Effect ids differ once clips have taken some; what was played, and when in the order, does not.
    ASSERT_EQ(off.size(), onWithoutVoice.size());
    for (std::size_t i = 0; i < off.size(); ++i) {
        EXPECT_EQ(off[i].op, onWithoutVoice[i].op) << i;
        EXPECT_EQ(off[i].file, onWithoutVoice[i].file) << i;
    }
}
