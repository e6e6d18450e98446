#include "minigames/Matching.h"

#include "kit/Screen.h"

using namespace stagekit;

Scene* Matching::scene() { return tallydoo::sceneWith<Matching>(); }

bool Matching::init() {
    if (!Layer::init()) return false;
    Frame.open(this, {[this] { startGame(); }, &Matching::scene, nullptr});
    Frame.Create_Gameover_PauseScreen();
    return true;
}

void Matching::startGame() { Frame.START_THE_GAME(); }

void Matching::ccTouchesEnded(const TouchSet& touches) { Frame.pauseTouch(touches, tallydoo::TouchStage::Ended); }

void Matching::keyBackClicked() { Frame.keyBackClicked(); }

Value Matching::liveState() const { return Frame.liveState(); }
