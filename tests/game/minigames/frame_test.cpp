// The frame the six mini-games play in, as a child meets it: help, countdown,
// the clock, pause, game over, the best score and the 25 coins of target mode.
#include "MiniGameSteps.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using tallydoo::MiniGame;
using tallydoo::rowOf;
namespace tags = tallydoo::tags;

namespace {

// Plays the shared frame of the mini-games from the outside: a test opens a game through the
// chooser or pushes it straight onto the menu, moves game time on with frames() and wait(), and
// reads the result from frame(), the recorded sounds, the store and the globals. Two kinds of play
// are covered, a high-score mode that pays nothing and a target mode that pays 25 coins. Several
// tests play game after game in one loop, so each round leaves its game before the next begins,
// and clears sounds or resets coins where it counts them. Durations are compared in frames of a
// sixtieth of a second.
constexpr double kFrame = 1.0 / 60;

MiniGame kAllGames[] = {MiniGame::Boo_Slide,       MiniGame::Matching,       MiniGame::Bicycle_Playarea,
                        MiniGame::Bubblel_Shooter, MiniGame::SumOn_Playarea, MiniGame::ShootTheJelly_Playarea};

// What a child sees of each game's clock.
struct Timing {
    // The length is always 60 times the tick, for example 60 * 0.7 = 42 seconds for
    // Bubblel_Shooter and 60 * 1.2 = 72 for SumOn_Playarea. A changed tick needs a changed length
    // too, because the end of the game is checked against it.
    MiniGame game;
    const char* screen;
    const char* hint;
    double startDelay;  // last countdown image to play
    double tick;        // seconds a tick
    double length;      // 60 ticks
};
const Timing kTimings[] = {
    {MiniGame::Boo_Slide, "Boo_Slide", "Hint_FallDown.png", 1.2, 1.0, 60},
    {MiniGame::Matching, "Matching", "Hint_Jumping Pig.png", 1.2, 1.0, 60},
    {MiniGame::Bicycle_Playarea, "Bicycle_Playarea", "Hint_Bycicle.png", 1.2, 1.0, 60},
    {MiniGame::Bubblel_Shooter, "Bubblel_Shooter", "Hint_BaloonHit.png", 1.1, 0.7, 42},
    {MiniGame::SumOn_Playarea, "SumOn_Playarea", "Hint_Sumon.png", 1.1, 1.2, 72},
    {MiniGame::ShootTheJelly_Playarea, "ShootTheJelly_Playarea", "Hint_ShootTheJellys.png", 1.1, 0.8, 48},
};

// Counts only the starts of this exact file since the sounds were last forgotten. Other audio
// events, such as resuming all effects, do not count.
int timesPlayed(const std::string& file) {
    auto all = MenuFixture::sounds();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const stagekit::AudioEvent& e) {
        return e.op == stagekit::AudioOp::PlayEffect && e.file == file;
    }));
}

} // namespace

