/*
 * Builds a layer of picture buttons over the screen that is its parent and sends every tap to one
 * handler that tells the buttons apart by tag. A tile records its game as started and pushes the
 * game's scene. The close button goes through the overlay stack when that holds this layer;
 * otherwise the layer notifies and removes itself. The parent is looked up with getParent() each
 * time, so freezing and thawing need the layer to be attached. After a game, the isPlaying flag
 * decides whether the parent is frozen again.
 */
#include "minigames/MiniGame_LevelScreen.h"

#include "kit/Screen.h"
#include "kit/Tags.h"
#include "kit/Progress.h"
#include "minigames/Bicycle_Playarea.h"
#include "minigames/Boo_Slide.h"
#include "minigames/Bubblel_Shooter.h"
#include "minigames/Matching.h"
#include "minigames/MiniGameFrame.h"
#include "minigames/ShootTheJelly_Playarea.h"
#include "minigames/SumOn_Playarea.h"
#include "shell/Globals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/demoClass.h"

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/store/Store.h"

#include <string>
#include <vector>

using namespace stagekit;

namespace {

// The six tiles in tag order; tile i starts game i + 1 (its try key's number).
struct Tile {
    const char* picture;
    float x, y;
    Scene* (*scene)();
};
// Row order is shared with the tags and the progress numbers, so moving a row changes the number
// its game is recorded under. The scene functions are only stored here; a game is built when its
// tile is tapped.
constexpr Tile kTiles[] = {
    {"MiniGameLevel_fall-down.png", 225, 500, &Boo_Slide::scene},
    {"MiniGameLevel_jumping-pig.png", 510, 500, &Matching::scene},
    {"MiniGameLevel_cycle.png", 795, 500, &Bicycle_Playarea::scene},
    {"MiniGameLevel_shoot-balloon.png", 225, 250, &Bubblel_Shooter::scene},
    {"MiniGameLevel_sumon].png", 510, 250, &SumOn_Playarea::scene},
    {"MiniGameLevel_shoot-jellys.png", 795, 250, &ShootTheJelly_Playarea::scene},
};

// Each opening shows every game's help again and starts SumOn afresh.
constexpr const char* kHelpKeys[] = {Keys::MatchingHelp, Keys::SumOnHelp,   Keys::BicycleHelp,
                                     Keys::ShootJellyHelp, Keys::BubbleHelp, Keys::SlidingHelp};

} // namespace

Scene* MiniGame_LevelScreen::scene() { return tallydoo::sceneWith<MiniGame_LevelScreen>(); }

bool MiniGame_LevelScreen::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen("Tallydoo_MiniGame_LevelScreen");
    demoClass::ZelPromotion_ShowHomeScreenPopup(false);
    demoClass::ZelPromotion_HideMoreButton();
    stagekit::log("Phase:%d", Which_Phase);
    if (Which_Phase != 3) demoClass::ShowFullScreenAd();

    Win_Size = Director::instance().getWinSize();
    const tallydoo::Stretch st = tallydoo::Stretch::current();
    Scale_X = st.sx;
    Scale_Y = st.sy;
    const Vec2 centre(Win_Size.width / 2, Win_Size.height / 2);
    const auto handler = menuSelector(this, &MiniGame_LevelScreen::Menu);
    // Item and menu come in by reference, so each call fills the two fields it is given. Only the
    // menu is positioned, and its one item goes with it.
    const auto stretched = [&](const char* picture, MenuItemImage*& item, stagekit::Menu*& menu, Vec2 at) {
        item = st.stretch(MenuItemImage::create(picture, picture, handler));
        menu = stagekit::Menu::create({item});
        menu->setPosition(at);
        addChild(menu);
    };
    stretched("Complete_PopupBg.png", Backdrop_Item, Backdrop_Menu, centre);
    stretched("MiniGameLevel_minigame_levelscreen.png", Board_Item, Board_Menu, centre);
    // These two are menu items just to catch taps, so key focus has to skip them.
    Backdrop_Item->setFocusRole(Node::FocusRole::Never);
    Board_Item->setFocusRole(Node::FocusRole::Never);
    for (std::size_t i = 0; i < Game_Item.size(); ++i) {
        // Game_Item sets the count, so kTiles needs a row for each slot of that array.
        const Tile& t = kTiles[i];
        stretched(t.picture, Game_Item[i], Game_Menu[i], st.at(t.x, t.y));
        Game_Item[i]->setTag(tallydoo::tags::kChooserGameFirst + static_cast<int>(i));
        // The keys start on the first game, not on the close button.
        if (i == 0) Game_Item[i]->setFocusRole(Node::FocusRole::First);
    }
    Exit_Item = MenuItemImage::create("MiniGameLevel_close.png", "MiniGameLevel_close.png", handler);
    // One factor for both axes keeps the button's proportions on any window shape.
    Exit_Item->setScale(st.avg);
    Exit_Item->setTag(tallydoo::tags::kChooserClose);
    Exit_Menu = stagekit::Menu::create({Exit_Item});
    Exit_Menu->setPosition(st.at(115, 700));
    addChild(Exit_Menu);

    Store& store = Store::shared();
    for (const char* key : kHelpKeys) store.setBool(key, true);
    store.setInt(Keys::MyScoreSumOn, 0);
    store.setBool(Keys::isRestartSum, false);
    store.flush();
    schedule(&MiniGame_LevelScreen::check_Games);
    return true;
}

