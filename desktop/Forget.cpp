#include "Forget.h"

#include "DataFolder.h"
#include "ProfileLock.h"
#include "record/PracticeRecord.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <dirent.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tallydoo {

namespace {

constexpr const char* kUsage = "usage: tallydoo forget [--profile NAME | --data DIR] [--yes]";

// On a terminal the parent says yes first; a script says --yes.
bool confirmed(const std::string& what) {
    if (!::isatty(STDIN_FILENO)) {
        std::cerr << "tallydoo forget: not deleting without --yes (standard input is not a terminal)\n";
        return false;
    }
    std::cout << "Delete the practice record of " << what << "? Coins and stars stay. [y/N] " << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    return answer == "y" || answer == "Y" || answer == "yes";
}

// Every file of the record: the record, its log, index and journal, and the
// copies the game set aside ("practice.sqlite.corrupt-1", "practice.sqlite-wal.corrupt-1"
// and theirs), the record itself last, so a record is never left as a log
// without its file.
std::vector<std::string> recordFiles(const std::string& folder) {
    const std::string_view record = PracticeRecord::kFile;
    std::vector<std::string> files;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string_view name = e->d_name;
            if (name.substr(0, record.size()) == record &&
                (name.size() == record.size() || name[record.size()] == '.' || name[record.size()] == '-'))
                files.emplace_back(name);
        }
        ::closedir(dir);
    }
    std::sort(files.begin(), files.end(), [&](const std::string& a, const std::string& b) {
        return a != record && (b == record || a < b);
    });
    return files;
}

} // namespace

int runForget(int argc, char** argv) {
    std::string profile = kDefaultProfile, dataDir;
    bool yes = false, profileGiven = false, dataGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--yes") {
            yes = true;
            continue;
        }
        std::string* target = arg == "--profile" ? &profile : arg == "--data" ? &dataDir : nullptr;
        if (!target || i + 1 >= argc) {
            std::cerr << "tallydoo forget: " << (target ? arg + " needs a value" : "unknown option \"" + arg + "\"")
                      << " (" << kUsage << ")\n";
            return 2;
        }
        *target = argv[++i];
        profileGiven = profileGiven || target == &profile;
        dataGiven = dataGiven || target == &dataDir;
    }
    const std::optional<std::string> folder = commandFolder("forget", profile, profileGiven, dataDir, dataGiven);
    if (!folder) return 2;
    const std::string what = dataGiven ? "\"" + dataDir + "\"" : "profile \"" + profile + "\"";
    const std::vector<std::string> files = recordFiles(*folder);
    if (files.empty()) {
        std::cout << "tallydoo forget: " << what << " has no practice record\n";
        return 0;
    }
    if (!yes && !confirmed(what)) return 1;
    // A game playing on the profile would go on writing rows into a record
    // forget had deleted: the parent closes the game first.
    ProfileLock lock;
    if (std::string why; lock.take(*folder, why) == ProfileLock::Outcome::InUse) {
        std::cerr << "tallydoo forget: " << what << " is being played now; close the game first (nothing was "
                  << "deleted)\n";
        return 1;
    }
    for (const std::string& name : files) {
        const std::string f = *folder + "/" + name;
        struct stat st {};
        const bool folderAside = ::lstat(f.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        if (folderAside ? ::rmdir(f.c_str()) != 0 : ::unlink(f.c_str()) != 0 && errno != ENOENT) {
            std::cerr << "tallydoo forget: cannot delete \"" << f << "\": " << std::strerror(errno) << "\n";
            return 1;
        }
    }
    std::cout << "tallydoo forget: the practice record of " << what << " is deleted\n";
    return 0;
}

} // namespace tallydoo
