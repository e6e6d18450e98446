#pragma once
// Steps of the walk from the splash to a level: the main menu, character
// select, the operator map, level select and the story, with the store
// prepared before the launch the walk starts from. The walk stands on any
// game fixture: the front-end scenarios take the menu's, the mixed adventure
// the adventure's (to answer its questions on the pad).
#include "MenuSteps.h"
#include "adventure/AdventureSteps.h"

#include "engine/director/Transition.h"
#include "engine/nodes/Layer.h"

#include <functional>
#include <string>

template <class Base>
class FrontEndWalk : public Base {
public:
    using Prepare = std::function<void(stagekit::Store&)>;

    // A first launch on 5 March seeds the 5th to the 9th as reward days; the
    // walk starts from a later launch on a day with no reward popup.
    static constexpr const char* kSeedingDay = "2015-03-05 12:00:00";
    static constexpr const char* kWalkDay = "2015-03-20 12:00:00";

    static Prepare coins(int n) {
        return [n](stagekit::Store& s) { s.setInt(Keys::Coin_store, n); };
    }

    static std::string operatorFlag(int op) { return "isPurchase" + std::to_string(op + 1); }
    static stagekit::Node* picture(const std::string& file) { return GameFixture::firstWithPicture(file); }
    static stagekit::Node* operatorButton(int op) { return picture("Map_Operator" + std::to_string(op) + ".png"); }
    static stagekit::Node* priceCloud(int op) { return picture("Cloud_coin" + std::to_string(op - 1) + ".png"); }
    static stagekit::Node* levelButton(int level) { return picture("Level" + std::to_string(level) + ".png"); }
    static stagekit::Node* character(int k) { return picture("choose_char_character-" + std::to_string(k) + ".png"); }

    // The screen layer of class `name` on screen (in a transition too), or null.
    static stagekit::Layer* layer(const std::string& name) {
        auto found = GameFixture::ofClass(name);
        return found.empty() ? nullptr : static_cast<stagekit::Layer*>(found.front());
    }
    static bool inTransition() { return dynamic_cast<stagekit::TransitionScene*>(GameFixture::runningScene()) != nullptr; }
    // The transition running now, of type T, or null.
    template <class T>
    static T* transition() {
        return dynamic_cast<T*>(GameFixture::runningScene());
    }
    // A member of a screen's live state, as the dump shows it.
    static stagekit::Value live(const std::string& name, const std::string& member) {
        stagekit::Layer* l = layer(name);
        return l ? l->liveState()[member] : stagekit::Value();
    }
    static int shown(const std::vector<stagekit::Node*>& nodes) {
        return static_cast<int>(std::count_if(nodes.begin(), nodes.end(),
                                              [](const stagekit::Node* n) { return n->isEffectivelyVisible(); }));
    }
    static int sendScreens(const std::string& screen) {
        auto all = GameFixture::hostCalls();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const stagekit::HostCall& c) {
            return c.method == "sendScreen" && c.text == screen;
        }));
    }

protected:
    // A test may end in the middle of a slide; the slide is let finish so the
    // app closes on a settled scene.
    void TearDown() override {
        for (int i = 0; i < 240 && inTransition(); ++i) this->frames(1);
        Base::TearDown();
    }

    // A first launch seeds the store, `prepare` adds what the scenario needs
    // (coins, bought flags, stars), and the next launch opens the main menu.
    void openMenu(const Prepare& prepare = {}) {
        this->launch(kSeedingDay);
        if (prepare) {
            prepare(GameFixture::store());
            GameFixture::store().flush();
        }
        this->restart(kWalkDay);
        passSplash();
    }
    void passSplash() {
        this->frames(1);
        this->tap(538, 203);
        this->frames(1);
        ASSERT_EQ(GameFixture::screenName(), "HelloWorld");
    }

    // Frames until a screen of class `name` has entered the scene (the start
    // of the transition that brings it); the game time then.
    double untilEntered(const std::string& name, double limit = 5.0) {
        for (double waited = 0; waited < limit; waited += stagekit::Driver::kStep) {
            if (stagekit::Layer* l = layer(name); l && l->isRunning()) return this->driver().gameTime();
            this->frames(1);
        }
        ADD_FAILURE() << name << " never entered";
        return this->driver().gameTime();
    }
    // ... and until it is the running screen and takes touches.
    void untilTouchable(const std::string& name) {
        untilEntered(name);
        for (int i = 0; i < 300; ++i) {
            if (GameFixture::screenName() == name && !inTransition() && layer(name)->isTouchEnabled()) return;
            this->frames(1);
        }
        ADD_FAILURE() << name << " never took touches";
    }

    // The walk, each step ending on a screen that takes touches.
    void toCharacterSelect(const Prepare& prepare = {}) {
        openMenu(prepare);
        this->wait(3.1);
        this->tap(picture("Play.png"));
        untilTouchable("Choose_Character");
    }
    void toMap(const Prepare& prepare = {}) {
        toCharacterSelect(prepare);
        this->tap(character(1));
        untilTouchable("Map_Screen");
    }
    void toLevelSelect(int op, const Prepare& prepare = {}) {
        toMap([op, prepare](stagekit::Store& s) {
            if (op > 1) s.setBool(operatorFlag(op), true);
            if (prepare) prepare(s);
        });
        this->tap(operatorButton(op));
        untilTouchable("Level_Screen");
    }
};

class FrontEndFixture : public FrontEndWalk<MenuFixture> {};