// Plays each game from help to game over one frame at a time, noting the moment of every countdown
// sound and every change of the clock, and compares these moments with kTimings once the game has
// ended.
TEST_F(MiniGameFixture, EachGameShowsHelpCountsDownAndRunsSixtyTicksAtItsPace) {
    openChooser();
    for (const Timing& t : kTimings) {
        SCOPED_TRACE(t.screen);
        startFromChooser(t.game);
        EXPECT_EQ(screenName(), t.screen);
        EXPECT_EQ(frame()->state(), State::Help);
        ASSERT_NE(picture(t.hint), nullptr);
        EXPECT_TRUE(picture(t.hint)->isEffectivelyVisible());
        EXPECT_EQ(frame()->ticks(), 60);

        tap(kBoardX, kBoardY);  // the help goes
        // Zero for all the moments below. It is read after the tap has finished, one frame later
        // than the lift that started the countdown, which is why a frame is taken off the expected
        // times.
        const double helpGone = driver().gameTime();
        EXPECT_FALSE(picture(t.hint)->isEffectivelyVisible());
        forgetSounds();
        std::map<std::string, std::vector<double>> countdown;
        std::vector<double> ticks;
        double started = -1, over = -1;
        // Holds the last clock value seen, so that a tick is noticed as a change of it, whatever
        // the new value is.
        int lastTicks = frame()->ticks();
        // The limit keeps a game that never ends from hanging the test. Countdown and start delay
        // take at most 4 + 1.2 = 5.2 seconds, so the 10 extra seconds leave room for ticks that
        // run late. At the limit `over` stays -1 and the checks below fail.
        while (over < 0 && driver().gameTime() - helpGone < t.length + 10) {
            // The boards stay out of the clock's way: the race's watches ride in no
            // lane, and the jellies stay up where they appear.
            if (auto* race = dynamic_cast<Bicycle_Playarea*>(gameLayer()))
                for (stagekit::Sprite* w : race->Watches) w->setPositionY(tags::kParkedY);
            if (auto* jellies = dynamic_cast<ShootTheJelly_Playarea*>(gameLayer()))
                for (stagekit::Sprite* j : jellies->Jellies) j->stopAllActions();
            frames(1);
            const double now = driver().gameTime() - helpGone;
            // The sounds are read and then forgotten in every frame, so each countdown sound is
            // stamped with the frame it was heard in and is counted once.
            for (const auto& e : sounds())
                if (e.file.rfind("CountDown_SOund", 0) == 0) countdown[e.file].push_back(now);
            forgetSounds();
            if (started < 0 && frame()->state() == State::Playing) started = now;
            if (frame()->ticks() != lastTicks) {
                lastTicks = frame()->ticks();
                ticks.push_back(now);
            }
            if (frame()->state() == State::Over) over = now;
        }
        // Each countdown image once, a second apart, then play after the game's
        // delay, all on time to the frame (the clock started on the lift, a
        // frame before `helpGone`).
        for (int i = 1; i <= 4; ++i) {
            // A sound that was never heard gives an empty list here, which fails the size check
            // before heard[0] is read.
            const auto& heard = countdown["CountDown_SOund" + std::to_string(i) + ".m4a"];
            ASSERT_EQ(heard.size(), 1u);
            // Sound 1 is due at 1 - 1/60, about 0.983 seconds. Half a frame of tolerance accepts
            // that one frame and neither neighbour.
            EXPECT_NEAR(heard[0], i - kFrame, kFrame / 2);
        }
        // For Boo_Slide this is 4 + 1.2 - 1/60, about 5.183 seconds after helpGone.
        EXPECT_NEAR(started, 4 + t.startDelay - kFrame, kFrame / 2);
        ASSERT_EQ(ticks.size(), 60u);
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            // The first tick has no tick before it, so its spacing is measured from the start of
            // play. This shows that the clock waits one full interval before it first drops.
            const double spacing = ticks[i] - (i == 0 ? started : ticks[i - 1]);
            // The range runs from half a frame early to a frame and a half late, because a tick
            // can only fall on a frame and may slip to the next one.
            EXPECT_NEAR(spacing, t.tick + kFrame / 2, kFrame);
        }
        // Allows from one frame early to 61 frames late, since each of the 60 ticks may slip by
        // about a frame. A 60 second game may thus end between roughly 59.98 and 61.02 seconds
        // after its start.
        EXPECT_NEAR(over - started, t.length + 30 * kFrame, 31 * kFrame);
        EXPECT_EQ(frame()->ticks(), 0);

        tapPopup(tags::kPauseQuit);
        frames(1);
        EXPECT_EQ(screenName(), "HelloWorld");
    }
}

