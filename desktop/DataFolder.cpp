/*
 * Turns a profile name or a --data argument into a folder path, creates folder chains, finds the
 * assets, and lists the profiles on disk. The profile paths hang off one root, which is read from
 * the environment again at each call and is empty when no home is known, so callers test for that
 * before joining a name to it. Nothing is cached between calls, and of these functions only
 * makeFolders writes to the disk.
 */
#include "DataFolder.h"

#include "kit/Progress.h"
#include "shell/Globals.h"

#include "engine/store/Store.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace tallydoo {

bool isProfileName(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    // Dots and slashes fail here, so "..", "a/b" and hidden folders are refused both as arguments
    // and while listing.
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string profilesRoot() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/tallydoo";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.local/share/tallydoo";
    return {};
}

// With an empty root this would yield "/name" at the top of the file system, so the root has to be
// checked first.
std::string profileFolder(const std::string& profile) { return profilesRoot() + "/" + profile; }

bool makeFolders(const std::string& path, unsigned mode, std::string& why) {
    // Walk down from the root so every missing level is made, and only those.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        struct stat st {};
        if (::stat(part.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                why = "\"" + part + "\" is not a folder";
                // EEXIST is accepted because another process may create the level between the stat
                // and the mkdir. The process umask can still clear bits of the mode.
                return false;
            }
        } else if (::mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            why = "cannot make \"" + part + "\": " + std::strerror(errno);
            return false;
        }
        if (end == std::string::npos) return true;
    }
}

std::string assetFolder(const std::string& installedBesideBin, const std::string& builtIn) {
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return builtIn;
    // readlink adds no terminating zero, so the string is built from the returned length.
    std::string dir(exe, static_cast<std::size_t>(n));
    // Drops the program's own name: "/usr/bin/tallydoo" becomes "/usr/bin", from which a
    // "../share" path resolves.
    dir.erase(dir.rfind('/'));
    const std::string installed = dir + "/" + installedBesideBin;
    struct stat st {};
    return ::stat(installed.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? installed : builtIn;
}

std::optional<std::string> legacyStore() {
    struct stat st {};
    if (::stat("tallydoo-data/store.json", &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    char cwd[4096];
    // If the current folder has no obtainable path, the relative name is returned; it holds only
    // until the process changes folder.
    if (!::getcwd(cwd, sizeof cwd)) return std::string("tallydoo-data");
    return std::string(cwd) + "/tallydoo-data";
}

} // namespace tallydoo

namespace tallydoo {

std::vector<ProfileInfo> listProfiles() {
    std::vector<ProfileInfo> out;
    const std::string root = profilesRoot();
    DIR* dir = root.empty() ? nullptr : ::opendir(root.c_str());
    if (!dir) return out;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        struct stat st {};
        if (!isProfileName(name) || ::stat((root + "/" + name).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        const std::string file = root + "/" + name + "/store.json";
        // lstat looks at the entry itself, so a store that is a dangling link still lists its
        // profile, with lastPlayed left empty by the link-following stat below.
        if (::lstat(file.c_str(), &st) != 0) continue;  // a folder made but never played in
        ProfileInfo p{name, std::nullopt, ""};
        stagekit::Store store;
        if (std::string why; store.openReadOnly(file, why)) p.coins = Progress::coins(store);
        if (::stat(file.c_str(), &st) == 0) {
            std::tm local {};
            const std::time_t when = st.st_mtime;
            char day[16];
            if (::localtime_r(&when, &local) && std::strftime(day, sizeof day, "%Y-%m-%d", &local)) p.lastPlayed = day;
        }
        out.push_back(std::move(p));
    }
    ::closedir(dir);
    // readdir promises no order, so the names are sorted by byte value, capitals before small
    // letters.
    std::sort(out.begin(), out.end(), [](const ProfileInfo& a, const ProfileInfo& b) { return a.name < b.name; });
    return out;
}

std::optional<std::string> commandFolder(const char* command, const std::string& profile, bool profileGiven,
                                         const std::string& dataDir, bool dataGiven) {
    const std::string me = std::string("tallydoo ") + command + ": ";
    // Tested before the clash of options, so an empty --data gets this message even when --profile
    // is given too.
    if (dataGiven && dataDir.empty()) {
        std::cerr << me << "--data \"\" is not a folder\n";
        return std::nullopt;
    }
    if (profileGiven && dataGiven) {
        std::cerr << me << "give --profile or --data, not both\n";
        return std::nullopt;
    }
    if (dataGiven) return dataDir;
    if (!isProfileName(profile)) {
        std::cerr << me << "\"" << profile << "\" is not a profile name (1 to 32 letters, digits, - or _)\n";
        return std::nullopt;
    }
    if (profilesRoot().empty()) {
        std::cerr << me << "no home folder to find profiles in; use --data DIR\n";
        return std::nullopt;
    }
    return profileFolder(profile);
}

} // namespace tallydoo
