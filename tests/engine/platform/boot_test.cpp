// What every host shares at start: where the store lies, and how far one
// frame may step whatever the host measured.
#include "engine/platform/Boot.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using stagekit::Boot;

TEST(Boot, AFrameStepsWhatTheHostMeasuredUpToATenthOfASecond) {
    const struct {
        float measured, stepped;
    } cases[] = {
        {1.0f / 60, 1.0f / 60},
        {0.1f, 0.1f},
        {2.5f, 0.1f},  // a stall: the game does not jump ahead
        {-0.02f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.measured);
        EXPECT_EQ(Boot::frameTime(c.measured), c.stepped);
    }
}

TEST(Boot, TheStoreLiesInTheWritableFolder) {
    auto& files = stagekit::FileUtils::instance();
    const std::string before = files.getWritablePath();
    for (const char* dir : {"/data/game", "/data/game/"}) {
        files.setWritablePath(dir);
        EXPECT_EQ(Boot::storePath(), "/data/game/store.json");
    }
    files.setWritablePath("");
    EXPECT_EQ(Boot::storePath(), "./store.json");
    files.setWritablePath(before);
}
