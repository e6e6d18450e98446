#pragma once
// The adventure: the chosen character stands on the left in one of two lanes
// while the world scrolls past and arithmetic questions ride in from the right
// as signs, houses, rockets, chests and coin clusters. The child answers on the
// eleven-key pad; right answers move the character and pay coins, unanswered
// objects cost lives, and a level ends in the win or the fail popup.
//
// The rules of a level live in `adventure::Round` (what is asked, what the
// child typed, what may still hit, lives, counts, stars); this screen draws
// and animates what the round decides. The first lesson is `FirstLesson`, the
// three popups are built by `AdventurePopup`. The mixed-operator twin is the
// same screen with another `AdventureMode`: its question policy, its world and
// where its stars are kept.
#include "adventure/Round.h"
#include "kit/Screen.h"
#include "menus/ZelRewards.h"

#include "engine/actions/Animate.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Value.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class FirstLesson;

// What tells the single-operator adventure and its mixed twin apart.
struct AdventureMode {
    const char* analyticsName;
    int phase;                // Which_Phase while it is up
    bool mixed;               // every question draws its operator; kinds come evenly
    bool listensToHost;       // the host's "ChangeLabelSelector" resumes it
    int backgroundOperator;   // the world's pictures; 0: the chosen operator's
    const char* questionHint; // the first lesson's opening hint
    std::string (*bestStarsKey)();
    stagekit::Scene* (*freshScene)();
};

class Playarea : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(Playarea)
    static stagekit::Scene* scene();
    Playarea();
    ~Playarea() override;
    bool init() override;

    void ccTouchesBegan(const stagekit::TouchSet& touches) override;
    void ccTouchesMoved(const stagekit::TouchSet& touches) override;
    void ccTouchesEnded(const stagekit::TouchSet& touches) override;
    void keyBackClicked() override;
    // On the desktop the digit keys press pad keys 1-10 and Delete the erase key.
    void keyPressed(stagekit::Key key) override;
    // As in the mini-games: P or Esc pauses while the level runs, Esc closes
    // the pause popup again; at any other moment Esc is the back key.
    bool keyCommand(stagekit::Key key) override;
    stagekit::Value liveState() const override;
    // The round's clock while the first lesson runs.
    void update(float dt) override;

    static int targetFor(int level) { return adventure::Round::targetFor(level); }
    static int starsFor(int right) { return adventure::Round::starsFor(right); }

    // The rules of the level being played; a record of play listens here.
    adventure::Round& round() { return *Round_; }
    const adventure::Round& round() const { return *Round_; }

    // --- the host ---
    void ChangeLabelSelector(stagekit::Node* sender, const stagekit::Value& params);
    void GetCoins(float);

    // --- the scrolling world and the character ---
    void Mountain_scroll(float);
    void Grass_scroll(float);
    void Pannel_scroll(float);
    void Check_Position(float);
    void char_anim();

    // --- questions ---
    void Create_Objects(float = 0);

    // --- the pad and the tutorial ---
    void btn_Original_Posi();
    void remove_label();
    void Appreciation_Sound();
    void Pause_Game(float);
    void Resume_Game(float);

    // --- collisions ---
    void Check_Intersect_Obj(float);
    void Check_Intersect(float);

    // --- outcome and popups ---
    void Update_Score();
    void Update_Coin();
    void Check_Level(float);
    void Level_Completed(float);
    void Create_PopUp();
    void Show_PopUp(float);
    void Call_Particle1();
    void Call_Particle2();
    void Call_Particle3();
    void Level_Failed(float);
    void Create_PopUp_Fail();
    void Show_PopUp_Fail();
    void Setting_Method(stagekit::Ref* sender);
    void Create_PopUp_Pause();
    void Show_PopUp_Pause();
    void Bg_Action(stagekit::Ref* sender);
    void Bg_Action_Fail(stagekit::Ref* sender);
    void Bg_Action_Pause(stagekit::Ref* sender);

    static constexpr int kKeys = adventure::kKeys;
    static constexpr int kEraseKey = adventure::kEraseKey;
    static constexpr int kZeroKey = adventure::kZeroKey;

protected:
    explicit Playarea(const AdventureMode& mode);
    // Who picks the questions; tests hand in their own.
    virtual std::unique_ptr<QuestionPolicy> makePolicy() const;
    // The kind 1-5 of the next object, as the question policy draws it.
    int drawKind() { return Round_->policy().drawKind(); }