// Follows the help through the three ways out of a game: Restart goes straight to a new countdown,
// while the back key and Quit each make the next start show the help again.
TEST_F(MiniGameFixture, RestartSkipsTheHelpAndQuitOrBackBringItBack) {
    openChooser();
    startFromChooser(MiniGame::Matching);
    playFromHelp();
    tapPauseButton();
    EXPECT_EQ(frame()->state(), State::Paused);
    tapPopup(tags::kPauseRestart);
    // Until the fade is over the running scene is not yet the new board, so the checks below would
    // look at the wrong one.
    wait(0.6);  // the fade
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(screenName(), "Matching");
    EXPECT_EQ(frame()->state(), State::CountingDown);
    EXPECT_EQ(frame()->ticks(), 60);
    EXPECT_FALSE(frame()->Hint_Menu->isVisible());

    back();
    frames(1);
    EXPECT_EQ(screenName(), "HelloWorld");
    // Looked at before the next start, so the flag must have been set on the way out of the game.
    EXPECT_TRUE(store().getBool("MatchingHelp"));
    startFromChooser(MiniGame::Matching);
    EXPECT_EQ(frame()->state(), State::Help);
    playFromHelp();
    tapPauseButton();
    tapPopup(tags::kPauseQuit);
    frames(1);
    EXPECT_EQ(screenName(), "HelloWorld");
    startFromChooser(MiniGame::Matching);
    EXPECT_EQ(frame()->state(), State::Help);
}

// The back key pressed during Restart's fade: the fresh board takes it when
// the fade hands over and leaves, as the back key does at any other moment.
TEST_F(MiniGameFixture, TheBackKeyDuringRestartsFadeLeavesTheGame) {
    openChooser();
    startFromChooser(MiniGame::Matching);
    playFromHelp();
    tapPauseButton();
    tapPopup(tags::kPauseRestart);
    // Stops in the middle of the fade, and the next line makes sure of it. With a shorter fade the
    // back key would reach an ordinary board and the test would prove nothing.
    wait(0.2);
    ASSERT_TRUE(director().isInTransition());
    back();
    wait(0.6);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(screenName(), "HelloWorld");
    EXPECT_EQ(frame(), nullptr);
    EXPECT_TRUE(store().getBool("MatchingHelp"));
    // Longer than the 5.2 seconds that countdown and start delay take at most, so a countdown
    // still alive would have led into play by now.
    wait(6);
    EXPECT_EQ(screenName(), "HelloWorld") << "no countdown goes on below";
}

// Close, Restart and Quit grow about their own places: every frame of the
// pop-in each one is centred where it ends, and a tap there two frames in hits.
TEST_F(MiniGameFixture, ThePopupsButtonsStayPutWhileThePopupGrows) {
    openSettledMenu();
    for (MiniGame g : {MiniGame::Boo_Slide, MiniGame::SumOn_Playarea}) {
        SCOPED_TRACE(static_cast<int>(g));
        // The second argument picks the mode: false plays for the high score, true for the target
        // that can pay coins.
        pushTapGame(g, false);
        const tallydoo::MiniGameRow& row = rowOf(g);
        // Where Close and Quit stand comes from the row of the game, while Restart is expected at
        // (512, 490) in both games.
        const std::pair<int, stagekit::Vec2> places[] = {
            {tags::kPauseClose, row.closeAt}, {tags::kPauseRestart, {512, 490}}, {tags::kPauseQuit, {512, row.quitY}}};
        tapPauseButton();
        ASSERT_EQ(frame()->state(), State::Paused);
        // 35 frames are a little over half a second. The centre is checked in each of them, so a
        // button that drifts and ends in the right place still fails.
        for (int i = 0; i < 35; ++i) {
            for (const auto& [tag, at] : places) {
                const stagekit::Rect box = item(tag)->worldBoundingBox();
                EXPECT_NEAR(box.midX(), at.x, 0.5) << "button " << tag << ", frame " << i;
                EXPECT_NEAR(box.midY(), at.y, 0.5) << "button " << tag << ", frame " << i;
            }
            frames(1);
        }
        back();
        frames(1);
    }
    // The tap a child makes on Restart as the popup appears.
    pushTapGame(MiniGame::Bicycle_Playarea, false);
    tapPauseButton();  // pauses on the touch down: the popup has grown two frames by now
    // Proves that the button is still growing when the tap lands. On a popup at full size the tap
    // would say nothing about the pop-in.
    EXPECT_LT(frame()->Restart_Menu->getScaleX(), 0.9f);
    tap(512, 490);
    // The state is Left at once, while the fade to the new board is still running.
    EXPECT_EQ(frame()->state(), State::Left);
    EXPECT_TRUE(director().isInTransition());
}

