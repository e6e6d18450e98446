#pragma once
// The frame every mini-game plays inside, written once: the top bar with the
// ticks left and the score, the help screen, the four-step countdown, a clock
// of 60 ticks, the pause popup (Close / Restart / Quit), the game-over popup
// with the best score and, when the chooser was opened from the shop (target
// mode), the 25 coins a game pays when its score reaches the target.
//
// A game holds one MiniGameFrame (member `Frame`) and tells it which row of
// kMiniGames it is; everything the six games do differently in the frame is a
// column of that table. The game's init calls `open`, builds its board, then
// `Create_Gameover_PauseScreen`; its start method calls `START_THE_GAME` and
// then starts its own schedules; its touch handler calls `pauseTouch` where
// its rules say; its keyBackClicked calls the frame's. Nodes the frame makes
// are children of the game's layer; its timers are scheduled on the layer,
// so pausing the layer stops them as it stops the game's own.
//
// The award is a debt: at game over a target-mode game whose score reached its
// target owes 25 coins, and the first of the flight's addCoin, Quit or the back
// key pays it; the others find nothing owed. The flight and its addCoin run on
// the popup, which the game-over pause leaves running.
//
// A game ends when its ticks reach 0 or less; every opening starts the clock at
// 60 (SumOn's later boards of one run carry it on). Boards check `isOver()` and
// deal or spawn nothing once it is true.
#include "kit/Screen.h"

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <array>
#include <cstddef>
#include <functional>

namespace tallydoo {

// The six games, numbered as the chooser's tiles and the try keys count them (1-6).
enum class MiniGame { Boo_Slide, Matching, Bicycle_Playarea, Bubblel_Shooter, SumOn_Playarea, ShootTheJelly_Playarea };
inline constexpr std::size_t kMiniGameCount = 6;
inline constexpr int miniGameNumber(MiniGame g) { return static_cast<int>(g) + 1; }

// Where a game keeps its ticks left and its score.
enum class TicksIn { Member, VarTimer };
enum class ScoreIn { Member, VarScore, CurrentLevelScore };
// Which touch handler looks at the pause button.
enum class TouchStage { Began, Ended };
// When the back key or Quit finds the "+25" still flying.
enum class CoinRun { AnyAction, BothActions };
// What the score label shows before the first point.
enum class ScoreAtOpening { Number, Zeros, Empty };
// How the countdown's full-screen catcher looks.
enum class Catcher { Hidden, Clear, ClearStretched, Shown };

// Everything the frame does differently per game: one row per game.
struct MiniGameRow {
    // --- names ---
    const char* analytics;
    const char* helpKey;
    const char* hintPicture;
    const char* highScoreKey;
    int target;
    TicksIn ticksIn;
    ScoreIn scoreIn;
    // --- timing and sounds ---
    float tickInterval;       // from the start of play
    float laterTickInterval;  // after a resume, a cleared sum, a later board (0: never changes)
    float startDelay;         // from the last countdown image to play
    float awardDelay;         // from game over to the "+25"
    const char* buttonSound;
    const char* quitSound;
    const char* overSound;  // before the game-over popup; null for none
    TouchStage pauseOn;
    // --- the award ---
    stagekit::Color3B flightColor;
    stagekit::Vec2 flightFrom;
    CoinRun coinRun;
    bool coinLabelFromWallet;  // the popup's balance: Coin_earned (else the stored balance)
    // --- leaving ---
    bool backSetsPlaying;
    bool quitSetsPlaying;
    bool quitPopsToRoot;
    // --- how pause and game over stop play ---
    bool carriesRun;          // score and clock go on over boards; later boards skip the countdown
    bool pauseStopsOnlyClock; // the board keeps moving under the pause popup
    bool pauseRestartsClock;  // pause stops the clock and Close starts it afresh
    bool overStopsOnlyLayer;  // game over pauses the layer, its children finish their moves
    // --- look ---
    float barY;
    float scoreWordSize;
    ScoreAtOpening scoreAtOpening;
    float targetPanelY;
    const char* popupBackdrop;
    stagekit::Vec2 popupBackdropGrow;  // added to sx, sy
    stagekit::Vec2 closeAt;
    float restartSize;
    float quitSize;
    float quitY;
    float hintGrow;
    float hintRaise;
    Catcher catcher;
};

extern const std::array<MiniGameRow, kMiniGameCount> kMiniGames;
inline const MiniGameRow& rowOf(MiniGame g) { return kMiniGames[static_cast<std::size_t>(g)]; }
// Whether `layer` is one of the six games: each tells the host its class as
// its analytics screen ("Tallydoo_" and the class).
bool isMiniGame(const stagekit::Node* layer);

// What the game gives the frame besides its row.
struct MiniGameHooks {
    std::function<void()> start;            // the game's START_THE_GAME / startGame
    stagekit::Scene* (*scene)() = nullptr;  // a fresh scene of the same game, for Restart
    std::function<void()> beforeOver{};     // e.g. the jellies hide before the popup
    std::function<void()> afterClose{};     // play is back on after the pause popup's Close
    // The board stops hearing touches (pause, game over): what the game does
    // when a finger is lifted, so a finger held from before acts no more.
    std::function<void()> letGo{};
};

class MiniGameFrame {
public:
    enum class State { Help, CountingDown, Playing, Paused, Over, Left };
    enum class Award { None, Owed, Paid };

