/*
 * Forwards requests from the game to static methods of the host through `HostBridge`, without
 * looking at any result, and rescales the running scene to make room for a banner. Argument-free
 * calls to the main activity share `callActivity`; the rest name their own class, signature or
 * string. The rescaling stays on the engine side: it reads `ScalePixels` and the banner's side,
 * animates the scene and saves the ratio in the store.
 */
#include "shell/demoClass.h"

#include "shell/Globals.h"
#include "shell/HostNames.h"

#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/HostBridge.h"

#include <cmath>

namespace {

void callActivity(const char* method) {
    stagekit::HostBridge::current().callStatic(HostNames::kActivity, method, HostNames::kInstanceSignature,
                                               std::nullopt);
}

} // namespace

void demoClass::ZelPromotion_ShowMoreButton() { callActivity("showMore"); }

void demoClass::ZelPromotion_HideMoreButton() { callActivity("hideMore"); }

void demoClass::ZelPromotion_ShowHomeScreenPopup(bool onMainScreen) {
    callActivity(onMainScreen ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::ShowFullScreenAd() {
    stagekit::HostBridge::current().callStatic(HostNames::kEngineActivity, "showInterstitialAd", "()V",
                                               std::nullopt);
}

void demoClass::My_LanguageCodeIs(int) {
    stagekit::HostBridge::current().callStatic(HostNames::kActivity, "call_multilang", HostNames::kStringSignature,
                                               std::string("10"));
}

void demoClass::Open_Share_Sheet() {
    stagekit::HostBridge::current().callStatic(HostNames::kNativeHelper, "SaveImageAndroidJNI",
                                               HostNames::kStringSignature, std::string("Image_Save.png"));
}

void demoClass::getInstance() { callActivity("getInstance"); }

void demoClass::ScaleMyView_Global() {
    stagekit::Scene* scene = stagekit::Director::instance().getRunningScene();
    if (!scene) return;
    float s = 0.0f;
    // The banner's side of the screen gives way; the opposite edge stays put.
    if (stagekit::Store::shared().getBool(Keys::Ad_Gravity_Bottom)) {
        // Scaling leaves the anchor in place, so it is set before the action starts, and even when
        // the scale itself needs no change.
        scene->setAnchorPoint({0.5f, 1.0f});
        // A `ScalePixels` of 90 gives 0.9 + 0.01 = 0.91; the other branch gets the same from |-0.9
        // - 0.01|.
        s = static_cast<float>(static_cast<double>(ScalePixels / 100.0f) + 0.01);
    } else {
        stagekit::log("Scale :e %f", static_cast<double>(ScalePixels));
        scene->setAnchorPoint({0.5f, 0.0f});
        s = static_cast<float>(std::fabs(static_cast<double>(-ScalePixels / 100.0f) - 0.01));
    }
    stagekit::log("Scale : %f", static_cast<double>(s));
    // A repeated request for the scale already in effect ends here, with no action and no store
    // write.
    if (s == scene->getScaleY()) return;
    scene->runAction(stagekit::ScaleTo::create(0.5f, 1.0f, s));
    // Stores the target at once, although the scene takes half a second to reach it.
    stagekit::Store::shared().setFloat(Keys::Scale_Ratio, s);
    stagekit::Store::shared().flush();
    stagekit::log("Scale : %f", static_cast<double>(stagekit::Store::shared().getFloat(Keys::Scale_Ratio)));
}
