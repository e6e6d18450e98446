#pragma once
// Steps shared by the main-menu, wallet and rewards scenarios: getting past
// the splash, and finding the menu's pictures and items.
#include "GameFixture.h"
#include "menus/HelloWorld.h"

#include "engine/nodes/MenuItem.h"

#include <algorithm>
#include <string>

class MenuFixture : public GameFixture {
protected:
    // Where the splash's play button sits.
    static constexpr float kSplashPlayX = 538, kSplashPlayY = 203;
    // A first launch on 5 March seeds the 5th to the 9th as reward days.
    static constexpr const char* kRewardDay = "2015-03-05 12:00:00";
    static constexpr const char* kPlainDay = "2015-03-20 12:00:00";

    // The splash's play button was touched; the menu is the running screen.
    void passSplash() {
        frames(1);
        tap(kSplashPlayX, kSplashPlayY);
        frames(1);
        ASSERT_EQ(screenName(), "HelloWorld");
    }
    // The main menu on a day without a reward popup, right after it opened.
    void openPlainMenu() {
        launch(kRewardDay);
        restart(kPlainDay);
        passSplash();
    }
    // ... and past its 3-second entry, touch on, every animation in place.
    void openSettledMenu() {
        openPlainMenu();
        wait(4.0);
    }

public:
    static HelloWorld* menu() {
        auto found = ofClass("HelloWorld");
        return found.empty() ? nullptr : static_cast<HelloWorld*>(found.front());
    }
    static stagekit::Node* picture(const std::string& file) { return firstWithPicture(file); }
    // The menu item (not its image) with the tag, anywhere on screen.
    static stagekit::MenuItem* item(int tag) {
        for (stagekit::Node* n : stagekit::Driver::allNodes())
            if (auto* it = dynamic_cast<stagekit::MenuItem*>(n); it && n->getTag() == tag) return it;
        return nullptr;
    }
    static stagekit::MenuItem* settingItem() { return item(HelloWorld::kSettingTag); }
    static stagekit::MenuItem* soundItem() { return item(HelloWorld::kSoundTag); }
    static stagekit::MenuItem* shareItem() { return item(HelloWorld::kShareTag); }

    static bool played(const std::string& file) {
        auto all = sounds();
        return std::any_of(all.begin(), all.end(), [&](const stagekit::AudioEvent& e) {
            return (e.op == stagekit::AudioOp::PlayEffect || e.op == stagekit::AudioOp::PlayMusic) && e.file == file;
        });
    }
    static int hostCallsOf(const std::string& method) {
        auto all = hostCalls();
        return static_cast<int>(std::count_if(all.begin(), all.end(),
                                              [&](const stagekit::HostCall& c) { return c.method == method; }));
    }
};
