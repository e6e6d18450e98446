// The card of the main menu's settings panel: "Read the sums aloud" and the
// six languages, both kept in the child's profile, a new language taking over
// the menu at once and staying for the next start.
#include "MenuSteps.h"

#include "kit/Voice.h"
#include "menus/SettingsCard.h"
#include "shell/Language.h"

#include "engine/platform/FileUtils.h"

namespace {

const char* const kNames[] = {"English", "Fran\u00e7ais", "Deutsch", "Espa\u00f1ol", "Portugu\u00eas", "Italiano"};

} // namespace

class SettingsCardFixture : public MenuFixture {
protected:
    void openCard() {
        tap(settingItem());
        wait(1.2);  // the panel's items slide out and wake up
        tap(item(HelloWorld::kLanguageTag));
        frames(1);
        ASSERT_EQ(ofClass("SettingsCard").size(), 1u);
    }
    // The button showing a language's own name.
    static stagekit::Node* languageButton(const std::string& name) {
        auto labels = withText(name);
        return labels.empty() ? nullptr : labels.front()->getParent();
    }
};

TEST_F(SettingsCardFixture, TheCardSwitchesTheVoiceAndTheLanguageOfThisProfile) {
    openSettledMenu();
    openCard();
    EXPECT_FALSE(withText("Read the sums aloud").empty());
    for (const char* name : kNames) EXPECT_NE(languageButton(name), nullptr) << name;

    // The voice: off on a new profile, on after a tap, kept in the store.
    ASSERT_NE(picture("Voice-off.png"), nullptr);
    tap(picture("Voice-off.png"));
    frames(1);
    EXPECT_TRUE(store().getBool(Keys::Read_Aloud));
    EXPECT_NE(picture("Voice-on.png"), nullptr);

    // A language: the menu is built again in it, its pictures from its own folder.
    tap(languageButton("Deutsch"));
    frames(2);
    EXPECT_EQ(store().getString(Keys::Language), "de");
    EXPECT_EQ(screenName(), "HelloWorld");
    EXPECT_TRUE(ofClass("SettingsCard").empty());
    EXPECT_EQ(tallydoo::Language::current(), "de");
    EXPECT_NE(stagekit::FileUtils::instance().findAsset("Title.png").find("lang/de/Title.png"), std::string::npos);

    // The next start keeps both; the card shows German and the voice on.
    restart(kPlainDay);
    passSplash();
    wait(4.0);
    EXPECT_EQ(tallydoo::Language::current(), "de");
    openCard();
    EXPECT_FALSE(withText("Aufgaben vorlesen").empty());
    EXPECT_NE(picture("Voice-on.png"), nullptr);
    // The back key closes the card and leaves the menu as it was.
    back();
    frames(1);
    EXPECT_TRUE(ofClass("SettingsCard").empty());
    EXPECT_EQ(screenName(), "HelloWorld");
    EXPECT_EQ(store().getString(Keys::Language), "de");
}

TEST_F(SettingsCardFixture, AStoredLanguageTheGameDoesNotSpeakIsEnglishAndSaidSo) {
    launch(kRewardDay);
    store().setString(Keys::Language, "nl");
    store().flush();
    restart(kPlainDay);
    EXPECT_EQ(tallydoo::Language::current(), "en");
    EXPECT_TRUE(logged("the profile's language \"nl\" is not one of ours"));
    EXPECT_EQ(store().getString(Keys::Language), "nl");  // left for a later version that may speak it
}
