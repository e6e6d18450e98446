#pragma once
// The adventure: the chosen character stands on the left in one of two lanes
// while the world scrolls past and arithmetic questions ride in from the right
// as signs, houses, rockets, chests and coin clusters. The child answers on the
// eleven-key pad; right answers move the character and pay coins, unanswered
// objects cost lives, and a level ends in the win or the fail popup.
//
// The mixed-operator twin derives from this class and changes only the hooks
// marked "twin" below; everything else is shared.
#include "kit/Screen.h"
#include "menus/ZelRewards.h"

#include "engine/actions/Animate.h"
#include "engine/base/Value.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <array>
#include <string>
#include <vector>

class Playarea : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(Playarea)
    static stagekit::Scene* scene();
    ~Playarea() override;
    bool init() override;

    void ccTouchesBegan(const stagekit::TouchSet& touches) override;
    void ccTouchesMoved(const stagekit::TouchSet& touches) override;
    void ccTouchesEnded(const stagekit::TouchSet& touches) override;
    void keyBackClicked() override;
    // On the desktop the digit keys press pad keys 1-10 and Delete the erase key.
    void keyPressed(stagekit::Key key) override;
    stagekit::Value liveState() const override;

    // Questions on a level: 10 on levels 1-5, 15 on 6-10, none outside.
    static int targetFor(int level);
    // Stars for right answers: a full run 3, one short 2, two short 1.
    static int starsFor(int right);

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

    static constexpr int kKeys = 11;
    static constexpr int kEraseKey = 11;
    static constexpr int kZeroKey = 10;

protected:
    // --- twin hooks ---
    virtual const char* analyticsName() const { return "Tallydoo_Playarea"; }
    virtual int phase() const { return 5; }
    virtual int openingOperatorMode() const;
    virtual bool listensToHost() const { return true; }
    // The operator whose backgrounds the world is built from.
    virtual int backgroundOperator() const;
    virtual const char* tutorialQuestionHint() const { return "what is the answer?"; }
    // Before every question: the mixed mode picks the operator.
    virtual void drawOperator();
    // The kind 1-5 of the next object.
    virtual int drawKind();
    // Where the best stars of this level are kept.
    virtual std::string bestStarsKey() const;
    // A fresh copy of this screen (replay, next level).
    virtual stagekit::Scene* freshScene() const;

private:
    struct CharacterRow;
    static const CharacterRow& rowFor(int character);

    // init, step by step
    void openScreen();
    void registerHostMessage();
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
    void openFirstLesson();
    void scheduleChecks();

    // world
    void scrollStrip(std::array<stagekit::Sprite*, 2>& tiles, float step);
    void startBob();
    // The lane the character is in by its height: 1 upper, 2 lower.
    int laneOfCharacter() const;
    bool characterUp() const;
    bool characterDown() const;

    // questions
    void buildObject(int kind, bool up);
    void buildCoins(bool coinsBelow);
    void drawQuestion(bool up);
    stagekit::Sprite* addMover(const std::string& file, float x, float y, float seconds, float endX);

    // pad
    void dispatchTouch();
    void runPad(bool firstLevel);
    void pressKey(int k);
    void typeDigit(int k);
    void showEntry();
    void addTypedLabel(const std::string& text);
    bool entryMatches() const;
    void answerRight(bool firstLevel);
    void laneChange(bool up, bool spawnAtEnd);
    void restartSpawner();
    void spawnNowAndRestart();
    void slide(std::initializer_list<stagekit::Node*> nodes, float distance);
    void payCoins(bool particle);
    void flyCoins(int firstTag, int lastTag, float x, float y);
    void coinParticle();
    void removeTypedLabels();
    void playAnswerLabel(int answer);
    bool touchesAccepted() const;
    void tutorialTouch(int step);
    void showHints(const char* text);
    void hideHints(float seconds);
    void blinkHand();
    void pauseForHint();

    // collisions
    void hit(stagekit::Node* object, int lane, int kind);
    void loseLife();
    void knockBack(int lane, int kind);
    void blast(float y);
    void pickUp(stagekit::Node* object, int lane);
    void showCoins();

    // outcome
    void requestWin();
    void storeBestStars();
    void starLanded(std::size_t n);
    void pauseWithChildren();
    void resumeWithChildren();
    stagekit::Layer* addPopupLayer(stagekit::Sprite*& shade);
    stagekit::MenuItemImage* addPopupItem(stagekit::Node* parent, const char* file, int tag, float x, float y,
                                           void (Playarea::*handler)(stagekit::Ref*));
    stagekit::LabelTTF* addPopupLabel(stagekit::Node* parent, const std::string& text, float size, float x, float y);
    std::string lastQuestionWithAnswer() const;
    void openMap();

protected:
    // The twin reads and writes the same members.
    tallydoo::Stretch st_;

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
    int Object_Kind = 0;
    int Operand1 = 0, Operand2 = 0;
    int Lane = 2;
    int Answer = 0;
    int First_Digit = 0, Second_Digit = 0;
    int Digit_Count = 0;
    int Coin_Count = 0;
    std::array<stagekit::Sprite*, 3> Life{};
    int Keypad_Open = 1;
    stagekit::LabelTTF* Answer_Label = nullptr;
    std::string Answer_String;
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
    int Tutorial_Step = 0;
    stagekit::Sprite* Hint_Bg = nullptr;
    stagekit::LabelTTF* Hint_Label = nullptr;
    stagekit::Sprite* Hint_Hand = nullptr;
    int Right_Count = 0;
    int Target_Count = 10;
    int Resolved_Count = 0;
    stagekit::LabelTTF* Score_Label = nullptr;
    int Level_Done = 0;
    stagekit::Vec2 Touch_Pos;
    // popups
    stagekit::Layer* Win_Layer = nullptr;
    stagekit::Layer* Fail_Layer = nullptr;
    stagekit::Layer* Pause_Layer = nullptr;
    stagekit::Sprite* Win_Shade = nullptr;
    stagekit::Sprite* Fail_Shade = nullptr;
    stagekit::Sprite* Pause_Shade = nullptr;
    std::array<stagekit::Sprite*, 3> Win_Star{};
    stagekit::MenuItemImage* Sound_Item = nullptr;

    // The current question can still be answered: set when it is spawned and
    // cleared once it is answered, hits or is picked up, so a 0 typed after an
    // answer (Answer reads 0 then) never counts a second time.
    bool Question_Open = false;
    // A popup (win, fail or pause) is up: the pad and the stage take no touches.
    bool Popup_Up = false;
    // The win sequence has been asked for; a second request does nothing.
    bool Win_Requested = false;
    ZelRewards::MiniGameBadge Badge;
    // The question objects in spawn order (tag 4001 is the first); they stay
    // in the scene, so the per-frame test need not search the children.
    std::vector<stagekit::Node*> Objects;
};
