// Pixels drawn by each renderer: the GLES2 one on an off-screen context with no
// display, and the CPU compositor. Every test runs on both, each in a program
// of its own (render_tests_gles, render_tests_cpu), so the compositor's tests
// need no GL at all.
#include "engine/director/Director.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#ifdef RENDER_TESTS_CPU
#include "engine/render/cpu/CpuRenderer.h"
#else
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/gles/HeadlessContext.h"
#endif

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

using namespace stagekit;
namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

RgbaImage solid(int w, int h, Rgb c) {
    RgbaImage img{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        img.pixels.insert(img.pixels.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                             static_cast<std::uint8_t>(c.b), 255});
    return img;
}

// Top-left red, top-right green, bottom-left blue, bottom-right yellow.
RgbaImage quadrants(int side) {
    RgbaImage img = solid(side, side, {0, 0, 0});
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool top = y < side / 2, left = x < side / 2;
            const Rgb c = top ? (left ? Rgb{255, 0, 0} : Rgb{0, 255, 0}) : (left ? Rgb{0, 0, 255} : Rgb{255, 255, 0});
            std::uint8_t* p = &img.pixels[static_cast<std::size_t>(y * side + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r), p[1] = static_cast<std::uint8_t>(c.g), p[2] = static_cast<std::uint8_t>(c.b);
        }
    return img;
}

// The renderer under test, with the calls a host makes beside the Renderer interface.
class TestedRenderer {
public:
    virtual ~TestedRenderer() = default;
    virtual Renderer& base() = 0;
    virtual RgbaImage readSurface() = 0;
    virtual bool saveSurface(const std::string& path) = 0;
    virtual void setRepaintChangesOnly(bool on) = 0;
    virtual std::size_t tilesRepaintedLastFrame() const = 0;
    std::size_t drawCallsLastFrame() { return base().drawCallsLastFrame(); }
    std::size_t liveTextureBytes() { return base().liveTextureBytes(); }
    void recreateContext() { base().recreateContext(); }
};

template <class R> class Tested : public TestedRenderer {
public:
    explicit Tested(std::unique_ptr<R> r) : r_(std::move(r)) {}
    Renderer& base() override { return *r_; }
    RgbaImage readSurface() override { return r_->readSurface(); }
    bool saveSurface(const std::string& path) override { return r_->saveSurface(path); }
    void setRepaintChangesOnly(bool on) override { r_->setRepaintChangesOnly(on); }
    std::size_t tilesRepaintedLastFrame() const override { return r_->tilesRepaintedLastFrame(); }

private:
    std::unique_ptr<R> r_;
};

enum class Kind { Gles, Cpu };
// A failing test's listing names the renderer in words.
void PrintTo(Kind kind, std::ostream* os) { *os << (kind == Kind::Gles ? "Gles" : "Cpu"); }

std::unique_ptr<TestedRenderer> makeRenderer(Kind kind) {
#ifdef RENDER_TESTS_CPU
    if (kind == Kind::Cpu) return std::make_unique<Tested<CpuRenderer>>(std::make_unique<CpuRenderer>());
#else
    if (kind == Kind::Gles) {
        auto gles = std::make_unique<GlesRenderer>();
        gles->setOffscreen(true);
        return std::make_unique<Tested<GlesRenderer>>(std::move(gles));
    }
#endif
    return nullptr;
}