// Sends touch down and lift separately, a frame apart, to tell the games that pause on the press
// from those that pause on the lift. Both kinds must end up paused with a single button sound and
// a single popup sound.
TEST_F(MiniGameFixture, PauseButtonIsTestedOnTouchBeganOrEndedPerGame) {
    const std::pair<MiniGame, bool> onBegan[] = {
        {MiniGame::Boo_Slide, false},      {MiniGame::Matching, false},      {MiniGame::Bicycle_Playarea, true},
        {MiniGame::Bubblel_Shooter, true}, {MiniGame::SumOn_Playarea, true}, {MiniGame::ShootTheJelly_Playarea, false},
    };
    openChooser();
    for (const auto& [game, began] : onBegan) {
        SCOPED_TRACE(static_cast<int>(game));
        startFromChooser(game);
        playFromHelp();
        const stagekit::Rect box = frame()->Pause_Btn->worldBoundingBox();
        const stagekit::Vec2 at(box.midX(), box.midY());
        forgetSounds();
        driver().touch(stagekit::TouchPhase::Began, at, 5);
        frames(1);
        EXPECT_EQ(frame()->state(), began ? State::Paused : State::Playing);
        driver().touch(stagekit::TouchPhase::Ended, at, 5);
        frames(1);
        // For a game that paused on the press, this also shows that the lift of the same finger
        // does not close the popup again.
        EXPECT_EQ(frame()->state(), State::Paused);
        EXPECT_EQ(timesPlayed(rowOf(game).buttonSound), 1);
        EXPECT_EQ(timesPlayed("pop up_2.mp3"), 1);
        EXPECT_TRUE(frame()->Pause_Layer->isVisible());

        // The clock stands still under the popup; SumOn's board alone keeps moving.
        const int ticks = frame()->ticks();
        // Longer than two of the slowest ticks (1.2 seconds), so a clock still running would have
        // changed.
        wait(3);
        EXPECT_EQ(frame()->ticks(), ticks);
        EXPECT_EQ(gameLayer()->isPaused(), game != MiniGame::SumOn_Playarea);

        tapPopup(tags::kPauseClose);
        EXPECT_EQ(frame()->state(), State::Playing);
        EXPECT_FALSE(gameLayer()->isPaused());
        // Just over the longest tick of 1.2 seconds, so at least one tick is due in each game,
        // even where the clock starts its interval afresh after Close.
        wait(1.3);
        EXPECT_LT(frame()->ticks(), ticks);
        back();
        frames(1);
    }
}

TEST_F(MiniGameFixture, BackKeyDuringHelpOrCountdownLeavesAndResetsTheSharedClock) {
    openChooser();
    for (bool countingDown : {false, true}) {
        SCOPED_TRACE(countingDown);
        // 33 and 7 differ from the 60 and 0 expected after leaving, so values that were merely
        // left alone would be noticed.
        var_timer = 33;
        var_score = 7;
        startFromChooser(MiniGame::Boo_Slide);
        if (countingDown) {
            tap(kBoardX, kBoardY);
            wait(2);
            EXPECT_EQ(frame()->state(), State::CountingDown);
        }
        back();
        // These checks come before the next frame runs, so the back key itself must reset the
        // shared values and leave nothing unsaved in the store.
        EXPECT_EQ(var_timer, 60);
        EXPECT_EQ(var_score, 0);
        EXPECT_TRUE(store().getBool("SlidingHelp"));
        EXPECT_FALSE(store().dirty());
        frames(1);
        EXPECT_EQ(screenName(), "HelloWorld");
    }
}

