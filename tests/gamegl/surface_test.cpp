// A new drawing surface on the same context (the headless driver's `surface`,
// a host that keeps its context) must not cost memory: the pictures of the
// old surface are deleted, not only forgotten.
#include "DrawnMenuFixture.h"

#include <unistd.h>

#include <cstdio>

// Deleted pictures would otherwise wait in the address sanitizer's quarantine
// (256 MB) and look like the very leak this checks for.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=0"; }

namespace {

std::size_t residentBytes() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

class SurfaceFixture : public DrawnMenuFixture {
protected:
    void newSurface() {
        driver().surface();
        // Drawn as a window draws, every frame, so every picture goes up anew.
        stagekit::Director::instance().setDrawEveryFrame(true);
        frames(2);
    }
};

} // namespace

TEST_F(SurfaceFixture, AHundredNewSurfacesCostNoMoreMemoryThanOne) {
    openSettledMenu();
    // A few rounds first: the graphics driver's own heap settles after the
    // first uploads, and only growth past that is ours.
    for (int i = 0; i < 10; ++i) newSurface();
    const std::size_t texturesAfterOne = renderer_->liveTextureBytes();
    const std::size_t residentAfterOne = residentBytes();
    ASSERT_GT(texturesAfterOne, 1'000'000u);  // the menu's pictures are on the GPU

    for (int i = 0; i < 100; ++i) newSurface();
    // Each surface used to keep about 9 MB of pictures alive.
    constexpr std::size_t kFewMegabytes = 16u << 20;
    EXPECT_LT(renderer_->liveTextureBytes(), texturesAfterOne + kFewMegabytes);
    EXPECT_LT(residentBytes(), residentAfterOne + kFewMegabytes)
        << "after one: " << (residentAfterOne >> 20) << " MB, after 100: " << (residentBytes() >> 20) << " MB";
    EXPECT_EQ(screenName(), "HelloWorld");
}
