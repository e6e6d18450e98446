#include "ProfileLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tallydoo {

namespace {

struct flock wholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;  // start 0, length 0: the whole file
    return lock;
}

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
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = "cannot open \"" + path + "\": " + std::strerror(errno);
        return Outcome::Failed;
    }
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EAGAIN || err == EACCES) return Outcome::InUse;
        why = "cannot lock \"" + path + "\": " + std::strerror(err);
        return Outcome::Failed;
    }
    fd_ = fd;
    return Outcome::Taken;
}

bool ProfileLock::inUse(const std::string& folder) {
    const int fd = ::open(lockPath(folder).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock = wholeFile(F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

} // namespace tallydoo
