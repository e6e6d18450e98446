// Every screen of the game drawn by both renderers, in the same moment: the
// CPU compositor's picture is the GLES2 renderer's within a few steps of a
// channel. Outlines differ a little more: the GPU filters a picture's edge
// with the unpremultiplied black of the clear pixels beside it (a faint dark
// fringe the compositor does not have), and a turned picture's outline is
// smoothed. A picture misplaced, missing or in the wrong colour is far past both.
#include "GameFixture.h"
#include "ScriptRunner.h"
#include "shell/ScreenTable.h"

#include "engine/render/cpu/CpuRenderer.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/HeadlessContext.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A step of a channel is rounding; a few more is filtering done in another order.
constexpr int kTolerance = 6;
// Past this, a pixel shows something else.
constexpr int kOtherPicture = 100;

struct Difference {
    double outside = 0;  // the share of pixels with a channel off by more than kTolerance
    double other = 0;    // ... by more than kOtherPicture
    double mean = 0;     // the mean difference of a channel
    int worst = 0;
};

Difference compare(const stagekit::RgbaImage& a, const stagekit::RgbaImage& b) {
    Difference d;
    long outside = 0, other = 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
        int pixelWorst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int diff = std::abs(a.pixels[i + c] - b.pixels[i + c]);
            pixelWorst = std::max(pixelWorst, diff);
            sum += diff;
        }
        d.worst = std::max(d.worst, pixelWorst);
        outside += pixelWorst > kTolerance;
        other += pixelWorst > kOtherPicture;
    }
    const double pixels = static_cast<double>(a.pixels.size() / 4);
    d.outside = static_cast<double>(outside) / pixels;
    d.other = static_cast<double>(other) / pixels;
    d.mean = sum / (pixels * 3);
    return d;
}

class SameScreensTest : public GameFixture {
protected:
    void SetUp() override {
        context_ = std::make_unique<stagekit::HeadlessContext>();
        if (!context_->ok()) GTEST_SKIP() << "no EGL surfaceless OpenGL ES 2 context here: " << context_->error();
        gles_ = std::make_unique<stagekit::GlesRenderer>();
        gles_->setOffscreen(true);
        cpu_ = std::make_unique<stagekit::CpuRenderer>();
        director().setRenderer(cpu_.get());
        GameFixture::SetUp();
    }
    void TearDown() override {
        GameFixture::TearDown();
        director().reset();
        director().setRenderer(nullptr);
        cpu_.reset();
        gles_.reset();
        context_.reset();
    }
    // What the screen shows now, drawn by `r`.
    template <class R> stagekit::RgbaImage drawnBy(R& r) {
        director().setRenderer(&r);
        director().drawScene();
        return r.readSurface();
    }

    // Both pictures of the moment on screen now, compared (and kept for a look where asked).
    void expectTheSame(const std::string& name) {
        // Drawn whole a second time, a picture drawn the same way again comes from its filtered copy.
        drawnBy(*cpu_);
        cpu_->repaintWhole();
        const stagekit::RgbaImage cpu = drawnBy(*cpu_), gles = drawnBy(*gles_);
        ASSERT_EQ(cpu.width, gles.width);
        ASSERT_EQ(cpu.height, gles.height);
        const Difference d = compare(cpu, gles);
        EXPECT_LT(d.outside, 0.01) << "worst " << d.worst;
        EXPECT_LT(d.other, 0.0001) << "worst " << d.worst;
        EXPECT_LT(d.mean, 0.3);
        if (std::getenv("TALLYDOO_SAME_SCREENS_DIR")) {  // for a look at both by hand
            const std::string dir = std::getenv("TALLYDOO_SAME_SCREENS_DIR");
            stagekit::writePng(dir + "/" + name + "-cpu.png", cpu);
            stagekit::writePng(dir + "/" + name + "-gles.png", gles);
        }
        std::printf("%-16s %.3f %% of pixels past %d, mean %.3f, worst %d\n", name.c_str(), d.outside * 100, kTolerance,
                    d.mean, d.worst);
    }

    std::unique_ptr<stagekit::HeadlessContext> context_;
    std::unique_ptr<stagekit::GlesRenderer> gles_;
    std::unique_ptr<stagekit::CpuRenderer> cpu_;
};

TEST_F(SameScreensTest, EveryScreenLooksTheSameDrawnByEitherRenderer) {
    launch();
    for (const tallydoo::ScreenRow& row : tallydoo::screenTable()) {
        const std::string name(row.name);
        SCOPED_TRACE(name);
        std::string why;
        ASSERT_TRUE(driver().open(name, {}, &why)) << why;
        wait(2.5);  // past each screen's entrance
        expectTheSame(name);
    }
}

// The moments the window runs measure (scripts/walks: the adventure past its
// lesson, each mini-game playing), reached by tapping as a child does: the
// scrolling and mirrored strips, the shapes and the particles of play.
std::vector<std::string> walkNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(WALKS_DIR))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SameWalkedMomentsTest : public SameScreensTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(SameWalkedMomentsTest, LooksTheSameDrawnByEitherRenderer) {
    // As the window runs prepare it: a first launch long ago, then a plain day,
    // or a first launch today where the walk asks a fresh store.
    const std::string file = std::string(WALKS_DIR) + "/" + GetParam() + ".txt";
    std::ifstream in(file);
    const bool fresh = std::string(std::istreambuf_iterator<char>(in), {}).find("\n# store: fresh\n") != std::string::npos;
    in.clear();
    in.seekg(0);
    if (!fresh) {
        launch("2024-03-10 09:00:00");
        frames(2);
    }
    launch("2027-01-02 09:00:00");
    std::ostringstream out, err;
    tallydoo::ScriptRunner runner{driver(), {}, out, err};
    ASSERT_TRUE(runner.run(in, file)) << err.str();
    wait(1);  // into the moment
    expectTheSame(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Walks, SameWalkedMomentsTest, ::testing::ValuesIn(walkNames()),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
