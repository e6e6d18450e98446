// What the pictures must show where the screens put them: inside the window,
// leaving what they mark visible, readable by every child.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;  // RGBA, straight alpha
    const unsigned char* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
    int alpha(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : at(x, y)[3]; }
    // The box of the pixels that show, in picture coordinates (y down).
    struct Box { int x0, y0, x1, y1; };
    Box shown() const {
        Box b{w, h, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (alpha(x, y) > 8) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
        return b;
    }
};

Picture load(const std::string& name) {
    Picture p;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    const std::string path = (fs::path(ASSET_DIR) / name).string();
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        ADD_FAILURE() << name << " is not a readable PNG";
        return p;
    }
    img.format = PNG_FORMAT_RGBA;
    p.px.resize(PNG_IMAGE_SIZE(img));
    png_image_finish_read(&img, nullptr, p.px.data(), 0, nullptr);
    p.w = static_cast<int>(img.width);
    p.h = static_cast<int>(img.height);
    return p;
}

// WCAG relative luminance and contrast of two sRGB colours.
double luminance(double r, double g, double b) {
    auto lin = [](double c) {
        c /= 255;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

// Where a picture centred at (cx, cy) in design points (y up) shows, in design points.
struct Span { double left, right, bottom, top; };
Span placed(const Picture& p, double cx, double cy) {
    const Picture::Box b = p.shown();
    return {cx - p.w / 2.0 + b.x0, cx - p.w / 2.0 + b.x1, cy + p.h / 2.0 - b.y1, cy + p.h / 2.0 - b.y0};
}

}  // namespace

// Keys and faces stand 94 apart from x 48 at y 160; every one shows inside the
// 1024-point window, and each face on its key.
TEST(ArtInWindow, EveryPadKeyAndFaceEndsInsideTheWindow) {
    const Picture key = load("Press_Btn.png");
    ASSERT_EQ(key.w, 94);
    for (int k = 1; k <= 11; ++k) {
        const double cx = 48 + 94.0 * (k - 1);
        const Span back = placed(key, cx, 160);
        EXPECT_GE(back.left, 0) << "key " << k;
        EXPECT_LE(back.right, 1024) << "key " << k;
        for (const char* state : {"Btn_Off", "Btn_On"}) {
            const Span face = placed(load(state + std::to_string(k) + ".png"), cx, 160);
            EXPECT_GE(face.left, back.left) << state << k << " hangs off its key";
            EXPECT_LE(face.right, back.right) << state << k << " hangs off its key";
        }
    }
}

TEST(ArtInWindow, StoryPanelsShowWhole) {
    const std::array<std::array<double, 2>, 12> at{{{248, 618}, {773, 615}, {512, 230}, {212, 599}, {737, 600},
                                                    {406, 676}, {235, 203}, {757, 201}, {275, 598}, {798, 597},
                                                    {235, 203}, {759, 203}}};
    for (std::size_t i = 0; i < at.size(); ++i) {
        const Span s = placed(load("Story" + std::to_string(i + 1) + ".png"), at[i][0], at[i][1]);
        EXPECT_TRUE(s.left >= 0 && s.right <= 1024 && s.bottom >= 0 && s.top <= 768)
            << "panel " << i + 1 << " shows from x " << s.left << " to " << s.right << ", y " << s.bottom << " to "
            << s.top;
    }
}

// In the top lane the cart stands at y 640 and the top bar (104 points high,
// drawn 5 % taller, centred at y 718) covers everything above y 663: the rider
// shows below it.
TEST(ArtInWindow, TheBikeRiderShowsUnderTheTopBarInTheTopLane) {
    const Span cart = placed(load("Bicycle_Cart.png"), 263, 360 + 2 * 140);
    EXPECT_LE(cart.top, 718 - 104 * 1.05 / 2) << "the rider's head is under the top bar";
}

// Each lock is drawn over its operator button, which hops up to 10 points:
// the middle of the button, where its symbol is, stays clear of the lock.
TEST(ArtPictures, LocksLeaveTheirOperatorsSymbolFree) {
    struct Pair { double opX, opY, lockX, lockY; } pairs[] = {
        {229, 441, 216, 413}, {280, 685, 272, 652}, {686, 700, 674, 669}, {900, 501, 861, 465}};
    for (int i = 0; i < 4; ++i) {
        const Picture lock = load("Cloud_coin" + std::to_string(i + 1) + ".png");
        const Pair& p = pairs[i];
        for (double hop : {0.0, 10.0}) {
            const int x = static_cast<int>(std::lround(lock.w / 2.0 + p.opX - p.lockX));
            const int y = static_cast<int>(std::lround(lock.h / 2.0 - (p.opY + hop - p.lockY)));
            int covered = 0;
            for (int dy = -12; dy <= 12; ++dy)
                for (int dx = -12; dx <= 12; ++dx) covered += lock.alpha(x + dx, y + dy) > 8;
            EXPECT_EQ(covered, 0) << "lock " << i + 1 << " covers its operator's symbol (hop " << hop << ")";
        }
    }
}

// The blast's sprite stays on its last frame until the next blast, over the character.
TEST(ArtPictures, TheBlastEndsOnAnEmptyFrame) {
    EXPECT_EQ(load("Blast_13_Anim.png").shown().x1, -1);
    for (int f = 1; f < 13; ++f) EXPECT_GT(load("Blast_" + std::to_string(f) + "_Anim.png").shown().x1, 0) << f;
}

// The game tints the one pig picture pure red or pure green. Seen through a
// red-green colour blindness (protanopia and deuteranopia), the two pigs must
// still differ: in brightness, and in where their dark markings lie.
TEST(ArtPictures, PigMatchsPigsDifferForAColourBlindChild) {
    const Picture pig = load("collecting chart.png");
    const double sims[2][3][3] = {
        {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
        {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
    for (const auto& m : sims) {
        std::vector<double> red, green;
        for (int y = 0; y < pig.h; ++y)
            for (int x = 0; x < pig.w; ++x) {
                const unsigned char* p = pig.at(x, y);
                if (p[3] < 250) continue;
                auto seen = [&](double r, double g) {
                    auto ch = [&](int row) { return std::clamp(m[row][0] * r + m[row][1] * g, 0.0, 255.0); };
                    return luminance(ch(0), ch(1), ch(2));
                };
                red.push_back(seen(p[0], 0));
                green.push_back(seen(0, p[1]));
            }
        ASSERT_FALSE(red.empty());
        auto mean = [](const std::vector<double>& v) {
            double s = 0;
            for (double x : v) s += x;
            return s / static_cast<double>(v.size());
        };
        const double mr = mean(red), mg = mean(green);
        EXPECT_GT(contrast(mr, mg), 1.5) << "the pigs are as bright as each other";
        std::size_t differ = 0;
        for (std::size_t i = 0; i < red.size(); ++i) differ += (red[i] < mr * 0.7) != (green[i] < mg * 0.7);
        EXPECT_GT(static_cast<double>(differ) / static_cast<double>(red.size()), 0.06)
            << "the pigs' markings lie in the same places";
    }
}

// The mini-games' top bar: the clock pill at x 260, the target's panel at 450
// (target mode), the score's at 539 or 620, the pause button at 740 stand
// apart, and the timer's two digits (MyFont at 0.7, centred at 340) stay
// inside the pill's white face.
TEST(ArtInWindow, TheTopBarsPiecesStandApartAndHoldTheirDigits) {
    const Picture clock = load("Panel_clock.png"), panel = load("Panel_score.png"), pause = load("FallDown_Pause.png");
    const Span c = placed(clock, 260, 720), target = placed(panel, 450, 700), score = placed(panel, 620, 700),
               button = placed(pause, 740, 718);
    EXPECT_LE(c.right, target.left);
    EXPECT_LE(target.right, score.left);
    EXPECT_LE(score.right, button.left);
    EXPECT_LE(placed(panel, 539, 700).right, button.left);
    std::ifstream fnt(fs::path(ASSET_DIR) / "MyFont.fnt");
    int widest = 0;
    for (std::string line; std::getline(fnt, line);) {
        auto field = [&](const std::string& k) {
            const auto at = line.find(" " + k + "=");
            return at == std::string::npos ? -1000 : std::stoi(line.substr(at + k.size() + 2));
        };
        const int id = field("id");
        if (line.rfind("char ", 0) == 0 && id >= '0' && id <= '9') widest = std::max(widest, field("xadvance"));
    }
    ASSERT_GT(widest, 0);
    const double rim = 8, half = widest * 0.7;  // two digits, 0.7 of their size, either side of 340
    EXPECT_GE(340 - half, c.left + rim + 60) << "the digits run into the clock's face";
    EXPECT_LE(340 + half, c.right - rim) << "the digits run past the pill";
}
