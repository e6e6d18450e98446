#include "menus/Level_Screen.h"

#include "kit/Progress.h"
#include "shell/Globals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/ScreenTable.h"
#include "shell/demoClass.h"

#include "engine/actions/Ease.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/render/TextureCache.h"
#include "engine/store/Store.h"

#include <string>
#include <vector>

using namespace stagekit;
using tallydoo::Stretch;

namespace {

// The grid: four levels a row on the first two rows, two on the last.
constexpr std::array<Vec2, Level_Screen::kLevels> kLevelSpots{{{165, 510}, {400, 510}, {630, 510}, {876, 510},
                                                              {165, 345}, {400, 345}, {630, 345}, {876, 345},
                                                              {400, 170}, {630, 170}}};
// Pictures besides the title and the numbered buttons.
constexpr const char* kBackground = "Level_Bg.png";
constexpr const char* kBackButton = "Level_Back.png";
constexpr const char* kStar = "Star.png";
// Where the three stars sit on a button, as fractions of its size.
constexpr std::array<Vec2, Level_Screen::kStars> kStarDivisors{{{3.8f, 3.5f}, {2.0f, 3.5f}, {1.38f, 3.5f}}};

} // namespace

// The key joins operator and level without a separator, so operator 1, level 10 gives "Level110".
// That stays unambiguous because the operator is a single digit.
std::string Level_Screen::starsKey(int op, int level) {
    return op == 5 ? Keys::Misc_Score(level) : Keys::Level(op, level);
}

bool Level_Screen::init() {
    if (!Layer::init()) return false;
    st_ = Stretch::current();

    GoogleAnalytics::sendScreen("Tallydoo_Level_Screen");
    demoClass::ZelPromotion_ShowHomeScreenPopup(false);
    tallydoo::entrySqueeze(this);
    setKeypadEnabled(true);
    hint_display = 1;
    Which_Phase = 4;
    demoClass::ZelPromotion_ShowMoreButton();
    setTouchEnabled(false);
    prefetchPictures();

    Level_Bg = Sprite::create(kBackground);
    Level_Bg->setPosition(st_.at(512, 384));
    tallydoo::widenBackground(Level_Bg, st_);
    addChild(Level_Bg);
    Operator_Title = Sprite::create(operatorTitle());
    Operator_Title->setPosition(st_.at(512, 679));
    Operator_Title->setScale(st_.avg);
    addChild(Operator_Title);

    addLevels();
    showStars();

    // The back button drops in from above and bounces to rest.
    Back_Btn = st_.sprite(kBackButton, 48, 1500);
    Back_Btn->setFocusRole(stagekit::Node::FocusRole::Focusable);
    addChild(Back_Btn);
    Back_Btn->runAction(EaseBounceOut::create(st_.moveTo(1, 48, 700)));

    scheduleOnce(&Level_Screen::setTouchOn, 2.0f);
    return true;
}

// The buttons unfold and their stars show over the first two seconds: their
// files are decoded meanwhile, not in the frame each first shows in.
void Level_Screen::prefetchPictures() {
    // The names must match those the sprites are created with, or a picture is decoded twice over:
    // once for nothing and once when it is needed. Which_Operator has to be set before this, as
    // the title file depends on it.
    std::vector<std::string> files{kBackground, operatorTitle(), kBackButton};
    for (int k = 1; k <= kLevels; ++k) files.push_back(levelButton(k));
    files.emplace_back(kStar);
    TextureCache::instance().prefetch(files);
}

std::string Level_Screen::operatorTitle() { return "Operator_" + std::to_string(Which_Operator) + ".png"; }

std::string Level_Screen::levelButton(int k) { return "Level" + std::to_string(k) + ".png"; }

void Level_Screen::addLevels() {
    for (std::size_t i = 0; i < kLevelSpots.size(); ++i) {
        Sprite* b = Sprite::create(levelButton(static_cast<int>(i) + 1));
        b->setPosition(st_.at(kLevelSpots[i]));
        // Folded flat at first; the buttons unfold one after another, the last at 2.0 s.
        b->setScaleX(0);
        b->setScaleY(st_.sy);
        b->setOpacity(kClosedOpacity);
        addChild(b);
        // Button i waits (i + 1) / 5 s and then unfolds for 0.5 s: the first runs from 0.2 to 0.7
        // s, the tenth from 2.0 to 2.5 s.
        b->runAction(Sequence::create(
            {DelayTime::create(static_cast<float>(i + 1) / 5.0f), st_.scaleTo(0.5f)}));
        Level_Btn[i] = b;
    }
    // Level 1 has no level before it to earn a star, so it is opened here whatever the store
    // holds.
    Level_Btn[0]->setOpacity(255);
    for (std::size_t i = 0; i < Level_Btn.size(); ++i) {
        const Size size = Level_Btn[i]->getContentSize();
        for (std::size_t s = 0; s < kStars; ++s) {
            Sprite* star = Sprite::create(kStar);
            // Stars are children of the button, so they are placed in its unscaled size and fold
            // and stretch with it. On a button 190 wide the first star sits at x = 190 / 3.8 = 50
            // and the middle one at 95.
            star->setPosition(size.width / kStarDivisors[s].x, size.height / kStarDivisors[s].y);
            star->setVisible(false);
            Level_Btn[i]->addChild(star);
            Level_Star[i][s] = star;
        }
    }
}

