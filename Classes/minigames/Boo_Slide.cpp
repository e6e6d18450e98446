#include "minigames/Boo_Slide.h"

#include "kit/Screen.h"

using namespace stagekit;

Scene* Boo_Slide::scene() { return tallydoo::sceneWith<Boo_Slide>(); }

bool Boo_Slide::init() {
    if (!Layer::init()) return false;
    Frame.open(this, {[this] { startGame(); }, &Boo_Slide::scene, nullptr});
    Frame.Create_Gameover_PauseScreen();
    return true;
}

void Boo_Slide::startGame() { Frame.START_THE_GAME(); }

void Boo_Slide::ccTouchesEnded(const TouchSet& touches) { Frame.pauseTouch(touches, tallydoo::TouchStage::Ended); }

void Boo_Slide::keyBackClicked() { Frame.keyBackClicked(); }

Value Boo_Slide::liveState() const { return Frame.liveState(); }
