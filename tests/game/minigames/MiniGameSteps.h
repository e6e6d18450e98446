#pragma once
// Steps shared by the chooser, frame and shop scenarios: opening the chooser
// over the main menu, starting a game from its tiles, getting through help and
// countdown, and a test game that scores a point for every tap.
#include "MenuSteps.h"

#include "kit/Screen.h"
#include "kit/Tags.h"
#include "minigames/Bicycle_Playarea.h"
#include "minigames/Boo_Slide.h"
#include "minigames/Bubblel_Shooter.h"
#include "minigames/Matching.h"
#include "minigames/MiniGameFrame.h"
#include "minigames/MiniGame_LevelScreen.h"
#include "minigames/ShootTheJelly_Playarea.h"
#include "minigames/SumOn_Playarea.h"

#include "engine/input/TouchDispatcher.h"

#include <string>

// Plays inside the frame with the row of any of the six games and scores
// `pointsPerTap` for every touch that begins away from the pause button.
class TapGame : public stagekit::Layer {
public:
    inline static tallydoo::MiniGame row = tallydoo::MiniGame::Boo_Slide;  // the row the next TapGame takes
    inline static int pointsPerTap = 1;

    STAGEKIT_CREATE_FUNC(TapGame)
    static stagekit::Scene* scene() { return tallydoo::sceneWith<TapGame>(); }
    bool init() override {
        if (!Layer::init()) return false;
        Frame.open(this, {[this] { Frame.START_THE_GAME(); }, &TapGame::scene, nullptr});
        Frame.Create_Gameover_PauseScreen();
        return true;
    }
    void ccTouchesBegan(const stagekit::TouchSet& touches) override {
        if (Frame.pauseTouch(touches, tallydoo::TouchStage::Began)) return;
        if (Frame.state() == tallydoo::MiniGameFrame::State::Playing) Frame.setScore(Frame.score() + pointsPerTap);
    }
    void ccTouchesEnded(const stagekit::TouchSet& touches) override {
        Frame.pauseTouch(touches, tallydoo::TouchStage::Ended);
    }
    void keyBackClicked() override { Frame.keyBackClicked(); }
    stagekit::Value liveState() const override { return Frame.liveState(); }

    tallydoo::MiniGameFrame Frame{row};
};

class MiniGameFixture : public MenuFixture {
public:
    using State = tallydoo::MiniGameFrame::State;
    using Award = tallydoo::MiniGameFrame::Award;

    // Where a tap lands on nothing but the game's own layer.
    static constexpr float kBoardX = 512, kBoardY = 300;

    // The frame of the game on top of the scene stack (null when none is).
    static tallydoo::MiniGameFrame* frame() {
        stagekit::Scene* s = runningScene();
        if (!s) return nullptr;
        for (stagekit::Node* n : s->getChildren())
            if (tallydoo::MiniGameFrame* f = frameOf(n)) return f;
        return nullptr;
    }
    static tallydoo::MiniGameFrame* frameOf(stagekit::Node* n) {
        if (auto* g = dynamic_cast<Boo_Slide*>(n)) return &g->Frame;
        if (auto* g = dynamic_cast<Matching*>(n)) return &g->Frame;
        if (auto* g = dynamic_cast<Bicycle_Playarea*>(n)) return &g->Frame;
        if (auto* g = dynamic_cast<Bubblel_Shooter*>(n)) return &g->Frame;
        if (auto* g = dynamic_cast<SumOn_Playarea*>(n)) return &g->Frame;
        if (auto* g = dynamic_cast<ShootTheJelly_Playarea*>(n)) return &g->Frame;
        if (auto* g = dynamic_cast<TapGame*>(n)) return &g->Frame;
        return nullptr;
    }
    static stagekit::Node* gameLayer() {
        stagekit::Scene* s = runningScene();
        return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
    }
    static stagekit::Node* chooser() {
        auto found = ofClass("MiniGame_LevelScreen");
        return found.empty() ? nullptr : found.front();
    }
    static int tileTag(tallydoo::MiniGame g) { return tallydoo::tags::kChooserGameFirst + static_cast<int>(g); }

    // The settled main menu with the chooser open over it.
    void openChooser() {
        openSettledMenu();
        tap(picture("minigames.png"));
        ASSERT_NE(chooser(), nullptr);
    }
    // Taps a tile; its game is on top when this returns.
    void startFromChooser(tallydoo::MiniGame g) {
        tap(item(tileTag(g)));
        frames(1);
        ASSERT_NE(frame(), nullptr);
    }
    // From the help screen, through the countdown, into play.
    void playFromHelp() {
        ASSERT_EQ(frame()->state(), State::Help);
        tap(kBoardX, kBoardY);
        wait(5.3);
        ASSERT_EQ(frame()->state(), State::Playing);
    }
    // A test game with the row of `g`, pushed over the running scene and
    // playing once its countdown is over (its help key is never set, so it
    // skips the help).
    void pushTapGame(tallydoo::MiniGame g, bool targetMode) {
        TapGame::row = g;
        isComeFromToolsShopScreen = targetMode;
        store().setBool(tallydoo::rowOf(g).helpKey, false);
        director().pushScene(TapGame::scene());
        frames(1);
        ASSERT_NE(frame(), nullptr);
        wait(5.3);
        ASSERT_EQ(frame()->state(), State::Playing);
    }
    // Scores `points` with one tap on the test game.
    void score(int points) {
        TapGame::pointsPerTap = points;
        tap(kBoardX, kBoardY);
    }
    // Lets the clock run out now: one tick left, then frames until that tick
    // has ended the game.
    void runOutTheClock() {
        frame()->setTicks(1);
        for (int i = 0; i < 120 && frame()->state() != State::Over; ++i) frames(1);
        ASSERT_EQ(frame()->state(), State::Over);
    }
    void tapPauseButton() { tap(frame()->Pause_Btn); }
    void tapPopup(int tag) { tap(item(tag)); }
    // Touch ended on Quit and the back key in the same frame.
    void quitAndBackAtOnce() {
        const stagekit::Rect box = item(tallydoo::tags::kPauseQuit)->worldBoundingBox();
        const stagekit::Vec2 at(box.midX(), box.midY());
        driver().touch(stagekit::TouchPhase::Began, at, 77);
        frames(1);
        driver().touch(stagekit::TouchPhase::Ended, at, 77);
        director().getTouchDispatcher().queueBackKey();
        frames(1);
    }
    int coins() const { return store().getInt("Coin_store"); }
    void setCoins(int n) {
        Coin_earned = n;
        store().setInt("Coin_store", n);
        store().flush();
    }
};