    explicit MiniGameFrame(MiniGame game) : row_(rowOf(game)) {}
    MiniGameFrame(const MiniGameFrame&) = delete;
    MiniGameFrame& operator=(const MiniGameFrame&) = delete;

    // --- what the game calls ---
    // The opening: analytics, back key and touches on, isPlaying, the clock at
    // 60 (a SumOn run carries its clock and score on).
    void open(stagekit::Layer* game, MiniGameHooks hooks);
    // Top bar, pause popup and help; shows the help or skips it.
    void Create_Gameover_PauseScreen();
    // The frame's part of the start: touches on, catcher away, the clock runs.
    void START_THE_GAME();
    // A touch in the handler the row names: inside the pause button during
    // play it pauses the game. True when it did.
    bool pauseTouch(const stagekit::TouchSet& touches, TouchStage stage);
    void keyBackClicked();
    // The keyboard's pause: installed on the game's layer by open().
    bool keyCommand(stagekit::Key key);

    // --- the frame's own steps (named as the games have always named them) ---
    void Hint_Method(stagekit::Ref* sender);
    void Count_Down_Method(stagekit::Ref* sender);
    void Count_Down_Action(float);
    void TimerMethod(float);
    void Open_Pause_Screen();
    void Close_Pause_Screen();
    void PauseGameMethods(stagekit::Ref* sender);
    void Open_Game_Complete();
    void showGetCoinLable();
    void addCoin();

    // --- the clock and the score, wherever the game keeps them ---
    int ticks() const;
    void setTicks(int ticks);
    int score() const;
    void setScore(int score);  // and the score label
    // Starts the clock afresh at `interval` (a running tick begins again), as
    // SumOn does after each cleared sum with row().laterTickInterval.
    void restartClock(float interval);
    // Stops the clock (a board handing over to the next one).
    void stopClock();
    // Ends play now, as the last tick does: `beforeOver`, the row's stop, the
    // game-over popup. A board that ends the game early calls it.
    void endGame();
    bool isOver() const { return state_ == State::Over || state_ == State::Left; }
    bool isTargetMode() const { return targetMode_; }
    State state() const { return state_; }
    Award award() const { return award_; }
    const MiniGameRow& row() const { return row_; }

    // The frame's live state for dumps: state, ticks, score, mode, award.
    stagekit::Value liveState() const;

    // Pause / resume a node and each of its children (not further down).
    static void freeze(stagekit::Node* node);
    static void thaw(stagekit::Node* node);

    // The frame's nodes, for the game and for tests.
    stagekit::Sprite* Pause_Btn = nullptr;
    stagekit::LabelBMFont* Timer_Label = nullptr;
    stagekit::LabelBMFont* Score_Label = nullptr;
    stagekit::LabelBMFont* Target_Label = nullptr;
    stagekit::Menu* Hint_Menu = nullptr;
    stagekit::Menu* Semi_Menu = nullptr;
    stagekit::Sprite* CountDown_Sprite = nullptr;
    stagekit::Layer* Pause_Layer = nullptr;
    stagekit::Sprite* Pause_Box = nullptr;
    stagekit::Sprite* Coin_Bar = nullptr;
    stagekit::LabelTTF* Coin_Label = nullptr;
    stagekit::Menu* Close_Menu = nullptr;
    stagekit::Menu* Restart_Menu = nullptr;
    stagekit::Menu* Quit_Menu = nullptr;
    stagekit::Sprite* Your_Panel = nullptr;
    stagekit::Sprite* Best_Panel = nullptr;
    stagekit::LabelBMFont* Your_Label = nullptr;
    stagekit::LabelBMFont* Best_Label = nullptr;
    stagekit::LabelTTF* GetCoin_Label = nullptr;

private:
    void addTopBar();
    void addPausePopup();
    stagekit::Menu* addPopupButton(const char* picture, int tag, stagekit::Vec2 at, const char* text, float textSize);
    void addHelp();
    void startClock(float interval);
    void pauseGame();
    // Nothing under the pause or game-over popup answers a touch, a finger
    // held down from before included.
    void stopHearingTouches();
    void showOverLabels();
    void recordPlayed() const;
    bool coinRunHolds() const;
    void payOwedAward();
    void leave(bool byQuit);
    int coinBalance() const;

    const MiniGameRow& row_;
    MiniGameHooks hooks_;
    stagekit::Layer* game_ = nullptr;
    Stretch st_;
    stagekit::Vec2 centre_;
    bool targetMode_ = false;
    State state_ = State::Help;
    Award award_ = Award::None;
    bool overShown_ = false;
    // For the practice record: when play began and the clock's ticks since.
    std::int64_t playStarted_ = 0;
    int ticksRun_ = 0;
    int CountDown_Step = 3;
    // Ticks left and score of the games that keep them as members; the others
    // keep them in the globals their boards share across scenes.
    int Time_Left = 60;
    int Game_Score = 0;
    int* ticks_ = &Time_Left;
    int* score_ = &Game_Score;
};

} // namespace tallydoo