// Lets the clock run out and checks that the popup then offers no way back into the finished game:
// Close and Restart are gone, and only leaving works.
TEST_F(MiniGameFixture, AfterGameOverOnlyQuitAndBackRemain) {
    openSettledMenu();
    pushTapGame(MiniGame::ShootTheJelly_Playarea, false);
    forgetSounds();
    runOutTheClock();
    EXPECT_EQ(timesPlayed("character fall on floor.mp3"), 1);
    EXPECT_EQ(timesPlayed("pop up_2.mp3"), 1);
    tallydoo::MiniGameFrame* f = frame();
    EXPECT_TRUE(f->Pause_Layer->isVisible());
    for (stagekit::Menu* gone : {f->Restart_Menu, f->Close_Menu}) {
        EXPECT_FALSE(gone->isVisible());
        EXPECT_FALSE(gone->isEnabled());
    }
    EXPECT_FLOAT_EQ(f->Quit_Menu->getPositionY(), 210);
    EXPECT_TRUE(f->Your_Panel->isVisible());
    EXPECT_TRUE(f->Best_Panel->isVisible());
    EXPECT_FALSE(withText("High Score").empty());
    EXPECT_FALSE(withText("your score").empty());

    // Taps where Close and Restart were do nothing; the game stays over.
    tap(790, 640);
    tap(512, 490);
    frames(1);
    // The same frame object in the same state rules out both effects: Restart would have put a new
    // board here, and Close would have let play go on.
    EXPECT_EQ(frame(), f);
    EXPECT_EQ(f->state(), State::Over);
    back();
    frames(1);
    EXPECT_EQ(screenName(), "HelloWorld");
}

TEST_F(MiniGameFixture, HighScoreModeShowsTheUpdatedBestAndNeverPays) {
    openSettledMenu();
    setCoins(40);
    store().setInt("BubbleShooterHighScore", 3);
    struct Case {
        int scored, best;
    };
    // The order matters, as the rounds share the stored best. It starts at 3, a score of 5 raises
    // it to 5, and a score of 2 then leaves it at 5.
    for (const Case c : {Case{5, 5}, Case{2, 5}}) {
        SCOPED_TRACE(c.scored);
        pushTapGame(MiniGame::Bubblel_Shooter, false);
        EXPECT_EQ(frame()->Target_Label, nullptr);
        score(c.scored);
        runOutTheClock();
        EXPECT_EQ(frame()->Best_Label->getString(), std::to_string(c.best));
        EXPECT_EQ(frame()->Your_Label->getString(), std::to_string(c.scored));
        EXPECT_EQ(store().getInt("BubbleShooterHighScore"), c.best);
        EXPECT_FALSE(frame()->Coin_Bar->isVisible());
        // Gives an award time to show itself. In target mode the coins have landed within 2.5
        // seconds of the end.
        wait(3);
        EXPECT_EQ(frame()->award(), Award::None);
        EXPECT_TRUE(withText("+25").empty());
        tapPopup(tags::kPauseQuit);
        frames(1);
        EXPECT_EQ(coins(), 40);
    }
}

