#pragma once
// The first lesson of the first addition level: a house asking 1 + 3, four
// coins to count, a wrong entry to erase and a rocket asking 1 + 0, each with
// a hint board that drops in while play stands still. Only the key or the
// area the hint points at responds, and only once the hint asks for it: a key
// tapped while a step is still rolling in waits for the hint rather than
// running a step the next pause would freeze.
#include "engine/base/Geometry.h"

#include <string>

namespace stagekit {
class LabelTTF;
class Sprite;
} // namespace stagekit

class Playarea;

class FirstLesson {
public:
    explicit FirstLesson(Playarea& screen) : p_(screen) {}

    // The house, its question and the coins roll in; the first hint comes after 2 s.
    void open(const char* questionHint);
    // The hint of the step just reached drops in and play stands still.
    void pause();
    // The next hint after a step, or normal play once the lesson is over.
    void resume();
    // A touch while the lesson runs; false when the lesson is over (the pad takes it).
    bool touch(stagekit::Vec2 at);

    int step() const { return Tutorial_Step; }
    bool asking() const { return Asking; }

private:
    void houseAnswered();
    void coinsCounted();
    void entryErased(bool byKey);
    void rocketAnswered();
    bool typeOne(int k);
    // The lane change up of the first step, with moves of its own.
    void firstClimb();
    void showHints(const char* text);
    void hideHints(float seconds);
    void blinkHand();

    Playarea& p_;
    int Tutorial_Step = 0;
    // The hint on screen asks for a touch; set by the pauses, cleared by a step.
    bool Asking = false;
    stagekit::Sprite* Hint_Bg = nullptr;
    stagekit::LabelTTF* Hint_Label = nullptr;
    stagekit::Sprite* Hint_Hand = nullptr;
};
