#include "menus/Story_View.h"

#include "kit/Voice.h"
#include "shell/Globals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/ScreenTable.h"
#include "shell/demoClass.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace stagekit;
using tallydoo::Stretch;

namespace {

// Panel n at index n - 1: its page, where it hangs, and when it fades in,
// counted from the start of its page.
struct Panel {
    int page;
    Vec2 at;
    float delay;
};
constexpr std::array<Panel, Story_View::kPanels> kPanelTable{{
    {1, {248, 618}, 0.0f}, {1, {773, 615}, 1.0f}, {1, {512, 230}, 2.0f},
    {2, {212, 599}, 0.5f}, {2, {737, 600}, 1.0f}, {2, {406, 676}, 1.5f}, {2, {235, 203}, 3.0f}, {2, {757, 201}, 4.5f},
    {3, {275, 598}, 0.0f}, {3, {798, 597}, 1.0f}, {3, {235, 203}, 1.5f}, {3, {759, 203}, 2.5f},
}};
constexpr float kFadeIn = 0.5f;
// A finished page stays this long before the next one.
constexpr float kPageRest = 2.0f;

// The step that follows page p (1-3) is step p + 1.
constexpr std::array<void (Story_View::*)(), 3> kNextStep{&Story_View::Display_Story2, &Story_View::Display_Story3,
                                                          &Story_View::Display_Story4};

constexpr const char* kBackground = "Story_bg.png";
constexpr const char* kNextButton = "Story_nextbutton.png";
// Panel n at index n - 1.
std::string panelFile(std::size_t i) { return "Story" + std::to_string(i + 1) + ".png"; }

} // namespace

bool Story_View::init() {
    if (!Layer::init()) return false;
    st_ = Stretch::current();

    GoogleAnalytics::sendScreen("Tallydoo_Story_View");
    demoClass::ZelPromotion_ShowHomeScreenPopup(false);
    setKeypadEnabled(true);
    demoClass::ZelPromotion_HideMoreButton();
    Story_Page = 1;
    Which_Operator = 1;
    Which_Phase = 2;
    setTouchEnabled(true);

    // The panels fade in over the next fifteen seconds: their files are decoded
    // meanwhile, not in the frame each first shows in.
    std::vector<std::string> files{kBackground, kNextButton};
    for (std::size_t i = 0; i < kPanelTable.size(); ++i) files.push_back(panelFile(i));
    TextureCache::instance().prefetch(files);

    Story_Bg = st_.sprite(kBackground, 512, 384);
    addChild(Story_Bg);
    for (std::size_t i = 0; i < kPanelTable.size(); ++i) {
        Sprite* panel = st_.sprite(panelFile(i), kPanelTable[i].at.x, kPanelTable[i].at.y);
        panel->setVisible(false);
        panel->setOpacity(0);
        addChild(panel);
        Story_Panel[i] = panel;
    }
    Next_Btn = st_.sprite(kNextButton, 965, 709);
    Next_Btn->setFocusRole(stagekit::Node::FocusRole::First);
    addChild(Next_Btn);

    runAction(Sequence::create({DelayTime::create(1.0f), CallFunc::create(this, &Story_View::Display_Story1)}));
    return true;
}

void Story_View::Display_Story1() { showPage(1); }
void Story_View::Display_Story2() { showPage(2); }
void Story_View::Display_Story3() { showPage(3); }

void Story_View::Display_Story4() {
    if (Story_Page != 4 || waitForVoice(&Story_View::Display_Story4)) return;
    Director::instance().replaceScene(TransitionFade::create(1.0f, tallydoo::newScene("Playarea")));
}

void Story_View::showPage(int page) {
    if (Story_Page != page) return;
    if (page > 1 && waitForVoice(kNextStep[static_cast<std::size_t>(page - 2)])) return;
    Story_Page = page + 1;
    float last = 0;
    for (std::size_t i = 0; i < kPanelTable.size(); ++i) {
        Sprite* panel = Story_Panel[i];
        if (kPanelTable[i].page == page - 1) panel->setVisible(false);
        if (kPanelTable[i].page != page) continue;
        // Each panel's caption is read as the panel shows ("say/Story1.wav").
        const std::string caption = tallydoo::Voice::clip(panelFile(i).substr(0, panelFile(i).rfind('.')));
        panel->runAction(Sequence::create({DelayTime::create(kPanelTable[i].delay), Show::create(),
                                           CallFunc::create([caption] { tallydoo::Voice::shared().say({caption}); }),
                                           FadeTo::create(kFadeIn, 255)}));
        last = std::max(last, kPanelTable[i].delay);
    }
    const auto next = kNextStep[static_cast<std::size_t>(page - 1)];
    runAction(Sequence::create({DelayTime::create(last + kFadeIn + kPageRest), CallFunc::create(this, next)}));
}

// Read aloud, a page rests until the captions of the one before have been
// said; with the voice off (or done) it turns on its clock.
bool Story_View::waitForVoice(void (Story_View::*step)()) {
    if (!tallydoo::Voice::shared().speaking()) return false;
    runAction(Sequence::create({DelayTime::create(0.25f), CallFunc::create(this, step)}));
    return true;
}

void Story_View::ccTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    Touch_Pos = tallydoo::touchPoint(this, touches);
    if (!Next_Btn->boundingBox().containsPoint(Touch_Pos)) return;
    Audio::playEffect("Button_Select.mp3");
    leaveFor(tallydoo::newScene("Playarea"));
}

void Story_View::keyBackClicked() { leaveFor(tallydoo::newScene("Map_Screen")); }

void Story_View::leaveFor(Scene* next) {
    // The scene changes at the start of the next frame: the page step that
    // may be due in this one must not run any more.
    stopAllActions();
    tallydoo::Voice::shared().stop();
    Director::instance().replaceScene(next);
}

Value Story_View::liveState() const {
    Value v = Value::map();
    v.set("Story_Page", Story_Page);
    v.set("Touch_Pos", Value(Value::Array{Touch_Pos.x, Touch_Pos.y}));
    return v;
}