TEST_F(MiniGameFixture, TargetModePaysOnceAtTheTargetAndNothingJustBelow) {
    openSettledMenu();
    for (MiniGame g : kAllGames) {
        const int target = rowOf(g).target;
        // The two scores sit on either side of the limit: one point short pays nothing, the exact
        // target pays.
        for (int scored : {target - 1, target}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(g)) + " scored " + std::to_string(scored));
            // Set afresh in each round, so every result is either 100 or 125 and no payment
            // carries over into the next.
            setCoins(100);
            pushTapGame(g, true);
            ASSERT_NE(frame()->Target_Label, nullptr);
            EXPECT_EQ(frame()->Target_Label->getString(), std::to_string(target));
            score(scored);
            runOutTheClock();
            EXPECT_TRUE(frame()->Coin_Bar->isVisible());
            // In this mode the panel that shows the high score elsewhere shows the target.
            EXPECT_EQ(frame()->Best_Label->getString(), std::to_string(target));
            EXPECT_FALSE(withText("Target Score").empty());
            // The game is frozen behind its popup; the coins fly and land all the same.
            wait(2.5);
            const bool pays = scored >= target;
            EXPECT_EQ(frame()->award(), pays ? Award::Paid : Award::None);
            EXPECT_EQ(coins(), pays ? 125 : 100);
            // The amount is held in several places, and the stored coins, the global and the label
            // must agree after the payment.
            EXPECT_EQ(Coin_earned, coins());
            EXPECT_EQ(frame()->Coin_Label->getString(), std::to_string(coins()));
            tapPopup(tags::kPauseQuit);
            frames(1);
            // Checked again after Quit, because leaving pays an award that is still owed. One
            // already paid must not be paid twice, which would give 150.
            EXPECT_EQ(coins(), pays ? 125 : 100);
        }
    }
}

TEST_F(MiniGameFixture, TheCoinsFlyInTheGamesColourToTheCoinBar) {
    openSettledMenu();
    // Each row holds the game, the colour of its "+25" and the place where the flight begins.
    const std::tuple<MiniGame, stagekit::Color3B, float, float> looks[] = {
        {MiniGame::Matching, stagekit::colors::white, 384, 512},
        {MiniGame::Bicycle_Playarea, stagekit::colors::red, 512, 384},
    };
    for (const auto& [g, colour, x, y] : looks) {
        pushTapGame(g, true);
        score(rowOf(g).target);
        runOutTheClock();
        // Looks a twentieth of a second into the flight, when the label exists but has hardly
        // moved. The tolerance of 30 covers the distance already flown.
        wait(rowOf(g).awardDelay + 0.05);
        stagekit::LabelTTF* flight = frame()->GetCoin_Label;
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(flight->getString(), "+25");
        EXPECT_EQ(flight->getColor(), colour);
        EXPECT_NEAR(flight->getPositionX(), x, 30);
        EXPECT_NEAR(flight->getPositionY(), y, 30);
        // 0.95 seconds into the flight the label has arrived, so the tolerance shrinks to half a
        // unit around (690, 640).
        wait(0.9);
        EXPECT_NEAR(flight->getPositionX(), 690, 0.5);
        EXPECT_NEAR(flight->getPositionY(), 640, 0.5);
        back();
        frames(1);
    }
}

// Leaves the game at different moments between game over and the regular payment. In every case
// the 25 coins must arrive as the child leaves, and must not arrive a second time later.
TEST_F(MiniGameFixture, LeavingAtAnyMomentOfTheAwardPaysExactlyOnce) {
    // Seconds after game over at which the child leaves, and how.
    enum class How { Back, Quit, QuitAndBack };
    struct Case {
        MiniGame game;
        double after;
        How how;
    };
    // The sums count from the start of the flight, half a second after game over. The moments
    // cover the wait before it, the flight itself and the short gap between landing and payment.
    const Case cases[] = {
        {MiniGame::Boo_Slide, 0.2, How::Back},                // before the "+25" shows
        {MiniGame::Boo_Slide, 0.5 + 0.3, How::Back},          // "+25" flying, both its moves running
        {MiniGame::Matching, 0.5 + 0.95, How::Quit},          // its move done, addCoin not yet run
        {MiniGame::ShootTheJelly_Playarea, 0.5 + 1.03, How::Back},  // nothing moving, addCoin not yet run
        {MiniGame::Bubblel_Shooter, 0.3, How::QuitAndBack},
        {MiniGame::SumOn_Playarea, 0.1, How::Quit},
        {MiniGame::Bicycle_Playarea, 0.5, How::QuitAndBack},
    };
    openSettledMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.game)) + " at " + std::to_string(c.after));
        setCoins(10);
        pushTapGame(c.game, true);
        score(rowOf(c.game).target);
        runOutTheClock();
        EXPECT_EQ(frame()->award(), Award::Owed);
        wait(c.after);
        // Still 10 at each of these moments, so the payment checked below can only come from
        // leaving and not from the regular end of the flight.
        EXPECT_EQ(coins(), 10);
        switch (c.how) {
        case How::Back: back(); break;
        case How::Quit: tapPopup(tags::kPauseQuit); break;
        case How::QuitAndBack: quitAndBackAtOnce(); break;
        }
        EXPECT_EQ(coins(), 35);  // at once, as the child leaves
        // Long enough for the regular payment to have come due. If it still ran after the child
        // left, the coins would stand at 60.
        wait(2);
        EXPECT_EQ(screenName(), "HelloWorld");
        EXPECT_EQ(coins(), 35);
        EXPECT_EQ(Coin_earned, 35);
    }
}