class RenderTest : public ::testing::TestWithParam<Kind> {
protected:
    static void SetUpTestSuite() {
#ifndef RENDER_TESTS_CPU
        context_ = new HeadlessContext;
#endif
        dir_ = fs::temp_directory_path() / ("tallydoo-render-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        writePng((dir_ / "white.png").string(), solid(32, 32, {255, 255, 255}));
        writePng((dir_ / "green.png").string(), solid(32, 32, {0, 255, 0}));
        writePng((dir_ / "quad.png").string(), quadrants(20));
        RgbaImage half = solid(32, 32, {255, 255, 255});
        for (int i = 0; i < 32 * 32; ++i)
            if (i % 32 < 16) half.pixels[static_cast<std::size_t>(i) * 4 + 3] = 0;  // the left half clear
        writePng((dir_ / "half.png").string(), half);
        // A picture whose header is sound but whose pixel data is cut off.
        writePng((dir_ / "whole.png").string(), solid(64, 64, {10, 20, 30}));
        auto bytes = fs::file_size(dir_ / "whole.png");
        fs::copy_file(dir_ / "whole.png", dir_ / "broken.png");
        fs::resize_file(dir_ / "broken.png", bytes / 2);
    }
    static void TearDownTestSuite() {
        fs::remove_all(dir_);
#ifndef RENDER_TESTS_CPU
        delete context_;
        context_ = nullptr;
#endif
    }

    void SetUp() override {
#ifndef RENDER_TESTS_CPU
        if (!context_->ok()) GTEST_SKIP() << "no EGL surfaceless OpenGL ES 2 context here: " << context_->error();
#endif
        FileUtils::instance().setAssetRoot(dir_.string());
        FileUtils::instance().setWritablePath(dir_.string());
        renderer_ = makeRenderer(GetParam());
        Director::instance().setRenderer(&renderer_->base());
        Director::instance().setDesignResolution({1024, 768});
        Director::instance().setFrameSize(1024, 768);
        setLogObserver([this](const std::string&, const std::string& line) { log_.push_back(line); });
        scene_ = Scene::create();
        Director::instance().runWithScene(scene_);
    }
    void TearDown() override {
        if (!renderer_) return;
        setLogObserver(nullptr);
        Director::instance().reset();
        TextureCache::instance().removeAllTextures();
        Director::instance().setRenderer(nullptr);
        renderer_.reset();
    }

    void frame() {
        Director::instance().mainLoop(1.0f / 60);
        image_ = renderer_->readSurface();
    }
    // The pixel under design point (x, y) on a 1024 x 768 surface.
    Rgb at(int x, int y) const {
        const int row = image_.height - 1 - y * image_.height / 768;
        const int col = x * image_.width / 1024;
        const std::uint8_t* p = &image_.pixels[static_cast<std::size_t>(row * image_.width + col) * 4];
        return {p[0], p[1], p[2]};
    }
    Sprite* sprite(const std::string& file, float x, float y) {
        Sprite* s = Sprite::create(file);
        s->setPosition(x, y);
        scene_->addChild(s);
        return s;
    }
#ifdef RENDER_TESTS_CPU
    // Drawn whole twice more, from the copies the frames before made: the very same pixels.
    void expectWholeRepaintsShow(const RgbaImage& direct) {
        auto& cpu = static_cast<CpuRenderer&>(renderer_->base());
        for (int i = 0; i < 2; ++i) {
            cpu.repaintWhole();
            frame();
            EXPECT_TRUE(image_.pixels == direct.pixels) << "frame " << i;
        }
    }
#endif
    bool logged(const std::string& part) const {
        for (const auto& l : log_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

#ifndef RENDER_TESTS_CPU
    static HeadlessContext* context_;
#endif
    static fs::path dir_;
    std::unique_ptr<TestedRenderer> renderer_;
    Scene* scene_ = nullptr;
    RgbaImage image_;
    std::vector<std::string> log_;
};

#ifndef RENDER_TESTS_CPU
HeadlessContext* RenderTest::context_ = nullptr;
#endif
fs::path RenderTest::dir_;

MATCHER_P3(IsColour, r, g, b, "") {
    return std::abs(arg.r - r) <= 3 && std::abs(arg.g - g) <= 3 && std::abs(arg.b - b) <= 3;
}

void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

TEST_P(RenderTest, TintMultipliesThePicture) {
    sprite("white.png", 100, 100)->setColor({255, 128, 0});
    frame();
    EXPECT_THAT(at(100, 100), IsColour(255, 128, 0));
    EXPECT_THAT(at(100, 130), IsColour(0, 0, 0));  // outside the 32 x 32 picture
}

// A turned particle is tinted and faded in the same sums as an upright picture,
// and its outline is smooth: what lies past it shows untouched.
TEST_P(RenderTest, ATurnedTintedFadingPictureBlendsLikeAnUprightOne) {
    sprite("green.png", 400, 400)->setScale(6);
    Sprite* s = sprite("white.png", 400, 400);
    s->setScale(2);
    s->setRotation(30);
    s->setColor({255, 128, 0});
    s->setOpacity(128);
    frame();
    EXPECT_THAT(at(400, 400), IsColour(128, 191, 0));
    EXPECT_THAT(at(420, 410), IsColour(128, 191, 0));
    EXPECT_THAT(at(400, 446), IsColour(0, 255, 0));  // past the corner's reach (45 points out at 30 degrees)
    EXPECT_THAT(at(445, 400), IsColour(0, 255, 0));
}

// A strip scrolled by half a pixel, mirrored or not (the bicycle race's
// background): every pixel takes half of each texel it lies between.
TEST_P(RenderTest, APictureHalfAPixelOverIsFilteredMirroredOrNot) {
    for (const bool mirrored : {false, true}) {
        Sprite* s = sprite("quad.png", 300.5f, 305);
        s->setFlipX(mirrored);
        frame();
        const Rgb left = mirrored ? Rgb{0, 255, 0} : Rgb{255, 0, 0}, right = mirrored ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
        EXPECT_THAT(at(295, 310), IsColour(left.r, left.g, left.b)) << mirrored;
        EXPECT_THAT(at(305, 310), IsColour(right.r, right.g, right.b)) << mirrored;
        EXPECT_THAT(at(300, 310), IsColour(128, 128, 0)) << mirrored;  // centred on the seam between the halves
        s->removeFromParent();
    }
}

// Shapes (the physics world's outlines) fill the pixels whose centres they
// cover, once: a half-clear square cut into two triangles shows no seam.
TEST_P(RenderTest, AHalfClearPolygonFillsEachPixelItCoversOnceWithNoSeam) {
    DrawNode* shape = DrawNode::create();
    const Vec2 square[] = {{100, 100}, {160, 100}, {160, 140}, {100, 140}};
    shape->drawPolygon(square, 4, {1, 1, 1, 0.5f}, 0, {});
    scene_->addChild(shape);
    frame();
    int seams = 0;
    for (int y = 100; y < 140; ++y)
        for (int x = 100; x < 160; ++x) {
            const Rgb c = at(x, y);
            seams += std::abs(c.r - 128) > 3 || c.r != c.g || c.g != c.b;
        }
    EXPECT_EQ(seams, 0);
    EXPECT_THAT(at(99, 120), IsColour(0, 0, 0));
    EXPECT_THAT(at(160, 120), IsColour(0, 0, 0));
    EXPECT_THAT(at(130, 140), IsColour(0, 0, 0));
    EXPECT_THAT(at(130, 99), IsColour(0, 0, 0));
}

TEST_P(RenderTest, RotatedScaledSpriteCornersLandWhereTheTransformSays) {
    Sprite* s = sprite("quad.png", 500, 400);
    s->setScale(3);
    s->setRotation(90);  // clockwise: the top-left corner goes to the top right
    frame();
    EXPECT_THAT(at(515, 415), IsColour(255, 0, 0));
    EXPECT_THAT(at(515, 385), IsColour(0, 255, 0));
    EXPECT_THAT(at(485, 415), IsColour(0, 0, 255));
    EXPECT_THAT(at(485, 385), IsColour(255, 255, 0));
    EXPECT_THAT(at(528, 400), testing::Not(IsColour(0, 0, 0)));
    EXPECT_THAT(at(532, 400), IsColour(0, 0, 0));  // 60 points wide: ends at 530
}

TEST_P(RenderTest, FlipAndNonUniformScale) {
    Sprite* s = sprite("quad.png", 300, 300);
    s->setScaleX(4);
    s->setScaleY(2);
    s->setFlipX(true);
    frame();
    EXPECT_THAT(at(280, 310), IsColour(0, 255, 0));
    EXPECT_THAT(at(320, 310), IsColour(255, 0, 0));
    EXPECT_THAT(at(338, 300), testing::Not(IsColour(0, 0, 0)));
    EXPECT_THAT(at(300, 322), IsColour(0, 0, 0));  // 40 points high: ends at 320
}

TEST_P(RenderTest, ZOrderThenAdditionOrderAndOpacityBlend) {
    Sprite* red = sprite("white.png", 200, 200);
    red->setColor({255, 0, 0});
    red->setZOrder(1);
    red->setOpacity(128);
    sprite("green.png", 200, 200);  // added later but lower z: drawn first
    Sprite* hidden = sprite("white.png", 200, 200);
    hidden->setZOrder(2);
    hidden->setVisible(false);
    frame();
    EXPECT_THAT(at(200, 200), IsColour(128, 127, 0));

    // Same z: the one added later is on top.
    Sprite* a = sprite("white.png", 600, 200);
    a->setColor({0, 0, 255});
    sprite("green.png", 600, 200);
    frame();
    EXPECT_THAT(at(600, 200), IsColour(0, 255, 0));
}

// Opaque pictures are drawn without blending; nothing a child sees may change.
TEST_P(RenderTest, OnlyOpaquePicturesAtFullOpacityHideWhatIsBelowThem) {
    sprite("green.png", 300, 400);
    sprite("half.png", 300, 400)->setScale(2);
    sprite("green.png", 600, 400);
    sprite("white.png", 600, 400)->setScale(2);
    frame();
    EXPECT_THAT(at(300 - 16, 400), IsColour(0, 255, 0)) << "through the clear half";
    EXPECT_THAT(at(300 + 16, 400), IsColour(255, 255, 255));
    EXPECT_THAT(at(600 - 16, 400), IsColour(255, 255, 255));
    EXPECT_THAT(at(600 + 16, 400), IsColour(255, 255, 255));
}

TEST_P(RenderTest, LabelDrawsItsTextInItsColourInsideItsBox) {
    // A font name of its own: a font found once is not looked for again.
    const std::string font = std::string("no-such-font-") + (GetParam() == Kind::Gles ? "gles" : "cpu");
    LabelTTF* l = LabelTTF::create("Hi 7", font, 64);
    l->setPosition(512, 384);
    l->setColor({255, 0, 0});
    scene_->addChild(l);
    frame();
    EXPECT_TRUE(logged(font));
    const Rect box = l->worldBoundingBox();
    int inked = 0;
    for (int y = 0; y < 768; y += 2)
        for (int x = 0; x < 1024; x += 2) {
            const Rgb c = at(x, y);
            if (c.r == 0 && c.g == 0 && c.b == 0) continue;
            EXPECT_TRUE(box.containsPoint({static_cast<float>(x), static_cast<float>(y)}))
                << "ink outside the label at " << x << "," << y;
            EXPECT_EQ(c.g, 0);
            ++inked;
        }
    EXPECT_GT(inked, 100);
}

TEST_P(RenderTest, ParticleSystemEmitsAndDraws) {
    ParticleConfig c;
    c.maxParticles = 200;
    c.emissionRate = 200;
    c.life = 2;
    c.speed = 0;
    c.startSize = c.endSize = 8;
    c.startColor = c.endColor = {0, 1, 0, 1};
    c.blend = Blend::Additive;
    c.textureFile = "white.png";
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    p->setPosition(700, 500);
    scene_->addChild(p);
    for (int i = 0; i < 30; ++i) Director::instance().mainLoop(1.0f / 60);
    frame();
    EXPECT_GT(p->particleCount(), 50u);
    EXPECT_THAT(at(700, 500), IsColour(0, 255, 0));
    EXPECT_THAT(at(700, 520), IsColour(0, 0, 0));
}

TEST_P(RenderTest, RenderTextureSavesWhatWasDrawnTopRowFirst) {
    RenderTexture* rt = RenderTexture::create(64, 64);
    scene_->addChild(rt);
    Sprite* s = Sprite::create("white.png");
    s->setColor({255, 0, 0});
    s->setPosition(16, 48);  // the upper-left quarter of the picture
    scene_->addChild(s);
    s->setVisible(true);
    ASSERT_TRUE(rt->beginWithClear(0, 0, 1, 1));
    rt->drawNode(s);
    rt->end();
    s->removeFromParent();
    ASSERT_TRUE(rt->saveToFile("shot.png"));

    RgbaImage saved;
    std::string why;
    ASSERT_TRUE(readPng((dir_ / "shot.png").string(), saved, why)) << why;
    ASSERT_EQ(saved.width, 64);
    auto px = [&](int x, int y) {
        const std::uint8_t* p = &saved.pixels[static_cast<std::size_t>(y * 64 + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_THAT(px(8, 8), IsColour(255, 0, 0));
    EXPECT_THAT(px(40, 8), IsColour(0, 0, 255));
    EXPECT_THAT(px(8, 40), IsColour(0, 0, 255));

    // Shown on screen, the picture stands the same way up.
    rt->setPosition(800, 600);
    frame();
    EXPECT_THAT(at(780, 620), IsColour(255, 0, 0));
    EXPECT_THAT(at(780, 580), IsColour(0, 0, 255));
    EXPECT_FALSE(rt->saveToFile("../escape.png"));
}

// The screenshot file is written a band of rows at a time; a height that is no
// whole number of bands shows a band boundary read from the wrong end.
TEST_P(RenderTest, ScreenshotFileHoldsTheSurfaceTopRowFirst) {
    Director::instance().setFrameSize(300, 101);
    sprite("quad.png", 512, 384)->setScale(30);
    sprite("green.png", 100, 700);
    frame();
    ASSERT_TRUE(renderer_->saveSurface((dir_ / "screen.png").string()));
    RgbaImage saved;
    std::string why;
    ASSERT_TRUE(readPng((dir_ / "screen.png").string(), saved, why)) << why;
    ASSERT_EQ(saved.width, 300);
    ASSERT_EQ(saved.height, 101);
    EXPECT_TRUE(saved.pixels == image_.pixels);
    EXPECT_FALSE(renderer_->saveSurface((dir_ / "no-such-folder" / "screen.png").string()));
}

TEST_P(RenderTest, SameTextureRunsShareADrawCall) {
    for (const char* f : {"white.png", "white.png", "white.png", "green.png", "green.png", "white.png"})
        sprite(f, 50, 700);
    frame();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 3u);
    EXPECT_EQ(renderer_->liveTextureBytes(), 2u * 32 * 32 * 4);
}

// A picture joins an earlier batch of its texture only past pictures it does
// not touch, so whatever overlaps is still drawn in the order given.
TEST_P(RenderTest, APictureJoinsAnEarlierBatchOnlyPastPicturesItDoesNotTouch) {
    sprite("white.png", 400, 100);
    sprite("green.png", 400, 300);
    sprite("white.png", 400, 500);  // apart from the green: one draw with the first white
    frame();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 2u);
    sprite("green.png", 400, 516);  // half over the last white: joins the green drawn after it
    sprite("white.png", 400, 532);  // over that green: a draw of its own after it
    frame();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 3u);
    EXPECT_THAT(at(400, 495), IsColour(255, 255, 255));
    EXPECT_THAT(at(400, 508), IsColour(0, 255, 0));        // the green over the white below it
    EXPECT_THAT(at(400, 524), IsColour(255, 255, 255));  // the last white over the green
}

// Repainting only the tiles that changed leaves the same pixels as repainting
// everything, frame after frame: a picture moving by fractions of a pixel, one
// changing colour, one whose pixels change, one hidden, text changing.
TEST_P(RenderTest, RepaintingOnlyTheChangedTilesShowsWhatAWholeRepaintShows) {
    renderer_->setRepaintChangesOnly(true);
    sprite("quad.png", 512, 384)->setScale(30);
    Sprite* mover = sprite("green.png", 100, 100);
    Sprite* tinted = sprite("white.png", 800, 600);
    Sprite* hidden = sprite("white.png", 300, 600);
    Texture2D* painted = Texture2D::createFromPixels("painted", 8, 8, Texture2D::Format::RGBA8, solid(8, 8, {0, 0, 255}).pixels);
    Sprite* canvas = Sprite::createWithTexture(painted);
    canvas->setPosition(600, 200);
    canvas->setScale(4);
    scene_->addChild(canvas);
    LabelTTF* label = LabelTTF::create("7", "no-such-font", 40);
    label->setPosition(700, 400);
    scene_->addChild(label);
    // A turned, tinted, faded picture under the mover's path: only its part in
    // the tiles the mover changes is drawn again.
    Sprite* turned = sprite("white.png", 220, 160);
    turned->setScale(5);
    turned->setRotation(20);
    turned->setColor({0, 128, 255});
    turned->setOpacity(160);
    turned->setZOrder(-1);
    frame();
    const std::size_t allTiles = renderer_->tilesRepaintedLastFrame();  // the first frame: all of them
    EXPECT_GT(allTiles, 100u);
    for (int i = 1; i <= 6; ++i) {
        mover->setPosition(100 + 37.3f * static_cast<float>(i), 100 + 20.6f * static_cast<float>(i));
        if (i == 2) tinted->setColor({255, 0, 0});
        if (i == 3) hidden->setVisible(false);
        if (i == 4) {
            painted->pixels() = solid(8, 8, {255, 255, 0}).pixels;
            painted->touchPixels();
        }
        if (i == 5) label->setString("8");
        frame();
        const RgbaImage partial = image_;
        EXPECT_LT(renderer_->tilesRepaintedLastFrame(), allTiles / 4) << "frame " << i;
        renderer_->setRepaintChangesOnly(false);
        frame();
        renderer_->setRepaintChangesOnly(true);
        frame();  // the first frame after the switch repaints all
        EXPECT_TRUE(partial.pixels == image_.pixels) << "frame " << i;
    }
    frame();
    EXPECT_EQ(renderer_->tilesRepaintedLastFrame(), 0u);  // a still frame shades nothing
    EXPECT_THAT(at(600, 200), IsColour(255, 255, 0));
}

// A background copied over its pixels leaves nothing of the last frame under
// it, and the screen past it is cleared as ever (the compositor clears only
// what the first, opaque picture does not replace).
TEST_P(RenderTest, AScrollingOpaqueBackgroundLeavesNothingOfTheLastFrame) {
    renderer_->setRepaintChangesOnly(true);
    Sprite* background = sprite("green.png", 300, 400);
    background->setScale(10);  // 320 x 320 points
    Sprite* spark = sprite("white.png", 600, 400);
    frame();
    EXPECT_THAT(at(600, 400), IsColour(255, 255, 255));
    background->setPositionX(420.5f);  // now over where the spark was
    spark->setPositionX(100);
    frame();
    EXPECT_THAT(at(560, 400), IsColour(0, 255, 0));
    EXPECT_THAT(at(590, 400), IsColour(0, 0, 0)) << "past the background, the spark's old place is cleared";
    EXPECT_THAT(at(100, 400), IsColour(255, 255, 255));
    EXPECT_THAT(at(255, 400), IsColour(0, 0, 0)) << "where the background was";
}

#ifdef RENDER_TESTS_CPU
// A window's surface: the compositor draws into the host's rows (wider than the
// picture here, as a window system's may be), and a frame names only the tiles
// it changed, for the host to send on.
TEST_P(RenderTest, TheWindowSurfaceGetsEveryPixelAndOnlyTheRectanglesThatChanged) {
    auto& cpu = static_cast<CpuRenderer&>(renderer_->base());
    constexpr int kPitchWords = 1024 + 8;
    std::vector<std::uint32_t> window(static_cast<std::size_t>(kPitchWords) * 768, 0xdeadbeef);
    cpu.drawInto(window.data(), 1024, 768, kPitchWords * 4);
    sprite("quad.png", 512, 384)->setScale(30);
    Sprite* mover = sprite("green.png", 100, 100);
    frame();
    ASSERT_EQ(cpu.changedLastFrame().size(), 1u);  // the first frame: all of it
    EXPECT_EQ(cpu.changedLastFrame()[0].width * cpu.changedLastFrame()[0].height, 1024 * 768);
    auto windowMatches = [&] {
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                const std::uint32_t w = window[static_cast<std::size_t>(y) * kPitchWords + static_cast<std::size_t>(x)];
                const std::uint8_t* p = &image_.pixels[static_cast<std::size_t>(y * 1024 + x) * 4];
                if ((w & 0xffffff) != (std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2])) return false;
            }
        return true;
    };
    EXPECT_TRUE(windowMatches());
    EXPECT_EQ(window[1024], 0xdeadbeefu) << "past the picture's width the host's row is left alone";

    mover->setPosition(300, 200);
    frame();
    int changed = 0;
    bool coversOld = false, coversNew = false;
    for (const auto& r : cpu.changedLastFrame()) {
        changed += r.width * r.height;
        // Rows from the top: design (100, 100) is pixel (100, 668).
        coversOld |= r.x <= 100 && 100 < r.x + r.width && r.y <= 668 && 668 < r.y + r.height;
        coversNew |= r.x <= 300 && 300 < r.x + r.width && r.y <= 568 && 568 < r.y + r.height;
    }
    EXPECT_TRUE(coversOld && coversNew);
    EXPECT_LE(changed, 2 * 9 * 16 * 16) << "a 32-point picture touches 3 x 3 tiles at most";
    EXPECT_TRUE(windowMatches());
    frame();
    EXPECT_TRUE(cpu.changedLastFrame().empty()) << "a still frame sends nothing";
}

// A benchmark or a test may hold a second renderer beside the one drawing: a
// picture freed meanwhile is forgotten by both, so neither touches it later.
TEST_P(RenderTest, APictureFreedWhileTwoRenderersLiveIsForgottenByTheOneThatDrewIt) {
    const std::size_t before = renderer_->base().liveTextureBytes();
    auto other = std::make_unique<CpuRenderer>();
    Texture2D* gone = Texture2D::createFromPixels("gone", 8, 8, Texture2D::Format::RGBA8, solid(8, 8, {0, 0, 255}).pixels);
    Sprite* canvas = Sprite::createWithTexture(gone);
    canvas->setPosition(600, 200);
    scene_->addChild(canvas);
    frame();
    EXPECT_GT(renderer_->base().liveTextureBytes(), before);
    canvas->removeFromParent();  // the picture's last holder
    frame();
    EXPECT_EQ(renderer_->base().liveTextureBytes(), before);
    other.reset();
}

// A still picture drawn scaled and between pixels is filtered once into a copy
// the next frames draw from: the pixels are the very same, tinted or not.
TEST_P(RenderTest, AStillScaledPictureDrawnFromItsFilteredCopyShowsTheSamePixels) {
    Sprite* big = sprite("quad.png", 300.3f, 400.6f);
    big->setScaleX(7.3f);
    big->setScaleY(5.1f);
    Sprite* tinted = sprite("quad.png", 700.45f, 300.2f);
    tinted->setScale(4.7f);
    tinted->setColor({200, 100, 50});
    tinted->setOpacity(180);
    frame();
    const RgbaImage direct = image_;
    const std::size_t before = renderer_->liveTextureBytes();
    expectWholeRepaintsShow(direct);
    EXPECT_GT(renderer_->liveTextureBytes(), before) << "the copies were made";
    tinted->setVisible(false);
    frame();
    frame();
    // The big one's copy (about 146 x 102 pixels) stays; the hidden one's (94 x 94) goes.
    EXPECT_GT(renderer_->liveTextureBytes(), before + 140u * 100 * 4);
    EXPECT_LT(renderer_->liveTextureBytes(), before + 150u * 105 * 4) << "a copy no frame draws goes";
}
// A picture held still at a turn (the reward cards) is turned once into a copy,
// which later frames lay over: the same pixels as drawing it turned each frame.
TEST_P(RenderTest, AStillTurnedPictureDrawnFromItsTurnedCopyShowsTheSamePixels) {
    sprite("green.png", 500, 400)->setScale(8);
    Sprite* card = sprite("quad.png", 500.4f, 400.7f);
    card->setScale(5);
    card->setRotation(-25);
    frame();
    const RgbaImage direct = image_;
    const std::size_t before = renderer_->liveTextureBytes();
    expectWholeRepaintsShow(direct);
    // 100 x 100 points turned by 25 degrees reach about 133 x 133 pixels.
    EXPECT_GT(renderer_->liveTextureBytes(), before + 130u * 130 * 4) << "the turned copy was made";
}
#endif

TEST_P(RenderTest, PicturesWhollyOffTheSurfaceCostNoDrawButOnesOverTheEdgeShow) {
    sprite("white.png", 50, 700);
    for (float x : {5000.f, -400.f, 64564.f}) sprite("green.png", x, 700);  // off screen: no batch of their own
    sprite("white.png", 200, 700);
    frame();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1u);
    sprite("green.png", 1030, 300);  // half over the right edge
    frame();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 2u);
    EXPECT_THAT(at(1020, 300), IsColour(0, 255, 0));
}

