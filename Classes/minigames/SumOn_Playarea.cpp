#include "minigames/SumOn_Playarea.h"

#include "kit/Screen.h"

using namespace stagekit;

Scene* SumOn_Playarea::scene() { return tallydoo::sceneWith<SumOn_Playarea>(); }

bool SumOn_Playarea::init() {
    if (!Layer::init()) return false;
    Frame.open(this, {[this] { START_THE_GAME(); }, &SumOn_Playarea::scene, nullptr});
    Frame.Create_Gameover_PauseScreen();
    return true;
}

void SumOn_Playarea::START_THE_GAME() { Frame.START_THE_GAME(); }

void SumOn_Playarea::ccTouchesBegan(const TouchSet& touches) { Frame.pauseTouch(touches, tallydoo::TouchStage::Began); }

void SumOn_Playarea::keyBackClicked() { Frame.keyBackClicked(); }

Value SumOn_Playarea::liveState() const { return Frame.liveState(); }
