/*
 * Keeps the process-wide pointer to the current app and supplies the default host callback, which
 * logs the name and reports it as unhandled.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"

namespace stagekit {
namespace {
// Not owned: setCurrent only stores the address.
Application* currentApp = nullptr;
}

bool Application::hostCallback(const std::string& name, const std::optional<std::string>&) {
    log("host callback \"%s\": nothing handles host callbacks", name.c_str());
    return false;
}

Application* Application::current() { return currentApp; }
void Application::setCurrent(Application* app) { currentApp = app; }
} // namespace stagekit
