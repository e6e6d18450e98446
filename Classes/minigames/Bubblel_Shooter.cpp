#include "minigames/Bubblel_Shooter.h"

#include "kit/Screen.h"

using namespace stagekit;

Scene* Bubblel_Shooter::scene() { return tallydoo::sceneWith<Bubblel_Shooter>(); }

bool Bubblel_Shooter::init() {
    if (!Layer::init()) return false;
    Frame.open(this, {[this] { START_THE_GAME(); }, &Bubblel_Shooter::scene, nullptr});
    Frame.Create_Gameover_PauseScreen();
    return true;
}

void Bubblel_Shooter::START_THE_GAME() { Frame.START_THE_GAME(); }

void Bubblel_Shooter::ccTouchesBegan(const TouchSet& touches) { Frame.pauseTouch(touches, tallydoo::TouchStage::Began); }

void Bubblel_Shooter::keyBackClicked() { Frame.keyBackClicked(); }

Value Bubblel_Shooter::liveState() const { return Frame.liveState(); }
