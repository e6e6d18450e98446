// The adventure's pause, win and fail popups as a child meets them: the
// pause popup sliding away after play, a second pause close behind the
// first, and the keyboard on the popups.
#include "AdventureSteps.h"

#include "kit/Tags.h"

namespace {

using tallydoo::tags::kPauseButton;
using tallydoo::tags::kPlayItem;

// The pause popups showing any part of themselves on the screen.
int pausePopupsInSight() {
    int n = 0;
    for (stagekit::Node* label : GameFixture::withText("paused screen"))
        n += label->getParent()->getPositionY() > -700;
    return n;
}

} // namespace

// Play is tapped, and a moment later the finger comes down on the stage (to
// erase, as the lesson teaches) or on a pad key, where the popup's buttons
// pass as it slides away. The child is back in the game: the tap is the game's.
TEST_F(AdventureFixture, APausePopupSlidingAwayTakesNoTapAfterPlay) {
    struct Case {
        const char* what;
        stagekit::Vec2 at;
        std::vector<int> frameOffsets;
    };
    const Case cases[] = {
        {"the stage", {512, 384}, {1, 8, 12, 15, 18, 30, 59}},
        {"pad key 6", keyAt(6), {1, 3, 5, 20, 24, 27}},
    };
    for (const Case& c : cases) {
        for (int offset : c.frameOffsets) {
            open({.op = 1, .level = 3, .seed = 5});
            wait(0.5);
            key(3);  // an entry the stage tap would erase
            tap(item(kPauseButton));
            wait(1.2);
            tap(item(kPlayItem));
            frames(offset);
            tap(c.at.x, c.at.y);
            frames(2);  // a button's move to another screen would show by now
            ASSERT_EQ(screenName(), "Playarea") << c.what << " " << offset << " frames after play";
            EXPECT_FALSE(state()["Popup_Up"].asBool()) << c.what << " " << offset;
            // The stage erased the entry; the key typed a 6 after the 3.
            EXPECT_EQ(get("Digit_Count"), c.at.y > 300 ? 0 : 2) << c.what << " " << offset;
            wait(1.2);
            EXPECT_EQ(pausePopupsInSight(), 0) << c.what << " " << offset;
        }
    }
}

TEST_F(AdventureFixture, PausingAgainWhileThePopupSlidesAwayShowsOnePopup) {
    for (int offset : {2, 15, 30, 45}) {
        open({.op = 1, .level = 3, .seed = 5});
        wait(0.5);
        tap(item(kPauseButton));
        wait(1.2);
        tap(item(kPlayItem));
        frames(offset);
        tap(item(kPauseButton));
        wait(1.5);
        EXPECT_EQ(pausePopupsInSight(), 1) << offset << " frames after play";
        EXPECT_TRUE(state()["Popup_Up"].asBool());
        // The one popup up is the one that answers, and it goes away whole.
        tap(item(kPlayItem));
        wait(1.2);
        EXPECT_EQ(pausePopupsInSight(), 0) << offset;
        stagekit::Node* mountain = child("Bg1_mountain.png");
        const float x = mountain->getPositionX();
        wait(0.2);
        EXPECT_LT(mountain->getPositionX(), x) << "the world scrolls again";
    }
}

namespace {

using stagekit::Key;

class AdventureKeys : public AdventureFixture {
protected:
    void press(Key k) { driver().key(k); }
    stagekit::Node* focused() { return director().getTouchDispatcher().focus().focused(runningScene()); }
    int focusedTag() {
        stagekit::Node* n = focused();
        return n ? n->getTag() : -1;
    }
    // Whether the keyboard can reach any pad key now.
    bool padReachable() {
        for (stagekit::Node* n : director().getTouchDispatcher().focus().reachable(runningScene()))
            if (n->pictureName() == "Press_Btn.png") return true;
        return false;
    }
};

} // namespace

// P pauses and Esc closes the pause popup again, as in the mini-games; the
// popup holds the focus while it is up, starting on play, and gives it back
// to the pad key the child left.
TEST_F(AdventureKeys, PPausesEscResumesAndThePausePopupHoldsTheFocus) {
    open({.op = 1, .level = 3, .seed = 5});
    wait(0.5);
    press(Key::Right);  // shows the focus on pad key 1
    press(Key::Right);
    stagekit::Node* key2 = focused();
    ASSERT_NE(key2, nullptr);
    EXPECT_EQ(key2->pictureName(), "Press_Btn.png");

    press(Key::P);
    wait(1.2);
    EXPECT_EQ(screenName(), "Playarea") << "P never leaves";
    ASSERT_TRUE(state()["Popup_Up"].asBool());
    EXPECT_EQ(focusedTag(), tallydoo::tags::kPlayItem);
    EXPECT_FALSE(padReachable()) << "the arrows never walk the pad under the popup";

    press(Key::Escape);
    frames(1);
    EXPECT_EQ(screenName(), "Playarea") << "Esc closes the pause popup, it does not leave";
    EXPECT_FALSE(state()["Popup_Up"].asBool());
    EXPECT_EQ(focused(), key2) << "back on the pad key the child left";
    press(Key::Enter);
    EXPECT_NE(child("Btn_On2.png"), nullptr) << "Enter presses that key, not the popup sliding away";

    // Esc pauses too while the level runs, and the pause popup's map leaves.
    wait(1.2);
    press(Key::Escape);
    EXPECT_TRUE(state()["Popup_Up"].asBool());
    wait(1.2);
    // The arrows walk the popup's three buttons alone.
    for (int i = 0; i < 4; ++i) {
        press(Key::Left);
        const int tag = focusedTag();
        EXPECT_TRUE(tag == tallydoo::tags::kReplayItem || tag == tallydoo::tags::kMapItem ||
                    tag == tallydoo::tags::kPlayItem)
            << "step " << i << " is on " << tag;
    }
    while (focusedTag() != tallydoo::tags::kMapItem) press(Key::Left);
    press(Key::Enter);
    frames(2);
    EXPECT_EQ(screenName(), "Map_Screen");
}

TEST_F(AdventureKeys, TheFailAndWinPopupsTakeTheFocusOnTheirMainButton) {
    open({.op = 4, .level = 7, .seed = 9});
    press(Key::Right);
    ASSERT_TRUE(until([] { return state()["Popup_Up"].asBool(); }, 60));
    wait(2.2);  // the fail popup has slid in
    EXPECT_FALSE(padReachable());
    EXPECT_EQ(focusedTag(), tallydoo::tags::kReplayItem);
    press(Key::P);
    EXPECT_EQ(withText("paused screen").size(), 0u) << "nothing to pause under the fail popup";
    press(Key::Enter);
    frames(2);
    EXPECT_EQ(screenName(), "Playarea");
    EXPECT_EQ(get("Lives"), 3) << "replayed";

    ASSERT_TRUE(playUntil([] { return get("Level_Done") == 1; }, everything));
    wait(5);
    EXPECT_FALSE(padReachable());
    EXPECT_EQ(focusedTag(), tallydoo::tags::kNextItem);
    press(Key::Escape);  // no pause popup: Esc is the back key
    frames(2);
    EXPECT_EQ(screenName(), "Map_Screen");
}
