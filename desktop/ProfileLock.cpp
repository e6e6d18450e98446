/*
 * Holds a folder's lock by keeping one descriptor in fd_: take() stores it only once flock has
 * succeeded, and closing it in release() or the destructor gives the lock up.
 */
#include "ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tallydoo {

namespace {

std::string lockPath(const std::string& folder) { return folder + "/" + ProfileLock::kFile; }

} // namespace

ProfileLock::~ProfileLock() { release(); }

void ProfileLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

ProfileLock::Outcome ProfileLock::take(const std::string& folder, std::string& why) {
    release();
    const std::string path = lockPath(folder);
    // O_NOFOLLOW refuses a symbolic link as the lock file, and O_CLOEXEC keeps the descriptor from
    // passing to programs this one executes.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = "cannot open \"" + path + "\": " + std::strerror(errno);
        return Outcome::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close(), which may change errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Outcome::InUse;
        why = "cannot lock \"" + path + "\": " + std::strerror(err);
        return Outcome::Failed;
    }
    fd_ = fd;
    return Outcome::Taken;
}

} // namespace tallydoo