TEST_F(MiniGameFixture, EveryGameStartsItsClockAtSixtyAndEndsAtZeroOrBelow) {
    openChooser();
    for (int leftOver : {0, -3}) {
        for (MiniGame g : {MiniGame::Bicycle_Playarea, MiniGame::SumOn_Playarea}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(g)) + " after " + std::to_string(leftOver));
            // Plants what an earlier game could leave in the shared clock. A game that took it
            // over would start at 0 or -3 and be over at its first tick.
            var_timer = leftOver;
            startFromChooser(g);
            EXPECT_EQ(frame()->ticks(), 60);
            EXPECT_EQ(frame()->Timer_Label->getString(), "60");
            playFromHelp();
            // A clock pushed past zero (a board's own change) ends the game at the next tick.
            frame()->setTicks(0);
            // Waits for just one tick, which takes the clock from 0 to -1. The game has to end at
            // any value of zero or less, since a test for exactly 0 would miss this one and run
            // on.
            wait(rowOf(g).tickInterval + 0.05);
            EXPECT_EQ(frame()->state(), State::Over);
            EXPECT_EQ(frame()->ticks(), -1);
            wait(3);
            EXPECT_EQ(frame()->ticks(), -1);  // nothing ticks after game over
            back();
            frames(1);
        }
    }
}

// Covers what sets SumOn_Playarea apart: a board can take over the clock and score of the one
// before, Restart drops both, and Quit returns to the first scene however many lie between.
TEST_F(MiniGameFixture, SumOnCarriesItsRunAndQuitGoesToTheFirstScreen) {
    openSettledMenu();
    // A later board of a run: the clock and the score go on without a countdown.
    store().setBool("isRestartSum", true);
    store().setInt("MyScoreSumOn", 14);
    store().setBool("SumOnHelp", false);
    var_timer = 40;
    // Pushed directly, not through the chooser, because opening the chooser sets MyScoreSumOn to 0
    // and isRestartSum to false and would wipe out the run prepared above.
    director().pushScene(SumOn_Playarea::scene());
    frames(1);
    EXPECT_EQ(frame()->state(), State::Playing);
    EXPECT_EQ(frame()->ticks(), 40);
    EXPECT_EQ(frame()->score(), 14);
    EXPECT_EQ(frame()->Score_Label->getString(), "14");
    // On a board that carries on, the first tick comes after 1.0 second, not after the 1.2 that
    // kTimings gives for a fresh start. The two extra frames let it land.
    wait(1.0 + 2 * kFrame);
    EXPECT_EQ(frame()->ticks(), 39);

    // Restart starts the run afresh.
    tapPauseButton();
    tapPopup(tags::kPauseRestart);
    // The clock, the score and the stored score are reset as Restart is tapped, before the fade
    // has brought in the new board.
    EXPECT_EQ(var_timer, 60);
    EXPECT_EQ(var_score, 0);
    EXPECT_EQ(store().getInt("MyScoreSumOn"), 0);
    wait(0.6);
    EXPECT_EQ(frame()->state(), State::CountingDown);

    // Quit pops every scene above the first one.
    director().popScene();
    frames(1);
    // Without this flag the next board is the start of a run and counts down from the beginning.
    store().setBool("isRestartSum", false);
    // An empty scene between the menu and the game. Popping a single scene would stop here, so
    // only a Quit that goes down to the first one leaves a stack of size 1.
    director().pushScene(tallydoo::sceneWith<stagekit::Layer>());
    frames(1);
    director().pushScene(SumOn_Playarea::scene());
    frames(1);
    ASSERT_EQ(director().sceneStack().size(), 3u);
    // Four seconds of countdown and the 1.1 second delay make 5.1, with 0.2 to spare. No tap is
    // needed first, as this board shows no help.
    wait(5.3);
    ASSERT_EQ(frame()->state(), State::Playing);
    tapPauseButton();
    tapPopup(tags::kPauseQuit);
    frames(1);
    EXPECT_EQ(director().sceneStack().size(), 1u);
    EXPECT_EQ(screenName(), "HelloWorld");
    EXPECT_FALSE(store().getBool("isRestartSum"));
}