TEST_P(RenderTest, UnusedTexturesAreFreedFromTheCache) {
    Sprite* s = sprite("green.png", 50, 50);
    frame();
    EXPECT_EQ(renderer_->liveTextureBytes(), 32u * 32 * 4);
    s->removeFromParent();
    frame();
    TextureCache::instance().removeUnusedTextures();
    EXPECT_EQ(renderer_->liveTextureBytes(), 0u);
}

TEST_P(RenderTest, ExactFitStretchesTheDesignAreaOverTheSurface) {
    Director::instance().setFrameSize(512, 192);  // half as wide, a quarter as high
    sprite("quad.png", 512, 384)->setScale(4);
    frame();
    ASSERT_EQ(image_.width, 512);
    ASSERT_EQ(image_.height, 192);
    EXPECT_THAT(at(500, 396), IsColour(255, 0, 0));
    EXPECT_THAT(at(524, 372), IsColour(255, 255, 0));
}

TEST_P(RenderTest, BrokenAndMissingPicturesShowAPlaceholder) {
    // A missing name of its own: a name found missing once is not looked for again.
    const std::string missing = std::string("missing-") + (GetParam() == Kind::Gles ? "gles" : "cpu") + ".png";
    sprite("broken.png", 100, 600);
    sprite(missing, 300, 600);
    frame();
    EXPECT_TRUE(logged("broken.png"));
    EXPECT_TRUE(logged(missing));
    for (int x : {100, 300}) {
        bool magenta = false;
        for (int dx = -30; dx <= 30; dx += 4)
            if (at(x + dx, 600).r == 255 && at(x + dx, 600).g == 0 && at(x + dx, 600).b == 255) magenta = true;
        EXPECT_TRUE(magenta) << "no placeholder at x=" << x;
    }
}

