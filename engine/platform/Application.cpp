#include "engine/platform/Application.h"

namespace stagekit {
namespace {
Application* currentApp = nullptr;
}
Application* Application::current() { return currentApp; }
void Application::setCurrent(Application* app) { currentApp = app; }
} // namespace stagekit
