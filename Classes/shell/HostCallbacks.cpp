/*
 * Turns calls from the host into changes of game state. They come in directly or by name through
 * dispatchHostCallback, which hands the text on to the matching function. A view size is checked,
 * kept in ScalePixels and then applied through demoClass; the two video callbacks show a message
 * box and then save a flag in the store; a JSON message goes on to the message bridge as it came.
 */
#include "shell/HostCallbacks.h"

#include "shell/Globals.h"
#include "shell/HostNames.h"
#include "shell/demoClass.h"

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/MessageBridge.h"
#include "engine/store/Store.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace tallydoo {

namespace {

constexpr int kMinViewPercent = 1;
constexpr int kMaxViewPercent = 100;

// A whole number 1-100 with nothing else around it, or nothing.
std::optional<int> viewPercent(const char* text) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an error left by
    // earlier code would reject a good size.
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    // When no digits are read, end stays at the start of the text.
    if (errno != 0 || end == text) return std::nullopt;
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    // "50" and "50 " both give 50, while "50%" and "50.5" leave characters over and are refused.
    if (*end != '\0') return std::nullopt;
    // The range is checked while the number is still a long, so the cast to int cannot change it.
    if (n < kMinViewPercent || n > kMaxViewPercent) return std::nullopt;
    return static_cast<int>(n);
}

// The host shows a plain message box; title and message go as one JSON text.
void showMessageBox(const char* title, const char* message) {
    stagekit::Value box = stagekit::Value::map();
    box.set("title", title);
    box.set("message", message);
    stagekit::HostBridge::current().callStatic(HostNames::kEngineActivity, "showMessageBox",
                                               HostNames::kStringSignature, box.toJson());
}

// Flushes right after the write, so the flag does not wait for some later flush.
void setVideoAvailable(bool available) {
    stagekit::Store::shared().setBool(Keys::isAdColonyAdAvailable, available);
    stagekit::Store::shared().flush();
}

} // namespace

void ScaleMyView(const char* text) {
    const std::optional<int> n = viewPercent(text);
    if (!n) {
        // A null text is logged as an empty one, because %s needs a real string.
        stagekit::log("View Scale \"%s\" is not a size from 1 to 100; the view stays as it is", text ? text : "");
        return;
    }
    // A request for 100 is kept as 99 and a request for 1 as 0. The value is set first because the
    // call below is given no size of its own.
    ScalePixels = static_cast<float>(*n - 1);
    demoClass::ScaleMyView_Global();
    stagekit::log("%d View Scale", *n);
}

void isAdColonyAdAvailable() {
    showMessageBox("AdColony ad Available", "AdColony ad Available");
    setVideoAvailable(true);
}

void AdColonyVideoShown() {
    showMessageBox("AdColony Video Compelte", "AdColony Video Compelte");
    setVideoAvailable(false);
}

void saveShareCallback() { stagekit::log("Sharing Done"); }

void CPPNativeCallHandler(const char* json) { stagekit::MessageBridge::instance().handleMessage(json); }

// True means that the name is known, not that the call had an effect: ScaleMyView with "abc"
// changes nothing and still returns true. A missing text is passed on as an empty string.
bool dispatchHostCallback(const std::string& name, const std::optional<std::string>& text) {
    const char* arg = text ? text->c_str() : "";
    if (name == "ScaleMyView") ScaleMyView(arg);
    else if (name == "isAdColonyAdAvailable") isAdColonyAdAvailable();
    else if (name == "AdColonyVideoShown") AdColonyVideoShown();
    else if (name == "saveShareCallback") saveShareCallback();
    else if (name == "CPPNativeCallHandler") CPPNativeCallHandler(arg);
    else {
        stagekit::log("host callback \"%s\" is not one the game knows", name.c_str());
        return false;
    }
    return true;
}

void onSurfaceRecreated(bool rebuildGraphics) {
    if (rebuildGraphics) stagekit::Director::instance().getRenderer().recreateContext();
    // The engine has no notification centre; the event is posted as a log line.
    stagekit::log("event_come_to_foreground");
}

} // namespace tallydoo
