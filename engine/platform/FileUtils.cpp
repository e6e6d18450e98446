/*
 * Turns asset names into paths of existing regular files and reads them whole as text, through one
 * instance shared by the process. Reading text uses the logging lookup, which wraps the silent
 * one, so both follow the root and overlay set at that moment. A miss gives an empty path or no
 * value.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace stagekit {

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

std::string FileUtils::getWritablePath() const {
    if (writable_.empty() || writable_.back() == '/') return writable_;
    return writable_ + "/";
}

bool FileUtils::isFile(const std::string& path) const {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileUtils::asideName(const std::string& file) {
    std::string aside;
    struct stat st {};
    for (int n = 1; n <= 100000; ++n) {
        aside = file + ".corrupt-" + std::to_string(n);
        // lstat does not follow links, so even a dangling link counts as a taken name.
        if (::lstat(aside.c_str(), &st) != 0) break;
    }
    return aside;
}

// With root "assets" and overlay "fr", "a.png" is tried as "assets/fr/a.png", then "assets/a.png";
// an absolute name skips both.
std::string FileUtils::findAsset(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') return isFile(name) ? name : std::string();
    const std::string root = assetRoot_.empty() ? std::string() : assetRoot_ + "/";
    if (!overlay_.empty())
        if (std::string over = root + overlay_ + "/" + name; isFile(over)) return over;
    std::string path = assetRoot_.empty() ? name : assetRoot_ + "/" + name;
    return isFile(path) ? path : std::string();
}

std::string FileUtils::fullPathFor(const std::string& name) {
    std::string path = findAsset(name);
    // The insert succeeds only for a new name, so repeated misses stay quiet until
    // forgetMissing().
    if (path.empty() && reported_.insert(name).second)
        log("missing asset \"%s\" (looked in %s)", name.c_str(), assetRoot_.c_str());
    return path;
}

std::optional<std::string> FileUtils::readText(const std::string& name) {
    std::string path = fullPathFor(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace stagekit