TEST_P(RenderTest, SurfaceRecreationRedrawsEverything) {
    sprite("quad.png", 100, 100)->setScale(2);
    frame();
    renderer_->recreateContext();
    frame();
    EXPECT_THAT(at(90, 110), IsColour(255, 0, 0));
}

} // namespace

// A picture decoded ahead goes up after frames that do not show it: its
// storage after one, its pixels after the next, so the frame that first
// shows it has nothing left to upload.
TEST_P(RenderTest, APictureDecodedAheadGoesUpBetweenFramesAndShowsWhole) {
    sprite("white.png", 50, 700);
    frame();
    const std::size_t before = renderer_->liveTextureBytes();
    TextureCache::instance().prefetch({"green.png"});
    TextureCache::instance().decoder().waitUntilIdle();
    frame();
    frame();
    EXPECT_EQ(renderer_->liveTextureBytes(), before + 32u * 32 * 4) << "on the GPU before anything draws it";
    EXPECT_FALSE(TextureCache::instance().isPrefetched("green.png")) << "its pixels left the cache";
    sprite("green.png", 300, 300);
    frame();
    EXPECT_THAT(at(300, 300), IsColour(0, 255, 0));
}

// Drawn in the frame right after its storage was made, its pixels go in first.
TEST_P(RenderTest, APictureDrawnBeforeItsAheadUploadEndsShowsWhole) {
    frame();
    TextureCache::instance().prefetch({"green.png"});
    TextureCache::instance().decoder().waitUntilIdle();
    frame();
    sprite("green.png", 300, 300);
    frame();
    EXPECT_THAT(at(300, 300), IsColour(0, 255, 0));
}

