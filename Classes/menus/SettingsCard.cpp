/*
 * Lays out a card with a voice switch, a button for each language and a close button, each wired
 * to a handler through its menu callback. The voice handler changes the setting first and then
 * redraws from it, so no copy of the state is kept here. The language handler finds its choice
 * through the tag that init put on the button, so both depend on Language::all() giving the same
 * order. Choosing another language replaces the whole scene, while closing goes through the
 * overlay stack.
 */
#include "menus/SettingsCard.h"

#include "kit/OverlayStack.h"
#include "kit/Voice.h"
#include "shell/Language.h"
#include "shell/ScreenTable.h"

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"

#include <string>

using namespace stagekit;

namespace {

constexpr const char* kFont = "Pleasantly Plump";
constexpr Color3B kInk{61, 43, 86};
// The languages in two columns of three, English at the top left.
constexpr float kColumnX[] = {392, 632};
constexpr float kRowY[] = {420, 320, 220};
constexpr float kLanguageScale = 0.7f;
// The tag of a language's button is its place in Language::all().
constexpr int kFirstLanguageTag = 1;

// The same picture serves for the normal and the pressed state.
MenuItemImage* button(const char* picture, MenuCallback callback) {
    return MenuItemImage::create(picture, picture, std::move(callback));
}

} // namespace

bool SettingsCard::init() {
    if (!Layer::init()) return false;
    st_ = tallydoo::Stretch::current();

    // The backdrop takes every tap meant for the menu below.
    MenuItemImage* backdrop = st_.place(button("Complete_PopupBg.png", [](Ref*) {}), 512, 384);
    // Added before the rest of the card, so the box and its buttons draw over it.
    Menu* backdropMenu = Menu::create({backdrop});
    backdropMenu->setPosition(0, 0);
    addChild(backdropMenu);
    addChild(st_.sprite("Pausegame_Box.png", 512, 384));
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    addChild(menu);

    Voice_Label = st_.place(LabelTTF::create(tallydoo::tr("Read the sums aloud"), kFont, 34), 460, 560);
    Voice_Label->setColor(kInk);
    addChild(Voice_Label);
    Voice_Item = st_.place(button("Voice-off.png", menuSelector(this, &SettingsCard::switchVoice)), 720, 560);
    menu->addChild(Voice_Item);
    // The item is created with the off picture whatever the setting is; this puts the right one on
    // it.
    showVoice();

    const auto languages = tallydoo::Language::all();
    // Bounded by both sizes: a longer list would run past Language_Item and the three rows of
    // kRowY.
    for (std::size_t i = 0; i < languages.size() && i < Language_Item.size(); ++i) {
        MenuItemImage* item = button("Pausegame_Button.png", menuSelector(this, &SettingsCard::chooseLanguage));
        // Fills row by row: i = 3 gives column 3 % 2 = 1 and row 3 / 2 = 1, so x 632 and y 320.
        st_.place(item, kColumnX[i % 2], kRowY[i / 2]);
        // Multiplies the scale the item already has, so the fit to the screen made by `place` is
        // kept.
        item->setScale(item->getScale() * kLanguageScale);
        item->setTag(kFirstLanguageTag + static_cast<int>(i));
        // The language in use stands out; the others are a little faded.
        const bool inUse = tallydoo::Language::current() == languages[i].code;
        item->setOpacity(inUse ? 255 : 150);
        LabelTTF* name = LabelTTF::create(languages[i].name, kFont, 46);
        name->setColor(kInk);
        // The name is a child of the button, so its position is in the button's own coordinates
        // and needs no stretch.
        name->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2 + 4);
        item->addChild(name);
        menu->addChild(item);
        Language_Item[i] = item;
    }

    MenuItemImage* closeItem = st_.place(button("Pausegame_Close.png", menuSelector(this, &SettingsCard::close)), 790, 640);
    menu->addChild(closeItem);
    return true;
}

void SettingsCard::showVoice() {
    const char* picture = tallydoo::Voice::enabled() ? "Voice-on.png" : "Voice-off.png";
    // Both pictures change together, or a press would show the state before the switch.
    Voice_Item->setNormalImage(picture);
    Voice_Item->setSelectedImage(picture);
}

void SettingsCard::switchVoice(Ref*) {
    Audio::playEffect("other button.mp3");
    tallydoo::Voice::setEnabled(!tallydoo::Voice::enabled());
    showVoice();
}

void SettingsCard::chooseLanguage(Ref* sender) {
    const auto languages = tallydoo::Language::all();
    const int i = static_cast<Node*>(sender)->getTag() - kFirstLanguageTag;
    // A tag outside the list would index past its end below.
    if (i < 0 || i >= static_cast<int>(languages.size())) return;
    Audio::playEffect("other button.mp3");
    // Tapping the language in use makes the sound but does not rebuild the scene.
    if (tallydoo::Language::current() == languages[static_cast<std::size_t>(i)].code) return;
    tallydoo::Language::choose(languages[static_cast<std::size_t>(i)].code);
    // The menu, its pictures and this card are built again in the new language.
    Director::instance().replaceScene(tallydoo::newScene("HelloWorld"));
}

void SettingsCard::close(Ref*) {
    Audio::playEffect("other button.mp3");
    // Without a stack the tap only makes its sound.
    if (tallydoo::OverlayStack* stack = tallydoo::OverlayStack::of(this)) stack->close(this);
}

// Reads both settings afresh, so the result matches what the handlers last set.
Value SettingsCard::liveState() const {
    Value v = Value::map();
    v.set("language", tallydoo::Language::current());
    v.set("readAloud", tallydoo::Voice::enabled());
    return v;
}
