#pragma once
// One level of the adventure as rules, with no pictures: the questions and
// their answers, what the child has typed, which objects are still riding
// towards the character and whether they may still hurt it, the lives, the
// counts, the stars and the end of the level. `Playarea` draws and animates
// what the round decides; the round never reads the state of play back from
// a picture.
//
// The rules a child relies on:
// - Only the latest question can be answered, and only once.
// - An object whose question was answered right is spent: it never hits, is
//   never picked up, and only an object that reaches the character unanswered
//   costs a life.
// - A new question is asked in the lane the character is heading to, not in
//   the one it is leaving.
// - A hit or a pickup closes the question of the object that touched, not a
//   newer one that happens to be open.
//
// Every question resolves in exactly one place (answered right, hit, picked
// up, or left open when the level ended) and the round tells its listener,
// with every entry the child typed for it; the end of the level is told once.
#include "adventure/QuestionPolicy.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace adventure {

inline constexpr int kKeys = 11;
inline constexpr int kZeroKey = 10;   // types 0
inline constexpr int kEraseKey = 11;  // "X"
inline constexpr int kUpperLane = 1;
inline constexpr int kLowerLane = 2;
inline constexpr int kLives = 3;

struct Question {
    int number = -1;  // 0, 1, ... in the order asked
    int object = -1;  // 0, 1, ... for the objects of kinds 1-4 (tag 4001 + object); -1 for coins
    int op = 1;       // 1 +, 2 -, 3 x, 4 /
    int operand1 = 0, operand2 = 0;
    int answer = 0;  // the operation's result, or the coin count for kind 5
    int kind = 1;
    int coinCount = 0;
    int lane = kLowerLane;  // the character's lane when asked; objects ride there, coins in the other one
    bool lessonStep = false;  // a step the first lesson walks the child through
};

// What the child did on the pad for one question, in order.
struct Keystroke {
    static constexpr int kStageTap = 12;   // a tap in the middle of the screen
    static constexpr int kCollision = 13;  // something touched the character and wiped the entry
    int key = 0;        // 1-9, 10 (zero), 11 (erase) or one of the two above
    std::string entry;  // what the pad shows afterwards ("" once erased)
};

enum class Outcome { Right, Hit, PickedUp, LeftAtLevelEnd };
enum class LevelOutcome { Won, Failed, Left };

struct QuestionRecord {
    int op = 0, level = 0, character = 0;
    int operand1 = 0, operand2 = 0;
    int kind = 0;
    int expected = 0;
    std::vector<Keystroke> entries;
    Outcome outcome = Outcome::LeftAtLevelEnd;
    int millisToAnswer = -1;  // from the question opening to the right answer; -1 otherwise
    bool lessonStep = false;
};

struct LevelRecord {
    int operatorMode = 0, level = 0, character = 0;
    LevelOutcome outcome = LevelOutcome::Left;
    int stars = 0;
    int right = 0, target = 0;
};

// What touching the character did, for the scene to show.
enum class Touch { Wipe, Hit, PickUp };

struct Contact {
    int object = -1;
    Touch touch = Touch::Wipe;
    int lane = kLowerLane;  // the character's lane at that moment
    int kind = 0;           // the kind that decided the effect (the latest question's)
};

// What a right answer scores; decided by the kind and the lane the character
// stands in (`lane` 0 when it sits exactly on the line between the lanes).
struct Score {
    bool resolved = false;  // counts towards the resolved questions
    bool right = false;     // counts on the HUD
    int coins = 0;          // paid at once: the fish's coin, or the cluster's count
};

class Round {
public:
    struct Setup {
        int operatorMode = 1;  // 1-4, or 5 for the mixed adventure
        int firstOperator = 1; // the operator of the first question
        int level = 1;
        int character = 1;
    };
    Round(const Setup& setup, std::unique_ptr<QuestionPolicy> policy);

    // Questions on a level: 10 on levels 1-5, 15 on 6-10, none outside.
    static int targetFor(int level);
    // Stars for right answers: a full run 3, one short 2, two short 1.
    static int starsFor(int right);
    // The question for an operator and level with the draws already made: a
    // and b in 0-8, r in 0-9, `coinDraw` in 0-9 (used for kind 5 only).
    static Question make(int op, int level, int lane, int kind, int coinDraw, int a, int b, int r);

    // --- questions ---
    // Draws and opens the next question (replacing the open one), in the lane
    // the character is heading to.
    const Question& ask();
    // Opens a question made elsewhere (the first lesson's own); `rides` false
    // for a question whose picture is no object of the level (nothing collides).
    const Question& open(Question q, bool rides = true);
    const Question& question() const { return current_; }
    bool questionOpen() const { return Question_Open; }
    QuestionPolicy& policy() { return *policy_; }