// Where the system refuses the decoding thread (a process limit), the pictures
// a screen named ahead are decoded as they are first drawn: every one shows.
TEST_P(RenderTest, PicturesNamedAheadWithNoThreadToDecodeThemStillShow) {
    ImageDecoder& decoder = TextureCache::instance().decoder();
    decoder.setThreadStart([](std::function<void(std::stop_token)>) -> std::jthread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    frame();
    TextureCache::instance().prefetch({"green.png", "quad.png", "white.png"});
    sprite("green.png", 300, 300);
    sprite("quad.png", 600, 300)->setScale(2);
    sprite("white.png", 800, 600);
    frame();
    decoder.setThreadStart([](std::function<void(std::stop_token)> body) { return std::jthread(std::move(body)); });
    EXPECT_THAT(at(300, 300), IsColour(0, 255, 0));
    EXPECT_THAT(at(590, 310), IsColour(255, 0, 0));
    EXPECT_THAT(at(800, 600), IsColour(255, 255, 255));
    EXPECT_TRUE(logged("no thread to decode pictures ahead"));
}

#ifdef RENDER_TESTS_CPU
constexpr Kind kRenderers[] = {Kind::Cpu};
#else
constexpr Kind kRenderers[] = {Kind::Gles};
#endif
INSTANTIATE_TEST_SUITE_P(Renderers, RenderTest, ::testing::ValuesIn(kRenderers),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Gles ? std::string("Gles") : std::string("Cpu");
                         });
