#pragma once
// Steps shared by the adventure scenarios: opening a level straight away with
// chosen globals and a seed, reading the question a child sees, and tapping
// the pad's keys where they sit.
#include "GameFixture.h"
#include "adventure/Playarea.h"
#include "shell/Globals.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItem.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

struct Level {
    int op = 1, level = 3, character = 1, hint = 2;
    std::uint64_t seed = 7;
};

class AdventureFixture : public GameFixture {
protected:
    // A fresh install, past the splash, then the adventure as the level select
    // would open it.
    void open(const Level& l) {
        launch();
        frames(1);
        reopen(l);
    }
    // The adventure again on the same install (a replay, another level).
    void reopen(const Level& l) {
        Which_Operator = l.op;
        level_no = l.level;
        Which_Character = l.character;
        hint_display = l.hint;
        driver().seed(l.seed);
        director().replaceScene(Playarea::scene());
        frames(1);
        ASSERT_EQ(screenName(), "Playarea");
    }

public:
    // The running scene's screen, when it is the adventure.
    static Playarea* playarea() {
        stagekit::Scene* s = runningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<Playarea*>(s->getChildren().front()) : nullptr;
    }
    // A picture among the adventure's own children (cheaper than a search of the whole tree).
    static stagekit::Node* child(const std::string& file) {
        for (stagekit::Node* n : playarea()->getChildren())
            if (n->pictureName() == file) return n;
        return nullptr;
    }
    // The newest label showing `text`.
    static stagekit::Node* newestLabel(const std::string& text) {
        const auto& all = playarea()->getChildren();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->labelText() == text) return *it;
        return nullptr;
    }
    static stagekit::Value state() { return playarea()->liveState(); }
    static int get(const char* key) { return static_cast<int>(state()[key].asInt()); }

    // The character sprite of the chosen character.
    static stagekit::Node* hero() {
        const std::string files[] = {"Character1.png", "Character2.png", "Character3_1.png"};
        return child(files[std::clamp(Which_Character, 1, 3) - 1]);
    }

    // Where key k (1-9 digits, 10 the zero, 11 the erase key) shows its face.
    static stagekit::Node* keyFace(int k) {
        char off[32], on[32];
        std::snprintf(off, sizeof off, "Btn_Off%d.png", k);
        std::snprintf(on, sizeof on, "Btn_On%d.png", k);
        if (stagekit::Node* n = child(off)) return n;
        return child(on);
    }
    void key(int k) { tap(keyFace(k)); }
    // Types n on the pad: one key below 10, the tens then the units above.
    void type(int n) {
        auto digitKey = [](int d) { return d == 0 ? 10 : d; };
        if (n >= 10) key(digitKey(n / 10));
        key(digitKey(n % 10));
    }

    // The answer to what the child is asked: the sum, difference, product or
    // quotient of the question's text, or the number of coins in a cluster.
    static std::optional<int> shownAnswer() {
        const stagekit::Value s = state();
        if (s["Object_Kind"].asInt() == 5) return static_cast<int>(s["Coin_Count"].asInt());
        int a = 0, b = 0;
        char op = 0;
        if (std::sscanf(s["Question"].asString().c_str(), "%d %c %d", &a, &op, &b) != 3) return std::nullopt;
        switch (op) {
        case '+': return a + b;
        case '-': return a - b;
        case 'x': return a * b;
        case '/': return b ? std::optional<int>(a / b) : std::nullopt;
        default: return std::nullopt;
        }
    }

    // Steps frames until `done` holds or `seconds` have gone by; true if it held.
    template <class Pred>
    bool until(Pred done, double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // Waits for a question that can be answered with the character standing
    // in a lane and the pad open.
    bool nextOpenQuestion(double seconds = 8) {
        return until([] { return state()["Question_Open"].asBool() && get("Keypad_Open") == 1 && settled(); },
                     seconds);
    }
    // The character stands in its lane (bobbing), not moving between lanes.
    static bool settled() {
        const float y = hero()->getPositionY();
        for (float row : {330.0f, 337.0f, 350.0f, 550.0f, 560.0f})
            if (std::abs(y - row) <= 6) return true;
        return false;
    }
    // Answers the current question as a child would, from what it shows.
    void answerShown() {
        auto a = shownAnswer();
        ASSERT_TRUE(a.has_value()) << state()["Question"].asString();
        type(*a);
    }

    // Plays on until `done` holds, answering every open question `answers`
    // accepts (by its kind) as soon as the character stands in its lane;
    // the others ride on to hit, to be picked up or to pass by.
    template <class Done, class Answers>
    bool playUntil(Done done, Answers answers, double seconds = 120) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (done()) return true;
            const stagekit::Value s = state();
            if (s["Question_Open"].asBool() && s["Keypad_Open"].asInt() == 1 && s["Digit_Count"].asInt() == 0 &&
                settled() && answers(static_cast<int>(s["Object_Kind"].asInt()))) {
                answerShown();
                continue;
            }
            frames(1);
        }
        return done();
    }
    static bool everything(int) { return true; }
    // Signs, houses and rockets only: chests are left to be picked up, coins to pass.
    static bool hazards(int kind) { return kind >= 1 && kind <= 3; }

    // A touch handed straight to the screen, without a frame in between.
    static void press(stagekit::Vec2 at) {
        stagekit::Touch t(1, at);
        playarea()->ccTouchesBegan({&t});
    }
    static stagekit::Vec2 keyAt(int k) { return {48 + 94.0f * static_cast<float>(k - 1), 160}; }

    // The hearts from the left.
    static std::vector<stagekit::Node*> hearts() {
        std::vector<stagekit::Node*> h;
        for (stagekit::Node* n : playarea()->getChildren())
            if (n->pictureName() == "Life.png") h.push_back(n);
        std::sort(h.begin(), h.end(), [](auto* a, auto* b) { return a->getPositionX() < b->getPositionX(); });
        return h;
    }

    static stagekit::MenuItem* item(int tag) {
        for (stagekit::Node* n : stagekit::Driver::allNodes())
            if (auto* it = dynamic_cast<stagekit::MenuItem*>(n); it && n->getTag() == tag && it->isEffectivelyVisible())
                return it;
        return nullptr;
    }
    static bool played(const std::string& file) {
        auto all = sounds();
        return std::any_of(all.begin(), all.end(), [&](const stagekit::AudioEvent& e) {
            return e.op == stagekit::AudioOp::PlayEffect && e.file == file;
        });
    }
    static int playedCount(const std::string& file) {
        auto all = sounds();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const stagekit::AudioEvent& e) {
            return e.op == stagekit::AudioOp::PlayEffect && e.file == file;
        }));
    }
};

// The adventure with the kinds of its objects chosen in advance; chests once
// the list is used up.
class ScriptedKinds : public Playarea {
public:
    STAGEKIT_CREATE_FUNC(ScriptedKinds)
    static inline std::vector<int> script;
    static inline std::size_t next = 0;
    static stagekit::Scene* with(std::vector<int> kinds) {
        script = std::move(kinds);
        next = 0;
        return tallydoo::sceneWith<ScriptedKinds>();
    }

protected:
    std::unique_ptr<QuestionPolicy> makePolicy() const override {
        struct Scripted : SingleOperatorQuestions {
            int drawKind() override { return next < script.size() ? script[next++] : 4; }
        };
        return std::make_unique<Scripted>();
    }
};