void Level_Screen::showStars() {
    Store& store = Store::shared();
    for (int k = 1; k <= kLevels; ++k) {
        // Anything but one to three stars counts as not played.
        const int stars = tallydoo::Progress::stars(store, starsKey(Which_Operator, k));
        if (stars == 0) continue;
        const std::size_t i = static_cast<std::size_t>(k - 1);
        for (int s = 0; s < stars; ++s) Level_Star[i][static_cast<std::size_t>(s)]->setVisible(true);
        if (k < kLevels) Level_Btn[i + 1]->setOpacity(255);
    }
    markFocus();
}

// A closed level does nothing when tapped, so the keys pass it by; the focus
// starts on the first open level the child has not yet got three stars on
// (on level 1 when every open level has three).
void Level_Screen::markFocus() {
    bool first = true;
    for (int k = 1; k <= kLevels; ++k) {
        Sprite* b = Level_Btn[static_cast<std::size_t>(k - 1)];
        if (b->getOpacity() == kClosedOpacity) continue;
        const bool done = Store::shared().getInt(starsKey(Which_Operator, k)) == kStars;
        b->setFocusRole(first && !done ? stagekit::Node::FocusRole::First : stagekit::Node::FocusRole::Focusable);
        first = first && done;
    }
    // Every open level at three stars: the keys start on level 1, not on Back.
    if (first) Level_Btn[0]->setFocusRole(stagekit::Node::FocusRole::First);
}

void Level_Screen::setTouchOn(float) { setTouchEnabled(true); }

void Level_Screen::wobble(Node* button) { tallydoo::squash(button, st_.avg); }

void Level_Screen::ccTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    // The point has to be in this layer's space, because the bounding boxes of its children are.
    Touch_Pos = tallydoo::touchPoint(this, touches);
    if (Back_Btn->boundingBox().containsPoint(Touch_Pos)) {
        Tap_Action = kTapBack;
        Audio::playEffect("Button_Select.mp3");
        wobble(Back_Btn);
        scheduleOnce(&Level_Screen::Open_Level, 1.0f);
    }
    for (int k = 1; k <= kLevels; ++k) {
        Sprite* b = Level_Btn[static_cast<std::size_t>(k - 1)];
        if (!b->boundingBox().containsPoint(Touch_Pos)) continue;
        // A closed level ends the handler before any sound, wobble or change to level_no.
        if (b->getOpacity() == kClosedOpacity) return;
        Audio::playEffect("Button_Select.mp3");
        level_no = k;
        Tap_Action = kTapLevel;
        wobble(b);
        scheduleOnce(&Level_Screen::Open_Level, 1.0f);
    }
}

void Level_Screen::Open_Level(float) {
    Director& director = Director::instance();
    if (Tap_Action == kTapBack)
        director.replaceScene(TransitionSlideInL::create(1.0f, tallydoo::newScene("Map_Screen")));
    else if (Which_Operator == 5)
        director.replaceScene(tallydoo::newScene("Misc_Playarea"));
    else if (Which_Operator == 1 && level_no == 1)
        director.replaceScene(TransitionFade::create(1.0f, tallydoo::newScene("Story_View")));
    else
        director.replaceScene(tallydoo::newScene("Playarea"));
}

void Level_Screen::keyBackClicked() { Director::instance().replaceScene(tallydoo::newScene("Map_Screen")); }

// Reports what is on screen, not what is stored: a level counts as open by its opacity, and its
// stars are counted by visibility. Index 0 in both arrays is level 1.
Value Level_Screen::liveState() const {
    Value v = Value::map();
    v.set("Tap_Action", Tap_Action);
    v.set("Touch_Pos", Value(Value::Array{Touch_Pos.x, Touch_Pos.y}));
    Value open = Value::array(), stars = Value::array();
    for (std::size_t i = 0; i < Level_Btn.size(); ++i) {
        open.push(Level_Btn[i]->getOpacity() != kClosedOpacity);
        int shown = 0;
        for (Sprite* s : Level_Star[i]) shown += s->isVisible() ? 1 : 0;
        stars.push(shown);
    }
    v.set("Open", open);
    v.set("Stars", stars);
    return v;
}
