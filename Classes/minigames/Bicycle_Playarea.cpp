#include "minigames/Bicycle_Playarea.h"

#include "kit/Screen.h"

using namespace stagekit;

Scene* Bicycle_Playarea::scene() { return tallydoo::sceneWith<Bicycle_Playarea>(); }

bool Bicycle_Playarea::init() {
    if (!Layer::init()) return false;
    Frame.open(this, {[this] { START_THE_GAME(); }, &Bicycle_Playarea::scene, nullptr});
    Frame.Create_Gameover_PauseScreen();
    return true;
}

void Bicycle_Playarea::START_THE_GAME() { Frame.START_THE_GAME(); }

void Bicycle_Playarea::ccTouchesBegan(const TouchSet& touches) { Frame.pauseTouch(touches, tallydoo::TouchStage::Began); }

void Bicycle_Playarea::keyBackClicked() { Frame.keyBackClicked(); }

Value Bicycle_Playarea::liveState() const { return Frame.liveState(); }
