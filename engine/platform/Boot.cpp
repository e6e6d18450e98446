/*
 * Starts and ends the app for a host. The folders must be set before launch, since the store's
 * path is built from the writable folder; launch opens the store and makes the app current before
 * its start callback runs, and shutdown resets the director while the store is still open.
 */
#include "engine/platform/Boot.h"

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/store/Store.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace stagekit {

void Boot::useFolders(const std::string& assetDir, const std::string& dataDir) {
    // Makes only the last folder of the path, and an existing one is left as it is.
    if (!dataDir.empty()) ::mkdir(dataDir.c_str(), 0755);
    FileUtils::instance().setAssetRoot(assetDir);
    FileUtils::instance().setWritablePath(dataDir);
}

void Boot::seedRandom(std::optional<std::uint64_t> seed) {
    if (seed) Random::seed(*seed);
    else Random::seedFromSystem();
}

std::string Boot::storePath() {
    const std::string dir = FileUtils::instance().getWritablePath();
    return (dir.empty() ? std::string("./") : dir) + kStoreFile;
}

bool Boot::launch(Application& app) {
    const std::string path = storePath();
    if (Store::shared().path() != path) Store::shared().open(path);
    Application::setCurrent(&app);
    return app.applicationDidFinishLaunching();
}

void Boot::shutdown(Application& app) {
    Director::instance().reset();
    Store::shared().close();
    if (Application::current() == &app) Application::setCurrent(nullptr);
}

float Boot::frameTime(float seconds) { return std::isfinite(seconds) ? std::clamp(seconds, 0.0f, kLongestFrame) : 0.0f; }

} // namespace stagekit
