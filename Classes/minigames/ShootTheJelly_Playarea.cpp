#include "minigames/ShootTheJelly_Playarea.h"

#include "kit/Screen.h"

using namespace stagekit;

Scene* ShootTheJelly_Playarea::scene() { return tallydoo::sceneWith<ShootTheJelly_Playarea>(); }

bool ShootTheJelly_Playarea::init() {
    if (!Layer::init()) return false;
    Frame.open(this, {[this] { START_THE_GAME(); }, &ShootTheJelly_Playarea::scene, nullptr});
    Frame.Create_Gameover_PauseScreen();
    return true;
}

void ShootTheJelly_Playarea::START_THE_GAME() { Frame.START_THE_GAME(); }

void ShootTheJelly_Playarea::ccTouchesEnded(const TouchSet& touches) { Frame.pauseTouch(touches, tallydoo::TouchStage::Ended); }

void ShootTheJelly_Playarea::keyBackClicked() { Frame.keyBackClicked(); }

Value ShootTheJelly_Playarea::liveState() const { return Frame.liveState(); }
