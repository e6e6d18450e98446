#include "ReportFile.h"

#include "ProfileLock.h"
#include "record/PracticeRecord.h"

#include "engine/base/Value.h"
#include "engine/platform/Boot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tallydoo {
namespace {

constexpr std::string_view kStoreFile = stagekit::Boot::kStoreFile;
// A report is a few kilobytes; a bigger file is something else.
constexpr std::size_t kLargestReport = 1 << 20;

std::string errnoText() { return std::strerror(errno); }

std::string quoted(const std::string& path) { return "\"" + stagekit::validUtf8(path) + "\""; }

// What an existing regular file holds, up to a bound; nothing when it cannot
// be read as one (a symlink is never followed).
std::string headOf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= kLargestReport) {
        char buf[16384];
        ssize_t n = 0;
        while (text.size() <= kLargestReport && ((n = ::read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0) text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// May `path` be replaced? An empty answer says yes.
std::string refusal(const std::string& path, bool force) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::string() : "cannot look at " + quoted(path) + ": " + errnoText();
    if (S_ISDIR(st.st_mode)) return quoted(path) + " is a folder";
    // --force replaces a file, never what stands for something else (a device
    // as root, a FIFO another program reads, a symlink).
    if (S_ISLNK(st.st_mode)) return quoted(path) + " is a symlink; a report never replaces one";
    if (!S_ISREG(st.st_mode)) return quoted(path) + " is not a regular file; a report never replaces one";
    if (force || isReport(headOf(path))) return {};
    return quoted(path) + " already exists and is not a report; give --force to replace it";
}

bool writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// The store and the practice record, their backups, set-aside copies and the
// record's log and index files.
bool isStoreFileName(std::string_view name) {
    if (name == ProfileLock::kFile) return true;  // a new file there would unlock the profile
    for (const std::string_view kept : {kStoreFile, std::string_view(PracticeRecord::kFile)})
        if (name.substr(0, kept.size()) == kept &&
            (name.size() == kept.size() || name[kept.size()] == '.' || name[kept.size()] == '-'))
            return true;
    return false;
}

bool isReport(std::string_view text) {
    constexpr std::string_view kPage = "<!DOCTYPE html>", kTitle = "<title>Tallydoo progress: ";
    if (text.substr(0, kPage.size()) == kPage) return text.substr(0, 512).find(kTitle) != std::string_view::npos;
    const std::optional<stagekit::Value> facts = stagekit::Value::fromJson(text);
    return facts && facts->isMap() && facts->contains("profile") && facts->contains("operations") &&
           facts->contains("miniGames");
}

bool writeReportFile(const std::string& path, const std::string& page, bool force, std::string& why) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        why = quoted(path) + " is a folder";
        return false;
    }
    if (isStoreFileName(name)) {
        why = quoted(path) + " is where the game keeps a child's progress; a report never goes there";
        return false;
    }
    if (why = refusal(path, force); !why.empty()) return false;

    // A new file of our own beside the target (never one a link points at),
    // renamed over it once it is whole.
    std::string temporary = folder + "/." + name + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        why = "cannot write in " + quoted(folder) + ": " + errnoText();
        return false;
    }
    int error = 0;
    if (!writeAll(fd, page) || ::fsync(fd) != 0) error = errno ? errno : EIO;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    why = "cannot write " + quoted(path) + ": " + std::strerror(error ? error : errno);
    ::unlink(temporary.c_str());
    return false;
}

} // namespace tallydoo