TEST_F(MiniGameFixture, RestartOfTheBicycleRaceZeroesItsScore) {
    openSettledMenu();
    pushTapGame(MiniGame::Bicycle_Playarea, false);
    score(9);
    // The race keeps its score in this global as well, so a new race would begin with the old
    // points if Restart left it alone.
    EXPECT_EQ(Current_Level_Score, 9);
    tapPauseButton();
    tapPopup(tags::kPauseRestart);
    EXPECT_EQ(Current_Level_Score, 0);
}

TEST_F(MiniGameFixture, TheDumpShowsTheFrameUnderTheGamesClassName) {
    openChooser();
    // Set before the game starts. It makes a game opened from the chooser run in target mode, as
    // the "mode" entry below shows.
    isComeFromToolsShopScreen = true;
    startFromChooser(MiniGame::ShootTheJelly_Playarea);
    stagekit::Value d = dump();
    // Refers into `d`, so the dump has to stay in a local variable for as long as `live` is used.
    const stagekit::Value& live = d["ShootTheJelly_Playarea"];
    EXPECT_EQ(live["state"].asString(), "help");
    EXPECT_EQ(live["ticks"].asInt(), 60);
    EXPECT_EQ(live["score"].asInt(), 0);
    EXPECT_EQ(live["mode"].asString(), "target");
    EXPECT_EQ(live["award"].asString(), "none");
}

// Pauses each game halfway between two ticks and measures how long the next tick takes after
// Close, which tells a clock that starts its interval afresh from one that carries on where it
// stopped.
TEST_F(MiniGameFixture, CloseRestartsTheClockInSumOnAndTheRaceAndResumesItElsewhere) {
    // Paused half a tick after a tick; how long until the next tick once the popup closes.
    const std::pair<MiniGame, double> cases[] = {
        {MiniGame::SumOn_Playarea, 1.0}, {MiniGame::Bicycle_Playarea, 1.0}, {MiniGame::Boo_Slide, 0.5}};
    openSettledMenu();
    for (const auto& [g, untilTick] : cases) {
        SCOPED_TRACE(static_cast<int>(g));
        pushTapGame(g, false);
        // Waits for the first change of the clock, so that the half second that follows is counted
        // from a tick and not from some point between two.
        const int first = frame()->ticks();
        while (frame()->ticks() == first) frames(1);
        wait(0.5);
        tapPauseButton();
        wait(2);
        tapPopup(tags::kPauseClose);
        const int held = frame()->ticks();
        const double closed = driver().gameTime();
        while (frame()->ticks() == held) frames(1);
        // Three frames are 0.05 seconds, far less than the gap between the 0.5 and the 1.0 that
        // the test has to tell apart.
        EXPECT_NEAR(driver().gameTime() - closed, untilTick, 3 * kFrame);
        back();
        frames(1);
    }
}
