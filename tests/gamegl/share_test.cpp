// The main menu's share, drawn for real: the screenshot the host is asked to
// share shows the scenery without the buttons.
#include "DrawnMenuFixture.h"

#include "engine/platform/FileUtils.h"

#include <png.h>

#include <cstdio>

namespace {
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

Picture readPng(const std::string& path) {
    Picture p;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return p;
    img.format = PNG_FORMAT_RGBA;
    p.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, p.rgba.data(), 0, nullptr)) return {};
    p.width = static_cast<int>(img.width);
    p.height = static_cast<int>(img.height);
    return p;
}
} // namespace

TEST_F(DrawnMenuFixture, ShareWritesTheScreenshotAndAsksTheHostToShareIt) {
    openSettledMenu();
    tap(settingItem());
    wait(1.1);
    forgetHostCalls();
    tap(shareItem());
    wait(0.1);
    EXPECT_TRUE(logged("Image Captured Successfully"));
    const Picture shot = readPng(stagekit::FileUtils::instance().getWritablePath() + "Image_Save.png");
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    // Sky at the top, meadow at the bottom: the menu's scenery, drawn.
    auto at = [&](int x, int y) { return &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4]; };
    const unsigned char* sky = at(512, 20);
    const unsigned char* meadow = at(512, 740);
    EXPECT_GT(sky[2], sky[0]);     // blue over red
    EXPECT_GT(meadow[1], meadow[2]);  // green over blue
    bool asked = false;
    for (const auto& c : hostCalls()) asked |= c.method == "SaveImageAndroidJNI" && c.text == "Image_Save.png";
    EXPECT_TRUE(asked);
}
