#include "Forget.h"

#include "DataFolder.h"
#include "record/PracticeRecord.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
    const std::string file = *folder + "/" + PracticeRecord::kFile;
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) {
        std::cout << "tallydoo forget: " << what << " has no practice record\n";
        return 0;
    }
    if (!yes && !confirmed(what)) return 1;
    // The log and index files first: a record is never left as a log without its file.
    for (const char* side : {"-wal", "-shm", ""}) {
        const std::string f = file + side;
        if (::unlink(f.c_str()) != 0 && errno != ENOENT) {
            std::cerr << "tallydoo forget: cannot delete \"" << f << "\": " << std::strerror(errno) << "\n";
            return 1;
        }
    }
    std::cout << "tallydoo forget: the practice record of " << what << " is deleted\n";
    return 0;
}

} // namespace tallydoo
