#pragma once
// What the host tells the game: the native callbacks of the Android host, and
// the same calls as the headless driver delivers them.
#include <optional>
#include <string>

namespace tallydoo {

// The host shows or hides an ad banner: `text` is the view height it wants,
// 1-100 percent. Anything else leaves the view as it is.
void ScaleMyView(const char* text);
// A rewarded video became available / was watched.
void isAdColonyAdAvailable();
void AdColonyVideoShown();
void saveShareCallback();
// A JSON message for a selector registered with the message bridge.
void CPPNativeCallHandler(const char* json);

// Routes a host callback by its name; false for a name the game does not know.
bool dispatchHostCallback(const std::string& name, const std::optional<std::string>& text);

// The drawing surface came back after the app returned: graphics are rebuilt
// (unless the caller has done that already) and the foreground event is
// posted. The game itself is not launched again.
void onSurfaceRecreated(bool rebuildGraphics = true);

} // namespace tallydoo