// The tag is tested before the frame is claimed, so a tap on the backdrop or the board can't use
// up the frame for a tile tapped along with it.
void MiniGame_LevelScreen::Menu(Ref* sender) {
    const int tag = static_cast<Node*>(sender)->getTag();
    const bool tile = tag >= tallydoo::tags::kChooserGameFirst && tag <= tallydoo::tags::kChooserGameLast;
    if (!tile && tag != tallydoo::tags::kChooserClose) return;  // the backdrop and the board
    if (!getParent() || !firstInFrame()) return;
    // The frame is claimed by now, so even a tile refused below blocks the other buttons until the
    // next frame.
    if (tile) {
        // A game pushed over a screen on its way out would be replaced unseen.
        if (const tallydoo::OverlayStack* stack = tallydoo::OverlayStack::of(this); stack && stack->screenIsLeaving()) {
            stagekit::log("chooser: no game started, the screen below is leaving");
            return;
        }
        // The tag turns back into a row: kChooserGameFirst + 2 gives n = 2, which marks game 3 and
        // pushes Bicycle_Playarea.
        const int n = tag - tallydoo::tags::kChooserGameFirst;
        tallydoo::Progress::shared().markStarted(n + 1);
        Audio::playEffect("Button_Select.mp3");
        Director::instance().pushScene(kTiles[n].scene());
    } else {
        close();
    }
}

// Tests and claims in one call, so ask only when about to act. The starting UINT64_MAX lets a tap
// in frame 0 through.
bool MiniGame_LevelScreen::firstInFrame() {
    const std::uint64_t now = Director::instance().frameCount();
    if (Acted_Frame == now) return false;
    Acted_Frame = now;
    return true;
}

void MiniGame_LevelScreen::close() {
    Audio::playEffect("Button_Select.mp3");
    if (tallydoo::OverlayStack* stack = tallydoo::OverlayStack::of(this); stack && stack->holds(this)) {
        stack->close(this);
        return;
    }
    // Opened on a layer without overlays of its own: the same path, by hand.
    RefPtr<Ref> keep(this);
    // Must come before the removal, because overlayClosed finds the screen to thaw through
    // getParent(). The reference in keep stops the removal from destroying the layer while this
    // method still runs.
    overlayClosed(tallydoo::OverlayClose::Closed);
    removeFromParent();
}

void MiniGame_LevelScreen::overlayClosed(tallydoo::OverlayClose why) {
    if (why == tallydoo::OverlayClose::ScreenLeft) return;
    if (Node* below = getParent()) tallydoo::MiniGameFrame::thaw(below);
    Audio::resumeAllEffects();
    // Phase 1 gets both the button and the popup back, phases 2 to 4 the button alone, other
    // values neither.
    if (Which_Phase >= 1 && Which_Phase <= 4) demoClass::ZelPromotion_ShowMoreButton();
    if (Which_Phase == 1) demoClass::ZelPromotion_ShowHomeScreenPopup(true);
}

// isPlaying works as a one-time signal: it is cleared before the freeze, so later frames return at
// once until it is set again.
void MiniGame_LevelScreen::check_Games(float) {
    if (!isPlaying) return;
    isPlaying = false;
    // The screen below waits, idle animations and pending steps too, until the chooser closes.
    if (Node* below = getParent()) tallydoo::MiniGameFrame::freeze(below);
}

void MiniGame_LevelScreen::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    check_Games(0);
    tallydoo::Progress::shared().countTriedMiniGames();
}

Value MiniGame_LevelScreen::liveState() const {
    Value v = Value::map();
    // Without a parent the answer is false.
    Node* below = getParent();
    v.set("screenBelowFrozen", below != nullptr && below->isPaused());
    return v;
}
