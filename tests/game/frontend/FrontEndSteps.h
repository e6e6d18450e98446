#pragma once
// Steps of the walk from the main menu to a level: character select, the
// operator map, level select and the story, with the store prepared before
// the launch the walk starts from.
#include "MenuSteps.h"

#include "engine/director/Transition.h"
#include "engine/nodes/Layer.h"

#include <functional>
#include <string>

class FrontEndFixture : public MenuFixture {
protected:
    // A test may end in the middle of a slide; the slide is let finish so the
    // app closes on a settled scene.
    void TearDown() override {
        for (int i = 0; i < 240 && inTransition(); ++i) frames(1);
        MenuFixture::TearDown();
    }

    using Prepare = std::function<void(stagekit::Store&)>;

    // A first launch seeds the store, `prepare` adds what the scenario needs
    // (coins, bought flags, stars), and a second launch on a day without a
    // reward popup opens the main menu.
    void openMenu(const Prepare& prepare = {}) {
        launch(kRewardDay);
        if (prepare) {
            prepare(store());
            store().flush();
        }
        restart(kPlainDay);
        passSplash();
    }
    static Prepare coins(int n) {
        return [n](stagekit::Store& s) { s.setInt(Keys::Coin_store, n); };
    }

    // Frames until a screen of class `name` has entered the scene (the start
    // of the transition that brings it); the game time then.
    double untilEntered(const std::string& name, double limit = 5.0) {
        for (double waited = 0; waited < limit; waited += stagekit::Driver::kStep) {
            if (stagekit::Layer* l = layer(name); l && l->isRunning()) return driver().gameTime();
            frames(1);
        }
        ADD_FAILURE() << name << " never entered";
        return driver().gameTime();
    }
    // ... and until it is the running screen and takes touches.
    void untilTouchable(const std::string& name) {
        untilEntered(name);
        for (int i = 0; i < 300; ++i) {
            if (screenName() == name && !inTransition() && layer(name)->isTouchEnabled()) return;
            frames(1);
        }
        ADD_FAILURE() << name << " never took touches";
    }

    // The walk, each step ending on a screen that takes touches.
    void toCharacterSelect(const Prepare& prepare = {}) {
        openMenu(prepare);
        wait(3.1);
        tap(picture("Play.png"));
        untilTouchable("Choose_Character");
    }
    void toMap(const Prepare& prepare = {}) {
        toCharacterSelect(prepare);
        tap(picture("choose_char_character-1.png"));
        untilTouchable("Map_Screen");
    }
    void toLevelSelect(int op, const Prepare& prepare = {}) {
        toMap([op, prepare](stagekit::Store& s) {
            if (op > 1) s.setBool(operatorFlag(op), true);
            if (prepare) prepare(s);
        });
        tap(operatorButton(op));
        untilTouchable("Level_Screen");
    }

public:
    static std::string operatorFlag(int op) { return "isPurchase" + std::to_string(op + 1); }
    static stagekit::Node* operatorButton(int op) { return picture("Map_Operator" + std::to_string(op) + ".png"); }
    static stagekit::Node* priceCloud(int op) { return picture("Cloud_coin" + std::to_string(op - 1) + ".png"); }
    static stagekit::Node* levelButton(int level) { return picture("Level" + std::to_string(level) + ".png"); }
    static stagekit::Node* character(int k) { return picture("choose_char_character-" + std::to_string(k) + ".png"); }

    // The screen layer of class `name` on screen (in a transition too), or null.
    static stagekit::Layer* layer(const std::string& name) {
        auto found = ofClass(name);
        return found.empty() ? nullptr : static_cast<stagekit::Layer*>(found.front());
    }
    static bool inTransition() { return dynamic_cast<stagekit::TransitionScene*>(runningScene()) != nullptr; }
    // The transition running now, of type T, or null.
    template <class T>
    static T* transition() {
        return dynamic_cast<T*>(runningScene());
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
        auto all = hostCalls();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const stagekit::HostCall& c) {
            return c.method == "sendScreen" && c.text == screen;
        }));
    }
};
