/*
 * Runs one mini-game's life around the layer that owns it: help card, countdown, ticking clock,
 * pause popup, game over, award and the way out. Whatever differs between the games is a field of
 * their kMiniGames row, so the methods branch on row_ and not on the game. state_ goes from Help
 * through CountingDown to Playing, back and forth to Paused, then to Over and Left, and most entry
 * points test it first. open() has to come first, since it sets the layer, the screen stretch and
 * the clock and score pointers; Create_Gameover_PauseScreen() then builds the nodes. Timers sit on
 * the game's layer, while the popup runs its own actions on Pause_Layer.
 */
#include "minigames/MiniGameFrame.h"

#include "kit/Screen.h"
#include "kit/Tags.h"
#include "kit/Progress.h"
#include "kit/Voice.h"
#include "shell/Language.h"
#include "record/PracticeRecord.h"
#include "shell/Globals.h"
#include "shell/GoogleAnalytics.h"
#include "shell/demoClass.h"

#include "engine/actions/Ease.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/render/TextureCache.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/store/Store.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace stagekit;

namespace tallydoo {

// clang-format off
const std::array<MiniGameRow, kMiniGameCount> kMiniGames{{
    {   // fall-down slide
        .analytics = "Tallydoo_Boo_Slide", .helpKey = Keys::SlidingHelp, .hintPicture = "Hint_FallDown.png",
        .highScoreKey = Keys::Boo_SlideHighScore, .target = 15, .ticksIn = TicksIn::Member, .scoreIn = ScoreIn::Member,
        .tickInterval = 1.0f, .laterTickInterval = 0, .startDelay = 1.2f, .awardDelay = 0.5f,
        .buttonSound = "Button_Sound_5.mp3", .quitSound = "Button_Sound_5.mp3", .overSound = nullptr,
        .pauseOn = TouchStage::Ended,
        .flightColor = colors::white, .flightFrom = {512, 384}, .coinRun = CoinRun::BothActions, .coinLabelFromWallet = true,
        .backSetsPlaying = true, .quitSetsPlaying = true, .quitPopsToRoot = false,
        .carriesRun = false, .pauseStopsOnlyClock = false, .pauseRestartsClock = false, .overStopsOnlyLayer = false,
        .barY = 718, .scoreWordSize = 30, .scoreAtOpening = ScoreAtOpening::Zeros, .targetPanelY = 700,
        .popupBackdrop = "Complete_PopupBg.png", .popupBackdropGrow = {0, 0.2f}, .closeAt = {782, 649},
        .restartSize = 50, .quitSize = 60, .quitY = 280, .hintGrow = 0.2f, .hintRaise = 44, .catcher = Catcher::ClearStretched,
    },
    {   // jumping-pig matching
        .analytics = "Tallydoo_Matching", .helpKey = Keys::MatchingHelp, .hintPicture = "Hint_Jumping Pig.png",
        .highScoreKey = Keys::MatchingHighScore, .target = 400, .ticksIn = TicksIn::Member, .scoreIn = ScoreIn::Member,
        .tickInterval = 1.0f, .laterTickInterval = 0, .startDelay = 1.2f, .awardDelay = 0.5f,
        .buttonSound = "Button_Sound_5.mp3", .quitSound = "Button_Sound_5.mp3", .overSound = nullptr,
        .pauseOn = TouchStage::Ended,
        .flightColor = colors::white, .flightFrom = {384, 512}, .coinRun = CoinRun::BothActions, .coinLabelFromWallet = true,
        .backSetsPlaying = true, .quitSetsPlaying = true, .quitPopsToRoot = false,
        .carriesRun = false, .pauseStopsOnlyClock = false, .pauseRestartsClock = false, .overStopsOnlyLayer = false,
        .barY = 718, .scoreWordSize = 40, .scoreAtOpening = ScoreAtOpening::Zeros, .targetPanelY = 705,
        .popupBackdrop = "Complete_PopupBg.png", .popupBackdropGrow = {0, 0.2f}, .closeAt = {782, 649},
        .restartSize = 50, .quitSize = 60, .quitY = 280, .hintGrow = 0.4f, .hintRaise = 0, .catcher = Catcher::Clear,
    },
    {   // bicycle race
        .analytics = "Tallydoo_Bicycle_Playarea", .helpKey = Keys::BicycleHelp, .hintPicture = "Hint_Bycicle.png",
        .highScoreKey = Keys::PlayareaHighScore, .target = 60, .ticksIn = TicksIn::VarTimer, .scoreIn = ScoreIn::CurrentLevelScore,
        .tickInterval = 1.0f, .laterTickInterval = 0, .startDelay = 1.2f, .awardDelay = 0,
        .buttonSound = "Button_Select.mp3", .quitSound = "Button_Select.mp3", .overSound = nullptr,
        .pauseOn = TouchStage::Began,
        .flightColor = colors::red, .flightFrom = {512, 384}, .coinRun = CoinRun::AnyAction, .coinLabelFromWallet = false,
        .backSetsPlaying = false, .quitSetsPlaying = true, .quitPopsToRoot = false,
        .carriesRun = false, .pauseStopsOnlyClock = false, .pauseRestartsClock = true, .overStopsOnlyLayer = true,
        .barY = 718, .scoreWordSize = 30, .scoreAtOpening = ScoreAtOpening::Empty, .targetPanelY = 705,
        .popupBackdrop = "Pausegame_Bg.png", .popupBackdropGrow = {0.5f, 0.5f}, .closeAt = {790, 640},
        .restartSize = 35, .quitSize = 40, .quitY = 270, .hintGrow = 0.4f, .hintRaise = 0, .catcher = Catcher::Shown,
    },
    {   // balloon shooter
        .analytics = "Tallydoo_Bubblel_Shooter", .helpKey = Keys::BubbleHelp, .hintPicture = "Hint_BaloonHit.png",
        .highScoreKey = Keys::BubbleShooterHighScore, .target = 30, .ticksIn = TicksIn::Member, .scoreIn = ScoreIn::Member,
        .tickInterval = 0.7f, .laterTickInterval = 0, .startDelay = 1.1f, .awardDelay = 0,
        .buttonSound = "Button_Select.mp3", .quitSound = "Button_Sound_5.mp3", .overSound = "character fall on floor.mp3",
        .pauseOn = TouchStage::Began,
        .flightColor = colors::red, .flightFrom = {512, 384}, .coinRun = CoinRun::AnyAction, .coinLabelFromWallet = false,
        .backSetsPlaying = true, .quitSetsPlaying = false, .quitPopsToRoot = false,
        .carriesRun = false, .pauseStopsOnlyClock = false, .pauseRestartsClock = false, .overStopsOnlyLayer = false,
        .barY = 718, .scoreWordSize = 30, .scoreAtOpening = ScoreAtOpening::Zeros, .targetPanelY = 705,
        .popupBackdrop = "Pausegame_Bg.png", .popupBackdropGrow = {0.5f, 0.5f}, .closeAt = {790, 640},
        .restartSize = 40, .quitSize = 40, .quitY = 270, .hintGrow = 0.4f, .hintRaise = 0, .catcher = Catcher::Hidden,
    },
    {   // SumOn
        .analytics = "Tallydoo_SumOn_Playarea", .helpKey = Keys::SumOnHelp, .hintPicture = "Hint_Sumon.png",
        .highScoreKey = Keys::SumOn_PlayareaHighScore, .target = 60, .ticksIn = TicksIn::VarTimer, .scoreIn = ScoreIn::VarScore,
        .tickInterval = 1.2f, .laterTickInterval = 1.0f, .startDelay = 1.1f, .awardDelay = 0.5f,
        .buttonSound = "Button_Select.mp3", .quitSound = "Button_Select.mp3", .overSound = nullptr,
        .pauseOn = TouchStage::Began,
        .flightColor = colors::red, .flightFrom = {512, 384}, .coinRun = CoinRun::AnyAction, .coinLabelFromWallet = false,
        .backSetsPlaying = true, .quitSetsPlaying = true, .quitPopsToRoot = true,
        .carriesRun = true, .pauseStopsOnlyClock = true, .pauseRestartsClock = true, .overStopsOnlyLayer = true,
        .barY = 728, .scoreWordSize = 30, .scoreAtOpening = ScoreAtOpening::Number, .targetPanelY = 700,
        .popupBackdrop = "Pausegame_Bg.png", .popupBackdropGrow = {0.5f, 0.5f}, .closeAt = {790, 640},
        .restartSize = 40, .quitSize = 40, .quitY = 270, .hintGrow = 0.4f, .hintRaise = 0, .catcher = Catcher::Hidden,
    },
    {   // jelly shooter
        .analytics = "Tallydoo_ShootTheJelly_Playarea", .helpKey = Keys::ShootJellyHelp, .hintPicture = "Hint_ShootTheJellys.png",
        .highScoreKey = Keys::ShootTheJellyHighScore, .target = 60, .ticksIn = TicksIn::Member, .scoreIn = ScoreIn::Member,
        .tickInterval = 0.8f, .laterTickInterval = 0, .startDelay = 1.1f, .awardDelay = 0.5f,
        .buttonSound = "Button_Select.mp3", .quitSound = "Button_Select.mp3", .overSound = "character fall on floor.mp3",
        .pauseOn = TouchStage::Ended,
        .flightColor = colors::red, .flightFrom = {512, 384}, .coinRun = CoinRun::AnyAction, .coinLabelFromWallet = false,
        .backSetsPlaying = true, .quitSetsPlaying = true, .quitPopsToRoot = false,
        .carriesRun = false, .pauseStopsOnlyClock = false, .pauseRestartsClock = false, .overStopsOnlyLayer = false,
        .barY = 718, .scoreWordSize = 30, .scoreAtOpening = ScoreAtOpening::Zeros, .targetPanelY = 700,
        .popupBackdrop = "Pausegame_Bg.png", .popupBackdropGrow = {0.5f, 0.5f}, .closeAt = {790, 640},
        .restartSize = 40, .quitSize = 40, .quitY = 270, .hintGrow = 0.4f, .hintRaise = 0, .catcher = Catcher::Hidden,
    },
}};
// clang-format on

namespace {

// Counted in ticks, not seconds: at the balloon shooter's tickInterval of 0.7 s a full clock lasts
// 42 s, at 1.0 s it lasts 60 s.
constexpr int kStartTicks = 60;
// Coins paid for reaching the target. The flying label in showGetCoinLable() spells out "+25" as
// text of its own, so the two have to change together.
constexpr int kAward = 25;
// Shared by the top bar, the popup, the help card and the countdown's catcher; the countdown
// picture and the flying award use kFlightZ.
constexpr int kBarZ = zorder::kFrameBar;
constexpr int kFlightZ = zorder::kFrameCountdown;
constexpr float kClockInterval = 1.0f;  // countdown steps

// The countdown's four steps, from CountDown_Step 3 down to 0.
struct Step {
    const char* picture;
    const char* sound;
};
constexpr Step kCountDown[] = {
    {"countDown4.png", "CountDown_SOund4.m4a"},
    {"countDown3.png", "CountDown_SOund3.m4a"},
    {"countDown2.png", "CountDown_SOund2.m4a"},
    {"countDown1.png", "CountDown_SOund1.m4a"},
};

std::string number(int n) { return std::to_string(n); }

// A help card is read from the clip named after its picture ("Hint_Sumon.png": "say/Hint_Sumon.wav").
std::string helpClip(const std::string& picture) { return picture.substr(0, picture.rfind('.')); }

// Writes and flushes in one step, so no caller has to remember the flush.
void storeFlag(const char* key, bool value) {
    Store::shared().setBool(key, value);
    Store::shared().flush();
}

void storeNumber(const char* key, int value) {
    Store::shared().setInt(key, value);
    Store::shared().flush();
}

// The text goes through tr(), so callers pass the untranslated words; plain numbers such as the
// coin balance take the same way.
LabelTTF* caption(const char* text, const char* font, float size, Color3B colour) {
    LabelTTF* l = LabelTTF::create(tallydoo::tr(text), font, size);
    l->setColor(colour);
    return l;
}

// Timer keys of the frame's own steps on the game's layer.
const SelectorKey kTimerKey = SelectorKey::of(&MiniGameFrame::TimerMethod);
// What gets scheduled are lambdas, so these keys are the handles by which a step can be taken off
// the layer again.
const SelectorKey kCountDownKey = SelectorKey::of(&MiniGameFrame::Count_Down_Action);
const SelectorKey kStartKey = SelectorKey::of(&MiniGameFrame::START_THE_GAME);

} // namespace

// Reaches the node and its direct children, no deeper. Pause_Layer is a direct child of the game
// and is paused with it, but the box and buttons inside it are not, so their pop-in can still run
// over a frozen game.
void MiniGameFrame::freeze(Node* node) {
    node->pauseSchedulerAndActions();
    for (Node* c : node->getChildren()) c->pauseSchedulerAndActions();
}

// Must reach the same nodes as freeze(). It resumes every direct child without asking who paused
// it, so a child the game had paused for itself starts again too.
void MiniGameFrame::thaw(Node* node) {
    node->resumeSchedulerAndActions();
    for (Node* c : node->getChildren()) c->resumeSchedulerAndActions();
}

// ---------------------------------------------------------------- opening

bool isMiniGame(const Node* layer) {
    if (!layer) return false;
    // The analytics name doubles as the link to the class: a layer whose className() is
    // "Boo_Slide" gives "Tallydoo_Boo_Slide", which the first row holds. Renaming one side alone
    // makes this answer false for that game.
    const std::string screen = "Tallydoo_" + layer->className();
    return std::any_of(kMiniGames.begin(), kMiniGames.end(), [&](const MiniGameRow& r) { return screen == r.analytics; });
}

// Each hook is tested before it is called, so a game fills in only the ones it needs.
void MiniGameFrame::open(Layer* game, MiniGameHooks hooks) {
    game_ = game;
    hooks_ = std::move(hooks);
    GoogleAnalytics::sendScreen(row_.analytics);
    demoClass::ZelPromotion_ShowHomeScreenPopup(false);
    game_->setKeypadEnabled(true);
    game_->setTouchEnabled(true);
    // The handler keeps the frame's address, so the frame has to stay in place for as long as the
    // layer can call it; the games hold it as a plain member.
    game_->setKeyCommand([this](Key key) { return keyCommand(key); });
    isPlaying = true;
    st_ = Stretch::current();
    centre_ = st_.at(512, 384);
    // Copied once, so the bar's layout, the award and the record all go by the same mode even if
    // the global changes during play.
    targetMode_ = isComeFromToolsShopScreen;

    // From here on the clock and score are reached through these pointers, which lead either to
    // the frame's own members or to variables shared with other code: the bicycle race counts in
    // var_timer and Current_Level_Score. In the first case they point into this very object, so a
    // copied or moved frame would still write to the old one.
    ticks_ = row_.ticksIn == TicksIn::VarTimer ? &var_timer : &Time_Left;
    score_ = row_.scoreIn == ScoreIn::VarScore            ? &var_score
             : row_.scoreIn == ScoreIn::CurrentLevelScore ? &Current_Level_Score
                                                          : &Game_Score;
    // A clock left over by another game never carries into this one; only a
    // SumOn run carries its clock and score from board to board.
    if (row_.carriesRun) {
        // False means a new SumOn run: the clock is filled to 60 and the flag set, so the next
        // board finds it true and keeps the ticks that are left. leave() clears it again. A
        // restart does not, which is why PauseGameMethods() refills the clock itself.
        if (!Store::shared().getBool(Keys::isRestartSum)) {
            *ticks_ = kStartTicks;
            storeFlag(Keys::isRestartSum, true);
        }
        *score_ = Store::shared().getInt(Keys::MyScoreSumOn);
    } else {
        *ticks_ = kStartTicks;
        *score_ = 0;
    }
}

// Has to run before play can end: setTicks() and setScore() cope with missing labels, but the
// pause and game-over steps use the popup's nodes unchecked.
void MiniGameFrame::Create_Gameover_PauseScreen() {
    addTopBar();
    addPausePopup();
    addHelp();
    // helpKey says whether the card is due. Hint_Method() clears it and leave() sets it, so a
    // restart skips the card while the next fresh opening shows it. When it is not due,
    // Hint_Method() is called as if the card had been tapped; it needs Hint_Menu, so addHelp()
    // comes first.
    if (!Store::shared().getBool(row_.helpKey)) Hint_Method(nullptr);
    else tallydoo::Voice::shared().say({tallydoo::Voice::clip(helpClip(row_.hintPicture))});
}

void MiniGameFrame::addTopBar() {
    Sprite* panel = Sprite::create("Panel_penal.png");
    panel->setPosition(st_.at(512, row_.barY));
    panel->setScaleX(st_.sx + 0.1f);
    panel->setScaleY(st_.sy + 0.05f);
    game_->addChild(panel, kBarZ);

    Pause_Btn = Sprite::create("FallDown_Pause.png");
    Pause_Btn->setPosition(st_.at(740, 718));
    Pause_Btn->setScale(st_.avg);
    game_->addChild(Pause_Btn, kBarZ);

    Sprite* clock = Sprite::create("Panel_clock.png");
    clock->setPosition(st_.at(260, 720));
    clock->setScale(st_.avg);
    game_->addChild(clock, kBarZ);

    // Starts from the current ticks and not from 60, because a later SumOn board opens with a
    // clock that is partly used up.
    Timer_Label = st_.place(LabelBMFont::create(number(ticks()), "MyFont.fnt"), 340, 716, 0.7f);
    game_->addChild(Timer_Label, kBarZ);

    // In target mode the target takes the score's place and the score moves right.
    const float scoreX = targetMode_ ? 620 : 539;
    game_->addChild(st_.sprite("Panel_score.png", scoreX, 700), kBarZ);
    game_->addChild(st_.place(LabelTTF::create(tallydoo::tr("Score"), "Cars", row_.scoreWordSize), scoreX, 745), kBarZ);
    // "00" is only an opening look: the first setScore() replaces it with plain digits, so one
    // point reads "1". SumOn shows the real number at once, as its score may come from an earlier
    // board.
    const char* opening = row_.scoreAtOpening == ScoreAtOpening::Zeros ? "00" : "";
    Score_Label = st_.place(
        LabelBMFont::create(row_.scoreAtOpening == ScoreAtOpening::Number ? number(score()) : opening, "MyFont.fnt"),
        scoreX, 696, 0.5f);
    game_->addChild(Score_Label, kBarZ);

    if (!targetMode_) return;
    game_->addChild(st_.sprite("Panel_score.png", 450, row_.targetPanelY), kBarZ);
    game_->addChild(st_.place(LabelTTF::create(tallydoo::tr("Target"), "Cars", 30), 450, 745), kBarZ);
    Target_Label = LabelBMFont::create(number(row_.target), "MyFont.fnt");
    Target_Label->setPosition(st_.at(450, 696));
    Target_Label->setScale(0.5f);
    game_->addChild(Target_Label, kBarZ);
}

// All the popup's buttons share PauseGameMethods(), which tells them apart by tag alone, so a new
// button needs both a tag of its own and a case there. A null text gives a button with just its
// picture, as for Close.
Menu* MiniGameFrame::addPopupButton(const char* picture, int tag, Vec2 at, const char* text, float textSize) {
    MenuItemImage* item =
        st_.stretch(MenuItemImage::create(picture, picture, [this](Ref* s) { PauseGameMethods(s); }));
    item->setTag(tag);
    if (text) {
        LabelTTF* l = caption(text, "Cars", textSize, colors::black);
        // The item's unscaled size is the right measure here: the label is its child and takes on
        // the item's stretch with it.
        const Size sz = item->getContentSize();
        l->setPosition(sz.width / 2, sz.height / 2);
        item->addChild(l);
    }
    Menu* menu = Menu::create({item});
    menu->setPosition(st_.at(at));
    // The menu grows about the button itself: from the first frame of the
    // pop-in the button is where the child sees it and taps it.
    menu->setAnchorPoint({0, 0});
    Pause_Layer->addChild(menu);
    return menu;
}

void MiniGameFrame::addPausePopup() {
    // The popup first shows at a pause or at the game's end, long after it is
    // built: its pictures are decoded and go up meanwhile, so the frame it
    // opens in does not stall the child's last move.
    TextureCache::instance().prefetch({row_.popupBackdrop, "Pausegame_Box.png", "Status_bar_back.png",
                                       "Pausegame_Close.png", "Pausegame_Button.png", "GameOver_Score.png"});
    // One layer serves both the pause and the end of the game. A pause shows the three buttons;
    // Open_Game_Complete() brings out the score panels and takes Restart and Close away. The
    // panels and the coin bar therefore start hidden.
    Pause_Layer = Layer::create();
    Pause_Layer->setVisible(false);
    Pause_Layer->setTouchEnabled(false);
    game_->addChild(Pause_Layer, kBarZ);

    // The dim backdrop has no tag: it swallows every touch under the popup.
    MenuItemImage* backdrop =
        MenuItemImage::create(row_.popupBackdrop, row_.popupBackdrop, [this](Ref* s) { PauseGameMethods(s); });
    backdrop->setFocusRole(Node::FocusRole::Never);
    backdrop->setScaleX(st_.sx + row_.popupBackdropGrow.x);
    backdrop->setScaleY(st_.sy + row_.popupBackdropGrow.y);
    Menu* backdropMenu = Menu::create({backdrop});
    backdropMenu->setPosition(centre_);
    Pause_Layer->addChild(backdropMenu);

    Pause_Box = st_.sprite("Pausegame_Box.png", 512, 384);
    Pause_Layer->addChild(Pause_Box);

    Coin_Bar = st_.place(Sprite::create("Status_bar_back.png"), 690, 640, 0.5f);
    Coin_Bar->setVisible(false);
    Pause_Layer->addChild(Coin_Bar);
    Coin_Label = caption(number(coinBalance()).c_str(), "Babycakes", 50, colors::white);
    Coin_Label->setPosition(150 * st_.sx, 50 * st_.sy);
    Coin_Bar->addChild(Coin_Label, 100);

    Close_Menu = addPopupButton("Pausegame_Close.png", tags::kPauseClose, row_.closeAt, nullptr, 0);
    Restart_Menu = addPopupButton("Pausegame_Button.png", tags::kPauseRestart, {512, 490}, "Restart", row_.restartSize);
    Quit_Menu = addPopupButton("Pausegame_Button.png", tags::kPauseQuit, {512, row_.quitY}, "Quit", row_.quitSize);

    // Returns the panel and hands its number label back through the reference. "5000" is a filler
    // that Open_Game_Complete() overwrites before it shows the panel.
    const auto panel = [&](float y, LabelBMFont*& value) {
        Sprite* p = st_.sprite("GameOver_Score.png", 512, y);
        p->setVisible(false);
        value = LabelBMFont::create("5000", "MyFont.fnt");
        const Size sz = p->getContentSize();
        value->setPosition(sz.width / 2, sz.height / 2.5f);
        p->addChild(value);
        Pause_Layer->addChild(p);
        return p;
    };
    Your_Panel = panel(475, Your_Label);
    Best_Panel = panel(325, Best_Label);
}

void MiniGameFrame::addHelp() {
    MenuItemImage* item =
        MenuItemImage::create("Pausegame_Bg.png", "Pausegame_Bg.png", [this](Ref* s) { Hint_Method(s); });
    item->setPosition(centre_);
    item->setScaleX(st_.sx + row_.hintGrow);
    item->setScaleY(st_.sy + row_.hintGrow);
    item->setFocusRole(Node::FocusRole::First);  // "top to start"
    Hint_Menu = Menu::create({item});
    // With the menu at the origin, the card and the picture added to it can both be placed in the
    // layer's own coordinates.
    Hint_Menu->setPosition(0, 0);
    // The slide's hintRaise of 44 puts its picture at y 428; in the other rows it is 0 and the
    // picture sits at 384.
    Hint_Menu->addChild(st_.sprite(row_.hintPicture, 512, 384 + row_.hintRaise), 1);
    game_->addChild(Hint_Menu, kBarZ);
}

// ---------------------------------------------------------------- help and countdown

void MiniGameFrame::Hint_Method(Ref*) {
    // Lets one call through per frame: a second tap on the card finds another state and cannot
    // start a second countdown.
    if (state_ != State::Help) return;
    tallydoo::Voice::shared().stop();
    Audio::playEffect(row_.buttonSound);
    storeFlag(row_.helpKey, false);
    Hint_Menu->setEnabled(false);
    Hint_Menu->setVisible(false);

    // A later board of a SumOn run goes straight on with the clock.
    if (row_.carriesRun && ticks() != kStartTicks) {
        // A carried clock is recognised by its value alone, so a board that opens at exactly 60
        // gets the countdown. This way in never calls the start hook, so touches, clock and update
        // are switched on here, with ticks laterTickInterval apart.
        state_ = State::Playing;
        game_->setTouchEnabled(true);
        startClock(row_.laterTickInterval);
        game_->scheduleUpdate();
        return;
    }
    state_ = State::CountingDown;
    // One number a second: each picture is decoded before its turn.
    std::vector<std::string> steps;
    for (const Step& step : kCountDown) steps.emplace_back(step.picture);
    TextureCache::instance().prefetch(steps);
    // The last index of kCountDown; it has to follow that list's length.
    CountDown_Step = 3;
    CountDown_Sprite = Sprite::create("countDown4.png");
    CountDown_Sprite->setPosition(centre_);
    CountDown_Sprite->setScale(st_.avg);
    // Stays unseen until the first Count_Down_Action() fades it in.
    CountDown_Sprite->setOpacity(0);
    game_->addChild(CountDown_Sprite, kFlightZ);

    // A button whose callback does nothing, laid over the game during the countdown. The row
    // decides how it looks: Shown keeps its picture, Clear and ClearStretched make it transparent,
    // and Hidden turns the whole menu invisible.
    MenuItemImage* catcher =
        MenuItemImage::create("SemiBackground.png", "SemiBackground.png", [this](Ref* s) { Count_Down_Method(s); });
    catcher->setFocusRole(Node::FocusRole::Never);
    catcher->setPosition(centre_);
    if (row_.catcher == Catcher::ClearStretched) st_.stretch(catcher);
    else catcher->setScale(st_.avg);
    if (row_.catcher == Catcher::Clear || row_.catcher == Catcher::ClearStretched) catcher->setOpacity(0);
    Semi_Menu = Menu::create({catcher});
    Semi_Menu->setPosition(0, 0);
    Semi_Menu->setVisible(row_.catcher != Catcher::Hidden);
    game_->addChild(Semi_Menu, kBarZ);

    // The game's layer hears no touches during the countdown; START_THE_GAME() turns them on
    // again.
    game_->setTouchEnabled(false);
    game_->scheduleKey(kCountDownKey, [this](float dt) { Count_Down_Action(dt); }, kClockInterval);
}

void MiniGameFrame::Count_Down_Method(Ref*) {}

// Runs once for each index 3, 2, 1, 0. The call at 0 still shows its picture, then takes itself
// off the timer and books the start, so the index never drops below the list.
void MiniGameFrame::Count_Down_Action(float) {
    const Step& step = kCountDown[CountDown_Step];
    CountDown_Sprite->stopAllActions();
    CountDown_Sprite->setScale(3 * st_.avg);
    CountDown_Sprite->setTexture(step.picture);
    // Fading in, shrinking from triple size and holding take 0.2 s each, 0.6 s in all, which
    // leaves 0.4 s of empty screen before the next number. A sequence longer than kClockInterval
    // would be cut off by stopAllActions() in the next step.
    CountDown_Sprite->runAction(Sequence::create({Show::create(), FadeIn::create(0.2f), ScaleTo::create(0.2f, st_.avg),
                                                  DelayTime::create(0.2f), Hide::create()}));
    Audio::playEffect(step.sound);
    if (CountDown_Step > 0) {
        --CountDown_Step;
        return;
    }
    game_->unscheduleKey(kCountDownKey);
    // Fires once, startDelay seconds after the last number. Despite the key's name it calls the
    // game's start hook, and the hook has to call START_THE_GAME() itself, as
    // Boo_Slide::startGame() does; without that the state stays CountingDown and no clock runs.
    game_->scheduleKey(kStartKey, [this](float) { if (hooks_.start) hooks_.start(); }, 0, 0, row_.startDelay);
}

void MiniGameFrame::START_THE_GAME() {
    state_ = State::Playing;
    game_->setTouchEnabled(true);
    // Semi_Menu exists only once a countdown has been set up, hence the test.
    if (Semi_Menu) {
        Semi_Menu->setVisible(false);
        Semi_Menu->setEnabled(false);
        Semi_Menu->setPosition(54564, 645564);
    }
    // Both values go into the play record. ticksRun_ counts clock ticks only, whereas playStarted_
    // is not moved on after a pause, so the two need not agree.
    playStarted_ = stagekit::Clock::now();
    ticksRun_ = 0;
    startClock(row_.tickInterval);
}

// ---------------------------------------------------------------- the clock

void MiniGameFrame::startClock(float interval) {
    // Because the timer belongs to the game's layer, freeze() holds it along with the rest; only
    // rows that ask for it have the clock removed at a pause.
    game_->scheduleKey(kTimerKey, [this](float dt) { TimerMethod(dt); }, interval);
}

void MiniGameFrame::stopClock() { game_->unscheduleKey(kTimerKey); }

// Drops the running timer first, so the new interval counts from a fresh start.
void MiniGameFrame::restartClock(float interval) {
    stopClock();
    startClock(interval);
}

// The tick that brings 1 down to 0 updates the label and ends the game in the same call. Testing
// for zero or less also catches a clock that was set past zero. The first test ignores a tick that
// arrives after the end.
void MiniGameFrame::TimerMethod(float) {
    if (isOver()) return;
    ++ticksRun_;
    setTicks(ticks() - 1);
    if (ticks() <= 0) endGame();
}

int MiniGameFrame::ticks() const { return *ticks_; }

void MiniGameFrame::setTicks(int t) {
    *ticks_ = t;
    // The number and its label change together here, so a direct write to the variable would leave
    // the label stale. The label is null until the bar is built. Reaching zero is acted on in
    // TimerMethod(), not here.
    if (Timer_Label) Timer_Label->setString(number(t));
}

int MiniGameFrame::score() const { return *score_; }

// Passing the target does not end play here: target and high score are looked at once, in
// Open_Game_Complete().
void MiniGameFrame::setScore(int s) {
    *score_ = s;
    if (Score_Label) Score_Label->setString(number(s));
}

void MiniGameFrame::endGame() {
    if (isOver()) return;
    // Set before the hook runs, so a hook that leads back into endGame() finds the game already
    // over.
    state_ = State::Over;
    if (hooks_.beforeOver) hooks_.beforeOver();
    stopHearingTouches();
    // Such rows pause the layer alone, so actions on its children play on behind the popup. The
    // others stop the children as well and drop the layer's timers.
    if (row_.overStopsOnlyLayer) {
        game_->pauseSchedulerAndActions();
    } else {
        freeze(game_);
        game_->unscheduleAllSelectors();
        game_->unscheduleUpdate();
    }
    Open_Game_Complete();
}

// ---------------------------------------------------------------- pause

bool MiniGameFrame::pauseTouch(const TouchSet& touches, TouchStage stage) {
    // A game may pass on more than one touch stage; only the row's pauseOn stage counts, so one
    // tap cannot pause twice. True means the touch was spent on the pause button.
    if (stage != row_.pauseOn || state_ != State::Playing || !Pause_Btn || touches.empty()) return false;
    if (!Pause_Btn->boundingBox().containsPoint(touchPoint(game_, touches))) return false;
    Audio::playEffect(row_.buttonSound);
    pauseGame();
    return true;
}

void MiniGameFrame::pauseGame() {
    state_ = State::Paused;
    stopHearingTouches();
    // SumOn loses only its clock and its board keeps moving; every other row freezes the layer and
    // its children. Close_Pause_Screen() tests the same field to undo the right one.
    if (row_.pauseStopsOnlyClock) stopClock();
    else freeze(game_);
    Open_Pause_Screen();
}

void MiniGameFrame::stopHearingTouches() {
    game_->setTouchEnabled(false);
    // Gives the game a chance to forget a finger that is still down; Boo_Slide clears canSwipe
    // here.
    if (hooks_.letGo) hooks_.letGo();
}

void MiniGameFrame::Open_Pause_Screen() {
    Audio::playEffect("pop up_2.mp3");
    Coin_Bar->setVisible(false);
    Pause_Layer->setVisible(true);
    Pause_Layer->setTouchEnabled(true);
    // The box and its three buttons pop up from 0.8 of their size.
    const struct {
        Node* node;
        // The size each one ends at. The box carries the screen stretch itself, while the menus
        // end at 1 because the items inside them are already stretched.
        float sx, sy;
    } popping[] = {{Pause_Box, st_.sx, st_.sy}, {Close_Menu, 1, 1}, {Restart_Menu, 1, 1}, {Quit_Menu, 1, 1}};
    for (const auto& p : popping) {
        // A popup closed and reopened within the 0.5 s pop-in would otherwise have two scalings
        // pulling at the same node.
        p.node->stopAllActions();
        p.node->setScaleX(0.8f * p.sx);
        p.node->setScaleY(0.8f * p.sy);
        p.node->runAction(EaseBounceOut::create(ScaleTo::create(0.5f, p.sx, p.sy)));
    }
    // Here the timer is removed, not just held, so the part of a tick already gone is lost: after
    // a pause 0.9 s into a 1 s tick, closing the popup starts a full second again. In rows without
    // this, the frozen timer is resumed as it was.
    if (row_.pauseRestartsClock) stopClock();
}

void MiniGameFrame::Close_Pause_Screen() {
    Pause_Layer->setTouchEnabled(false);
    Pause_Layer->setVisible(false);
    state_ = State::Playing;
    game_->setTouchEnabled(true);
    // Only SumOn has a later interval: it opens at 1.2 s a tick and goes on at 1.0 s after a
    // pause. The zero in the other rows falls back to tickInterval.
    const float resumed = row_.laterTickInterval > 0 ? row_.laterTickInterval : row_.tickInterval;
    if (row_.pauseStopsOnlyClock) {
        startClock(resumed);
    } else {
        thaw(game_);
        if (row_.pauseRestartsClock) startClock(resumed);
    }
    // Called last, when the state is Playing and the clock is back.
    if (hooks_.afterClose) hooks_.afterClose();
}

void MiniGameFrame::PauseGameMethods(Ref* sender) {
    // The cast is unchecked: the sender must be a non-null Node, which holds for the menu items
    // wired to this method.
    switch (static_cast<Node*>(sender)->getTag()) {
    case tags::kPauseClose:
        Audio::playEffect(row_.buttonSound);
        Close_Pause_Screen();
        break;
    case tags::kPauseRestart:
        // isRestartSum stays set through a restart, so open() would keep the old clock and read
        // the stored score back; both are reset here instead.
        if (row_.carriesRun) {
            var_timer = kStartTicks;
            var_score = 0;
            storeNumber(Keys::MyScoreSumOn, 0);
        }
        // A score kept outside the frame outlives this scene, while a Member score goes away with
        // the frame.
        if (row_.scoreIn != ScoreIn::Member) *score_ = 0;
        Audio::playEffect(row_.buttonSound);
        // The old layer is still there during the half-second fade. With the state at Left,
        // leave(), Open_Game_Complete() and showGetCoinLable() return at once.
        state_ = State::Left;
        if (hooks_.scene) Director::instance().replaceScene(TransitionFade::create(0.5f, hooks_.scene()));
        break;
    case tags::kPauseQuit: leave(true); break;
    default: break;  // the backdrop
    }
}

// ---------------------------------------------------------------- game over and the award

void MiniGameFrame::Open_Game_Complete() {
    // Lets the end be shown once; a second pass would record the same play twice and add the over
    // labels again.
    if (overShown_ || state_ == State::Left) return;
    overShown_ = true;
    state_ = State::Over;
    if (row_.overSound) Audio::playEffect(row_.overSound);
    Pause_Layer->setVisible(true);
    Pause_Layer->setTouchEnabled(true);
    Audio::playEffect("pop up_2.mp3");
    Store& store = Store::shared();
    // Saved before Best_Label is filled below, so a new record shows as the best: with 12 stored
    // and 15 scored, both panels read 15. An equal score writes nothing.
    if (store.getInt(row_.highScoreKey) < score()) storeNumber(row_.highScoreKey, score());
    recordPlayed();

    // The popup keeps its own clock whatever the game's pause stopped: the
    // award's delays run on it.
    Pause_Layer->resumeSchedulerAndActions();
    if (targetMode_) {
        Best_Label->setString(number(row_.target));
        Coin_Bar->setVisible(true);
        // Reaching the target is enough: in the slide 15 wins and 14 does not. The award is marked
        // as owed before its flight begins, so leaving early still pays it.
        if (score() > row_.target - 1) {
            award_ = Award::Owed;
            if (row_.awardDelay > 0) {
                Pause_Layer->runAction(Sequence::create(
                    {DelayTime::create(row_.awardDelay), CallFunc::create(this, &MiniGameFrame::showGetCoinLable)}));
            } else {
                showGetCoinLable();
            }
        }
    } else {
        Best_Label->setString(number(store.getInt(row_.highScoreKey)));
    }
    Your_Label->setString(number(score()));
    Your_Panel->setVisible(true);
    Best_Panel->setVisible(true);
    for (Menu* m : {Restart_Menu, Close_Menu}) {
        m->setVisible(false);
        m->setEnabled(false);
    }
    // Quit is the one button left and moves down to y 210, clear of the best-score panel at 325.
    Quit_Menu->setPositionY(210 * st_.sy);
    showOverLabels();
}

// What a parent reads later: which game, how it was played, and how far.
void MiniGameFrame::recordPlayed() const {
    // Called from Open_Game_Complete() and not from leave(), so a game quit midway adds no record.
    PracticeRecord::shared().add(PlayedMiniGame{.game = game_->className(),
                                                .mode = targetMode_ ? "target" : "highscore",
                                                .score = score(),
                                                .ticks = ticksRun_,
                                                .seconds = static_cast<double>(stagekit::Clock::now() - playStarted_)});
}

void MiniGameFrame::showOverLabels() {
    Pause_Layer->addChild(
        st_.place(caption(targetMode_ ? "Target Score" : "High Score", "Cars", 50, colors::black), 512, 400));
    Pause_Layer->addChild(st_.place(caption("your score", "Cars", 50, colors::black), 512, 555));
}

void MiniGameFrame::showGetCoinLable() {
    // This can arrive awardDelay seconds after the popup opened, when the player may already have
    // left.
    if (state_ == State::Left) return;
    GetCoin_Label = caption("+25", "Brady Bunch Remastered", 100, row_.flightColor);
    outlineDigits(GetCoin_Label, 7);
    GetCoin_Label->setPosition(st_.at(row_.flightFrom));
    GetCoin_Label->setScale(0);
    game_->addChild(GetCoin_Label, kFlightZ);
    // Two actions run side by side: the move lands on the coin bar at 0.8 s, and the scaling ends
    // at 1.0 s with the label shrunk to nothing. The coins follow at 1.1 s. coinRunHolds() counts
    // these actions, so adding or merging one changes its answer.
    GetCoin_Label->runAction(MoveTo::create(0.8f, Coin_Bar->getPosition()));
    GetCoin_Label->runAction(
        Sequence::create({ScaleTo::create(0.1f, st_.avg), DelayTime::create(0.8f), ScaleTo::create(0.1f, 0)}));
    Pause_Layer->runAction(
        Sequence::create({DelayTime::create(1.1f), CallFunc::create(this, &MiniGameFrame::addCoin)}));
}

// Pays before reading the balance, so the label can show the new total. A repeated call pays
// nothing more.
void MiniGameFrame::addCoin() {
    payOwedAward();
    Coin_Label->setString(number(coinBalance()));
}

void MiniGameFrame::payOwedAward() {
    // Both the end of the flight and leave() come here; the step from Owed to Paid makes sure only
    // the first of them earns the coins.
    if (award_ != Award::Owed) return;
    award_ = Award::Paid;
    Progress::shared().earn(kAward);
}

int MiniGameFrame::coinBalance() const { return row_.coinLabelFromWallet ? Coin_earned : Progress::shared().coins(); }

bool MiniGameFrame::coinRunHolds() const {
    // No label means no flight was started. BothActions holds only while move and scaling both
    // run, about the first 0.8 s; AnyAction holds until the scaling ends at about 1.0 s.
    if (!GetCoin_Label) return false;
    const std::size_t running = GetCoin_Label->numberOfRunningActions();
    return row_.coinRun == CoinRun::BothActions ? running == 2 : running >= 1;
}

// ---------------------------------------------------------------- leaving

void MiniGameFrame::keyBackClicked() { leave(false); }

// On a keyboard, P or Esc is the pause button while the game runs, and Esc
// closes the pause popup again; at any other moment Esc is the back key.
bool MiniGameFrame::keyCommand(Key key) {
    if (state_ == State::Playing && (key == Key::P || key == Key::Escape)) {
        Audio::playEffect(row_.buttonSound);
        pauseGame();
        return true;
    }
    if (state_ == State::Paused && key == Key::Escape) {
        Audio::playEffect(row_.buttonSound);
        Close_Pause_Screen();
        return true;
    }
    return false;
}

void MiniGameFrame::leave(bool byQuit) {
    // A second Quit tap or back key would otherwise pop another scene.
    if (state_ == State::Left) return;
    tallydoo::Voice::shared().stop();  // a help card left unread is not read on over the chooser
    if (row_.carriesRun) storeFlag(Keys::isRestartSum, false);
    // A "+25" still flying lands at once; whatever is still owed is paid with it.
    if (coinRunHolds()) addCoin();
    // Does nothing if addCoin() has just paid. It matters when the flight has not begun yet, or
    // when coinRunHolds() already says no but the coins are still due.
    payOwedAward();
    if ((byQuit ? row_.quitSetsPlaying : row_.backSetsPlaying)) isPlaying = true;
    if (row_.carriesRun) storeNumber(Keys::MyScoreSumOn, 0);
    storeFlag(row_.helpKey, true);
    state_ = State::Left;
    Director& director = Director::instance();
    if (byQuit) {
        Audio::playEffect(row_.quitSound);
        // SumOn's Quit goes back to the root scene, whereas the back key below pops a single scene
        // in every game.
        if (row_.quitPopsToRoot) director.popToRootScene();
        else director.popScene();
        return;
    }
    // Only the back key resets these two; after Quit, the next open() sets the clock and score its
    // game uses.
    var_timer = kStartTicks;
    var_score = 0;
    director.popScene();
}

// ---------------------------------------------------------------- dumps

Value MiniGameFrame::liveState() const {
    // Both lists are indexed by the enum's value, so they must keep the enum's order, and a new
    // state without a name here would read past the end.
    static constexpr const char* kStates[] = {"help", "countdown", "playing", "paused", "over", "left"};
    static constexpr const char* kAwards[] = {"none", "owed", "paid"};
    Value v = Value::map();
    v.set("state", kStates[static_cast<int>(state_)]);
    v.set("ticks", ticks());
    v.set("score", score());
    v.set("mode", targetMode_ ? "target" : "highscore");
    v.set("target", row_.target);
    v.set("award", kAwards[static_cast<int>(award_)]);
    v.set("countdownStep", CountDown_Step);
    return v;
}

} // namespace tallydoo
