#pragma once
// One player per profile: two games on one folder would each write the store
// over the other's, and the child would lose the coins and stars of one.
//
// The lock is the operating system's own (flock on "tallydoo.lock" in the
// profile's folder), held for as long as the player runs, so a player that is killed or crashes never leaves it held and no
// stale file needs clearing. The lock file itself holds nothing.
//
// The report reads without it; `forget` takes it for the moment it deletes.
#include <string>

namespace tallydoo {

class ProfileLock {
public:
    static constexpr const char* kFile = "tallydoo.lock";

    enum class Outcome { Taken, InUse, Failed };

    ProfileLock() = default;
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    // Takes the lock of `folder` (which must exist) without waiting. InUse
    // when another process holds it; Failed, with `why`, when the lock file
    // cannot be made or locked (the folder is read-only, say).
    Outcome take(const std::string& folder, std::string& why);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace tallydoo
