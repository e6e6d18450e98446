#pragma once
#include "kit/Screen.h"

#include "engine/base/Value.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItem.h"

#include <array>

// The card the main menu's settings panel opens for the grown-up who sets the
// game up: "Read the sums aloud" on or off, and the six languages, each by its
// own name, the one in use marked. Both are kept in the profile's store. A new
// language takes effect at once: the main menu is built again in it.
class SettingsCard : public stagekit::Layer {
public:
    static constexpr int kLanguages = 6;
    STAGEKIT_CREATE_FUNC(SettingsCard)
    bool init() override;
    stagekit::Value liveState() const override;

    void switchVoice(stagekit::Ref* sender);
    void chooseLanguage(stagekit::Ref* sender);
    void close(stagekit::Ref* sender);

private:
    void showVoice();

    tallydoo::Stretch st_;
    stagekit::MenuItemImage* Voice_Item = nullptr;
    stagekit::LabelTTF* Voice_Label = nullptr;
    std::array<stagekit::MenuItemImage*, kLanguages> Language_Item{};
};
