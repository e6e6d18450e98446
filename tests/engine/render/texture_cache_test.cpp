#include "EngineFixture.h"

#include "engine/director/Transition.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

#include <png.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace stagekit;

namespace {

// Stands for a renderer on a real surface.
struct SurfaceRenderer : NullRenderer {
    bool isDrawing() const override { return true; }
};

class TextureCacheTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("stagekit-cache-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        for (const char* name : {"page1.png", "page2.png", "page3.png"}) writePicture(name);
        FileUtils::instance().setAssetRoot(dir.string());
        FileUtils::instance().forgetMissing();
        cache().removeAllTextures();
        director().setRenderer(&surface);
    }
    void TearDown() override {
        director().setRenderer(nullptr);
        cache().removeAllTextures();
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    static TextureCache& cache() { return TextureCache::instance(); }

    void writePicture(const std::string& name) {
        constexpr int kW = 200, kH = 120;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4);
        for (std::size_t p = 0; p < px.size(); ++p) px[p] = static_cast<std::uint8_t>(p * 7 + name.size());
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kW;
        image.height = kH;
        image.format = PNG_FORMAT_RGBA;
        ASSERT_NE(png_image_write_to_file(&image, (dir / name).c_str(), 0, px.data(), 0, nullptr), 0);
    }

    SurfaceRenderer surface;
    std::filesystem::path dir;
};

TEST_F(TextureCacheTest, APrefetchedPictureReachesItsFirstUploadDecodedOnce) {
    const std::size_t before = cache().decoder().decodeCount();
    cache().prefetch({"page1.png", "page2.png"});
    EXPECT_EQ(cache().size(), 2u);
    // The sprite a screen then makes shares the prefetched picture.
    Sprite* sprite = Sprite::create("page2.png");
    Texture2D* page = cache().addImage("page2.png");
    EXPECT_EQ(sprite->getTexture(), page);
    EXPECT_EQ(page->getContentSize(), Size(200, 120));

    const auto pixels = cache().takeDecoded(*page);
    ASSERT_TRUE(pixels.has_value());
    EXPECT_EQ(pixels->width, 200);
    EXPECT_EQ(pixels->height, 120);
    EXPECT_TRUE(pixels->pixels == decodePngFile((dir / "page2.png").string())->pixels);
    // The renderer holds it now; after a lost context it decodes the file itself.
    EXPECT_FALSE(cache().takeDecoded(*page).has_value());
    cache().decoder().waitUntilIdle();
    EXPECT_EQ(cache().decoder().decodeCount() - before, 2u);
}

TEST_F(TextureCacheTest, OnlyFilesNotYetOnTheGpuAreDecodedAhead) {
    cache().addImage("page1.png")->rendererId = 7;  // drawn before
    cache().prefetch({"page1.png", "page3.png", "missing.png"});
    EXPECT_FALSE(cache().isPrefetched("page1.png"));
    EXPECT_TRUE(cache().isPrefetched("page3.png"));
    EXPECT_FALSE(cache().isPrefetched("missing.png"));  // a placeholder has no file
    EXPECT_TRUE(cache().addImage("missing.png")->isPlaceholder());
}

// An emitter's picture is first drawn with its first particle.
TEST_F(TextureCacheTest, AnEmittersPictureIsDecodedAheadOfItsFirstParticle) {
    ParticleConfig config;
    config.textureFile = "page2.png";
    ParticleSystem::createWithConfig(config);
    EXPECT_TRUE(cache().isPrefetched("page2.png"));
}

TEST_F(TextureCacheTest, NothingIsDecodedAheadWhereNothingIsDrawn) {
    director().setRenderer(nullptr);
    cache().prefetch({"page1.png"});
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_FALSE(cache().isPrefetched("page1.png"));
}

TEST_F(TextureCacheTest, PixelsNoScreenShowsAreFreed) {
    auto* kept = Sprite::create("page1.png");
    kept->retain();
    cache().prefetch({"page1.png", "page2.png", "page3.png"});
    cache().decoder().waitUntilIdle();
    frames(1);  // the autorelease pool lets go of the new pictures
    // page2 and page3 leave the cache with their pixels; page1 is still used.
    cache().removeUnusedTextures();
    EXPECT_TRUE(cache().isPrefetched("page1.png"));
    EXPECT_FALSE(cache().isPrefetched("page2.png"));
    EXPECT_FALSE(cache().isPrefetched("page3.png"));
    // A picture uploaded from its file meanwhile, or one no node uses, drops its
    // pixels at the next screen's prefetch.
    cache().addImage("page1.png")->rendererId = 3;
    cache().prefetch({});
    EXPECT_FALSE(cache().isPrefetched("page1.png"));
    kept->release();
    // Clearing the cache mid-decode leaves nothing behind.
    cache().prefetch({"page2.png", "page3.png"});
    cache().removeAllTextures();
    cache().decoder().waitUntilIdle();
    EXPECT_TRUE(cache().decoder().decodedKeys().empty());
}

TEST_F(TextureCacheTest, AScreenThatShowsOnceTakesItsPicturesWithIt) {
    auto sceneShowing = [](std::initializer_list<const char*> pictures) {
        auto* scene = Scene::create();
        for (const char* p : pictures) scene->addChild(Sprite::create(p));
        return scene;
    };
    director().runWithScene(sceneShowing({"page1.png", "page2.png"}));
    frames(1);
    cache().addImage("page3.png");  // cached from an earlier screen
    cache().dropWhenSceneChanges({"page1.png", "page2.png"});
    director().replaceScene(TransitionFade::create(0.2f, sceneShowing({"page2.png"})));
    frames(2);
    EXPECT_TRUE(cache().has("page1.png")) << "the fade still shows the screen that leaves";
    frames(30);
    EXPECT_FALSE(cache().has("page1.png"));
    EXPECT_TRUE(cache().has("page2.png")) << "the new screen shows it too";
    EXPECT_TRUE(cache().has("page3.png"));
    // The request was for that change: page2 stays when its screen leaves in turn.
    director().replaceScene(Scene::create());
    frames(1);
    EXPECT_TRUE(cache().has("page2.png"));
}

} // namespace
