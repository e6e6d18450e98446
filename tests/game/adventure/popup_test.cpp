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