    // --- the pad ---
    // Keys are taken unless the character is recovering from a hit; the very
    // first addition level takes them even then.
    bool keysAccepted(bool firstLevel) const { return firstLevel || Keypad_Open == 1; }
    // One key, 1-11. True when the entry now matches the open question, which
    // is then answered: `answered()` is that question.
    bool press(int key);
    // The entry wiped by a stage tap or a collision (recorded for the question),
    // or cleared after a right answer's label has gone (not recorded).
    void erase(int why);
    void clearEntry() { Digit_Count = 0; }
    const Question& answered() const { return answered_; }
    // What the pad shows after the last key: the digits that were right stay
    // on screen while the entry itself starts afresh.
    const std::string& shown() const { return Shown; }
    // What the answer just given scores, with the character in `lane`.
    Score score(int lane, bool oneDigit);

    // --- the character ---
    void setLane(int lane) { Lane = lane; }
    void headTo(int lane) { Heading = lane; }
    void arrived() { Heading = 0; }
    int askLane() const { return Heading ? Heading : Lane; }
    void recovered() { Keypad_Open = 1; }

    // --- the objects ---
    // One frame of the round's own clock (the time to answer is measured on it).
    void tick(float dt) { now_ += dt; }
    // Every riding object the character meets (`meets(object)`), newest first:
    // each wipes the entry, and an unspent one hits or is picked up.
    template <class Meets>
    const std::vector<Contact>& collide(Meets&& meets) {
        contacts_.clear();
        for (std::size_t i = riding_.size(); i-- > 0;)
            if (meets(riding_[i])) contacts_.push_back(touch(riding_[i]));
        return contacts_;
    }
    // The object rode off the left edge: it can touch nothing any more.
    void park(int object);
    const std::vector<int>& riding() const { return riding_; }
    bool spent(int object) const;

    // --- the level ---
    // The level is won once the right answers or the resolved questions
    // reach the target with a life left; failed once the last life is gone.
    bool won() const { return Level_Done == 1; }
    bool failed() const { return lives_ == 0; }
    // Marks the level won when the resolved questions reach the target (the
    // per-frame check of levels 1-10). True when it did just now.
    bool checkResolved();
    // The level is over: what is still open resolves as left, the listener
    // hears of the end once.
    void end(LevelOutcome outcome);
    // The level is over (won, failed or left): nothing more is asked of the child.
    bool ended() const { return ended_; }

    // The seam for a record of play.
    std::function<void(const QuestionRecord&)> onQuestion;
    std::function<void(const LevelRecord&)> onLevelEnd;

    // The state the scene shows and the dump lists, under the names the game
    // has always used.
    int Object_Kind = 0;
    int Operand1 = 0, Operand2 = 0;
    int Answer = 0;  // the open question's answer; 0 once answered or hit
    int Coin_Count = 0;
    int Lane = kLowerLane;
    int Heading = 0;  // the lane the character moves to, 0 while it stands
    int First_Digit = 0, Second_Digit = 0;
    int Digit_Count = 0;
    std::string Answer_String;
    std::string Shown;
    int Keypad_Open = 1;
    int Right_Count = 0;
    int Target_Count = 0;
    int Resolved_Count = 0;
    int Level_Done = 0;
    bool Question_Open = false;

    int lives() const { return lives_; }
    int stars() const { return starsFor(Right_Count); }
    const Setup& setup() const { return setup_; }

private:
    struct Asked {
        Question q;
        double openedAt = 0;
        std::vector<Keystroke> entries;
        bool resolved = false;
    };
    enum class Ride { Riding, Answered, Spent, Parked };

    Contact touch(int object);
    void hitBy(Asked& a);
    void resolve(Asked& a, Outcome outcome);
    void closeIfCurrent(const Asked& a);
    void scoreRight();
    void record(int key);
    std::string entryText() const;
    Asked* openAsked();

    Setup setup_;
    std::unique_ptr<QuestionPolicy> policy_;
    int operator_;
    Question current_;
    Question answered_;
    std::vector<Asked> asked_;
    std::vector<int> questionOf_;  // object -> question number
    std::vector<Ride> rides_;      // object -> how it rides
    std::vector<int> riding_;      // the objects not yet parked, oldest first
    std::vector<Contact> contacts_;
    int lives_ = kLives;
    double now_ = 0;
    bool ended_ = false;
};

} // namespace adventure
