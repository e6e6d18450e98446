#pragma once
#include "kit/Screen.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <array>

// The opening story, told as a comic before the very first adventure level:
// twelve panels fade in on three pages, then the adventure starts by itself.
// The next button skips to it; the back key returns to the map.
class Story_View : public stagekit::Layer {
public:
    STAGEKIT_CREATE_FUNC(Story_View)
    static stagekit::Scene* scene() { return tallydoo::sceneWith<Story_View>(); }
    bool init() override;

    static constexpr int kPanels = 12;

    // Page steps; each runs only when Story_Page holds its number.
    void Display_Story1();
    void Display_Story2();
    void Display_Story3();
    void Display_Story4();

    void ccTouchesBegan(const stagekit::TouchSet& touches) override;
    void keyBackClicked() override;

    stagekit::Value liveState() const override;

private:
    void showPage(int page);
    bool waitForVoice(void (Story_View::*step)());
    void leaveFor(stagekit::Scene* next);

    tallydoo::Stretch st_;
    stagekit::Sprite* Story_Bg = nullptr;
    std::array<stagekit::Sprite*, kPanels> Story_Panel{};
    stagekit::Sprite* Next_Btn = nullptr;
    int Story_Page = 1;
    stagekit::Vec2 Touch_Pos;
};