private:
    friend class FirstLesson;
    struct CharacterRow;
    static const CharacterRow& rowFor(int character);
    // The pictures of one question object, by its number in the round.
    struct ObjectNodes {
        stagekit::Node* sprite = nullptr;
        stagekit::LabelTTF* label = nullptr;
        stagekit::ParticleSystem* trail = nullptr;
        stagekit::Sprite* fish = nullptr;
    };

    // init, step by step
    void openScreen();
    void registerHostMessage();
    void startRound();
    void resetCounters();
    void addBackground();
    void addClouds();
    void addCharacter();
    void addHud();
    void addLives();
    void addKeypad();
    void addStage();
    void startScrolling();
    void addBlast();
    void startPlay();
    void scheduleChecks();

    // world
    void scrollStrip(std::array<stagekit::Sprite*, 2>& tiles, float step);
    void startBob();
    // The lane the character is in by its height: 1 upper, 2 lower, 0 on the line.
    int laneOfCharacter() const;
    int standingLane() const;

    // questions
    void buildObject(const adventure::Question& q);
    void buildCoins(const adventure::Question& q);
    void addQuestionLabel(const adventure::Question& q);
    stagekit::Sprite* addMover(const std::string& file, float x, float y, float seconds, float endX, int object);
    stagekit::CallFunc* parkObject(int object);

    // pad
    void dispatchTouch();
    void runPad();
    void pressKey(int k);
    void showEntry();
    void addTypedLabel(const std::string& text);
    void answerRight(bool firstLevel);
    // Where a lane change sends the character, its vehicle and its smoke.
    struct LaneTargets {
        stagekit::Vec2 character, obj, smoke;
    };
    LaneTargets laneTargets(bool up) const;
    void laneChange(bool up, bool spawnAtEnd);
    void laneChange(bool up, bool spawnAtEnd, const LaneTargets& to);
    void restartSpawner();
    void spawnNowAndRestart();
    void slide(std::initializer_list<stagekit::Node*> nodes, float distance);
    void payCoins(int count, bool particle);
    void flyCoins(const std::vector<stagekit::Sprite*>& coins, float x, float y);
    void coinParticle();
    void removeTypedLabels();
    void playAnswerLabel(int answer);
    bool touchesAccepted() const;
    bool mayPause() const;
    void pauseForHint();

    // collisions
    void hit(const adventure::Contact& c);
    void loseLife();
    void knockBack(int lane, int kind);
    void blast(float y);
    void pickUp(const adventure::Contact& c);
    void showCoins();

    // outcome
    void requestWin();
    void storeBestStars();
    void starLanded(std::size_t n);
    void pauseWithChildren();
    void dropLeavingPause();
    void resumeWithChildren();
    std::string lastQuestionWithAnswer() const;
    void openMap();
    void leave(stagekit::Scene* next);
    void leaveAtOnce(stagekit::Scene* next);

protected:
    const AdventureMode& mode_;
    tallydoo::Stretch st_;
    std::unique_ptr<adventure::Round> Round_;
    std::unique_ptr<FirstLesson> Lesson_;

    // --- members ---
    int Operator_Mode = 0;
    std::array<stagekit::Sprite*, 2> Mountain{};
    std::array<stagekit::Sprite*, 2> Pannel{};
    std::array<stagekit::Sprite*, 2> Grass{};
    std::array<stagekit::Sprite*, 3> Cloud{};
    stagekit::Sprite* Character = nullptr;
    stagekit::Sprite* Character_Obj = nullptr;
    stagekit::ParticleSystem* Char_Smoke = nullptr;
    float Move_Time = 10;
    float Spawn_Time = 5;
    int Object_Tag = 4000;
    int Label_Tag = 1000;
    int Coin_Tag_High = 2000;
    int Coin_Tag_Low = 3000;
    stagekit::Sprite* Score_Board = nullptr;
    stagekit::LabelTTF* Coin_Label = nullptr;
    std::string Coin_Text;
    stagekit::MenuItemImage* MiniGame_Item = nullptr;
    stagekit::MenuItemImage* Pause_Item = nullptr;
    stagekit::Menu* Hud_Menu = nullptr;
    stagekit::Sprite* MiniGame_Badge = nullptr;
    stagekit::LabelTTF* MiniGame_Badge_Label = nullptr;
    std::array<stagekit::Sprite*, 3> Life{};
    stagekit::LabelTTF* Answer_Label = nullptr;
    stagekit::Sprite* Stage = nullptr;
    stagekit::Sprite* Object_Sprite = nullptr;
    std::array<stagekit::Sprite*, 10> Coin_Sprite{};
    stagekit::LabelTTF* Question_Label = nullptr;
    stagekit::ParticleSystem* Rocket_Particle = nullptr;
    stagekit::Sprite* Fish = nullptr;
    stagekit::Sprite* Throw_Sprite = nullptr;
    std::array<stagekit::Sprite*, kKeys + 1> Key_Sprite{};  // 1-11
    std::array<stagekit::Sprite*, kKeys + 1> Key_Face{};    // 1-11
    stagekit::Sprite* Blast_Flash = nullptr;
    stagekit::Sprite* Blast_Sprite = nullptr;
    stagekit::RefPtr<stagekit::Animation> Blast_Animation;
    stagekit::RefPtr<stagekit::Animate> Blast_Animate;
    int Stars_Won = 0;
    int Best_Stars = 0;
    stagekit::LabelTTF* Score_Label = nullptr;
    stagekit::Vec2 Touch_Pos;
    // popups
    stagekit::Layer* Win_Layer = nullptr;
    stagekit::Layer* Fail_Layer = nullptr;
    stagekit::Layer* Pause_Layer = nullptr;
    stagekit::Node* Win_Shade = nullptr;
    stagekit::Node* Fail_Shade = nullptr;
    stagekit::Node* Pause_Shade = nullptr;
    // The pause popup sliding away after play, until it is gone.
    stagekit::Node* Leaving_Pause = nullptr;
    stagekit::Node* Leaving_Shade = nullptr;
    std::array<stagekit::Sprite*, 3> Win_Star{};
    stagekit::MenuItemImage* Sound_Item = nullptr;
    // The pause popup's play button while that popup is up.
    stagekit::MenuItemImage* Resume_Item = nullptr;

    // A popup (win, fail or pause) is up: the pad and the stage take no touches.
    bool Popup_Up = false;
    // The win sequence has been asked for; a second request does nothing.
    bool Win_Requested = false;
    ZelRewards::MiniGameBadge Badge;
    // The pictures of every question object, by the round's object number.
    std::vector<ObjectNodes> Objects;
};
