// The story before the very first level: its three pages on their clock, the
// next button and the back key.
#include "FrontEndSteps.h"

#include "menus/Story_View.h"

#include <set>

namespace {

// Numbers of the panels a child can see now.
std::set<int> panelsShown() {
    std::set<int> out;
    for (int n = 1; n <= Story_View::kPanels; ++n) {
        stagekit::Node* p = FrontEndFixture::picture("Story" + std::to_string(n) + ".png");
        if (p && p->isEffectivelyVisible()) out.insert(n);
    }
    return out;
}

} // namespace

class StoryFixture : public FrontEndFixture {
protected:
    // From the splash to the story of addition level 1; the time it began
    // (it fades in over its first second, while input is not taken).
    double toStory() {
        toLevelSelect(1);
        tap(levelButton(1));
        return untilEntered("Story_View");
    }
    void at(double storyTime) { wait(start_ + storyTime - driver().gameTime()); }
    double start_ = 0;
};

TEST_F(StoryFixture, PagesTurnOnTheirClockAndTheAdventureFadesInAfterTheLast) {
    toLevelSelect(1);
    forgetHostCalls();
    tap(levelButton(1));
    start_ = untilEntered("Story_View");
    EXPECT_EQ(sendScreens("Tallydoo_Story_View"), 1);
    EXPECT_EQ(hostCallsOf("hideMore"), 1);
    struct Moment {
        double t;
        int page;
        std::set<int> panels;
    };
    // Each page fades its panels in, rests two seconds, and gives way;
    // panels 7 and 11 share a place, and 7 is gone before 11 comes.
    const Moment moments[] = {
        {0.95, 1, {}},
        {1.05, 2, {1}},
        {5.45, 2, {1, 2, 3}},
        {5.55, 3, {}},
        {12.45, 3, {4, 5, 6, 7, 8}},
        {12.55, 4, {9}},
        {17.45, 4, {9, 10, 11, 12}},
    };
    for (const Moment& m : moments) {
        at(m.t);
        SCOPED_TRACE(m.t);
        EXPECT_EQ(live("Story_View", "Story_Page").asInt(), m.page);
        EXPECT_EQ(panelsShown(), m.panels);
    }
    EXPECT_FALSE(inTransition());
    EXPECT_EQ(Which_Phase, 2);
    EXPECT_EQ(Which_Operator, 1);
    at(17.55);
    EXPECT_NE(transition<stagekit::TransitionFade>(), nullptr);
    at(18.7);
    EXPECT_FALSE(inTransition());
    EXPECT_EQ(screenName(), "Playarea");
}

TEST_F(StoryFixture, TheNextButtonSkipsAtOnceAndNoPageFollows) {
    start_ = toStory();
    at(7.0);
    stagekit::RefPtr<stagekit::Layer> story(layer("Story_View"));
    forgetSounds();
    tap(picture("Story_nextbutton.png"));
    EXPECT_TRUE(played("Button_Select.mp3"));
    EXPECT_FALSE(inTransition());
    EXPECT_EQ(screenName(), "Playarea");
    wait(15.0);
    EXPECT_EQ(story->liveState()["Story_Page"].asInt(), 3);
    EXPECT_EQ(story->getParent(), nullptr);
}

TEST_F(StoryFixture, TheBackKeyReturnsToTheMapAtAnyPage) {
    start_ = toStory();
    for (double t : {1.5, 13.0}) {
        SCOPED_TRACE(t);
        at(t);
        back();
        frames(1);
        EXPECT_FALSE(inTransition());
        EXPECT_EQ(screenName(), "Map_Screen");
        untilTouchable("Map_Screen");
        tap(operatorButton(1));
        untilTouchable("Level_Screen");
        tap(levelButton(1));
        start_ = untilEntered("Story_View");
    }
}

// A tap in the very frame a page is due: the scene changes only at the start
// of the next frame, and the page must not turn in between.
TEST_F(StoryFixture, ATapInTheFrameAPageIsDueStopsThatPage) {
    start_ = toStory();
    int due = 0;
    while (live("Story_View", "Story_Page").asInt() != 3) {
        frames(1);
        ASSERT_LT(++due, 60 * 10);
    }
    // The same story again, on the same clock from its start.
    back();
    frames(1);
    untilTouchable("Map_Screen");
    tap(operatorButton(1));
    untilTouchable("Level_Screen");
    tap(levelButton(1));
    untilEntered("Story_View");
    stagekit::RefPtr<stagekit::Layer> story(layer("Story_View"));
    frames(due - 1);
    ASSERT_EQ(story->liveState()["Story_Page"].asInt(), 2);
    const stagekit::Vec2 next = picture("Story_nextbutton.png")->getPosition();
    driver().touch(stagekit::TouchPhase::Began, next);
    frames(1);
    driver().touch(stagekit::TouchPhase::Ended, next);
    frames(1);
    EXPECT_EQ(screenName(), "Playarea");
    EXPECT_EQ(story->liveState()["Story_Page"].asInt(), 2);
}

// The back key pressed while the story is still fading in: the story takes it
// once the fade hands over and returns to the map, as at any later moment.
TEST_F(StoryFixture, TheBackKeyDuringTheFadeIntoTheStoryReturnsToTheMap) {
    toStory();
    ASSERT_NE(transition<stagekit::TransitionFade>(), nullptr);
    wait(0.3);
    back();
    frames(1);
    EXPECT_NE(transition<stagekit::TransitionFade>(), nullptr) << "the fade runs its course";
    for (int i = 0; i < 90 && inTransition(); ++i) frames(1);
    frames(1);
    EXPECT_EQ(screenName(), "Map_Screen");
    untilTouchable("Map_Screen");
    wait(20);
    EXPECT_EQ(screenName(), "Map_Screen") << "no story page or adventure follows";
}
