/*
 * Checks how sprites, layers, labels and menu items measure, place and draw themselves, using
 * small files written to a temporary folder. The fixture makes that folder the asset root and
 * empties the shared texture cache before and after a test, so a picture cached by one test can't
 * answer for a file of the same name in the next. Tests about drawing lend the director a
 * recording renderer, clear what it has gathered so far, run one frame and compare the calls in
 * order. The outline test needs no frame: it hands its recorder straight to the label's draw.
 */
#include "EngineFixture.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/ImageInfo.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace stagekit;

namespace {
// Writes the first bytes of a PNG of the given size: enough for the header reader.
void writePngHeader(const std::string& path, std::uint32_t w, std::uint32_t h) {
    // Eight signature bytes, the chunk's length of 13 and its type fill the first 16 bytes. The
    // rest start as zero, and only the width and height are filled in below, so this is no
    // decodable picture.
    unsigned char b[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int i = 0; i < 4; ++i) {
        // PNG stores sizes with the highest byte first, so a width of 120 becomes 0, 0, 0, 120 in
        // bytes 16 to 19, and the height follows in bytes 20 to 23.
        b[16 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
        b[20 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
    }
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read at once.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(b), sizeof b);
}

// Records what nodes ask to draw, in order.
struct RecordingRenderer : NullRenderer {
    std::vector<std::string> pictures;
    std::vector<int> alphas;
    // Adds one entry per call, not per quad, and takes the alpha from the first quad's bottom-left
    // corner, so it needs at least one quad. The two lists stay in step, index for index.
    void drawQuads(Texture2D* t, const Quad* q, std::size_t n, Blend b) override {
        NullRenderer::drawQuads(t, q, n, b);
        pictures.push_back(t ? t->name() : "");
        alphas.push_back(q[0].bl.color.a);
    }
};
} // namespace

class NodesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test runs going on at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("stagekit-nodes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        writePngHeader((dir / "box.png").string(), 120, 80);
        FileUtils::instance().setAssetRoot(dir.string());
        FileUtils::instance().forgetMissing();
        TextureCache::instance().removeAllTextures();
    }
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    std::filesystem::path dir;
};

TEST_F(NodesTest, PictureSizesComeFromTheFileHeader) {
    EXPECT_EQ(readPngSize((dir / "box.png").string()), Size(120, 80));
    Sprite* s = Sprite::create("box.png");
    EXPECT_EQ(s->getContentSize(), Size(120, 80));
    s->setPosition(100, 100);
    s->setScale(0.5f);
    // The box is 120 x 80 halved to 60 x 40 around the centre (100, 100), so its lower-left corner
    // is (100 - 30, 100 - 20).
    EXPECT_EQ(s->boundingBox(), Rect(70, 80, 60, 40));
}

TEST_F(NodesTest, AMissingPictureIsAPlaceholderLoggedOnce) {
    Sprite* a = Sprite::create("nope.png");
    Sprite* b = Sprite::create("nope.png");
    EXPECT_TRUE(a->getTexture()->isPlaceholder());
    EXPECT_EQ(b->getContentSize(), Size(64, 64));
    int lines = 0;
    // Each match adds 1, so two sprites asking for the same missing file must leave a single line.
    for (auto& l : logLines) lines += l.find("nope.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(NodesTest, RotationIsClockwiseAndBoundingBoxesAreInTheParentSpace) {
    Sprite* s = Sprite::create("box.png");
    s->setPosition(500, 400);
    s->setRotation(90);
    // The top-right corner of an upright picture goes to the bottom-right when turned clockwise.
    Vec2 topRight = s->convertToWorldSpace({120, 80});
    // From the centre the corner lies at (60, 40). A clockwise quarter turn makes that (40, -60),
    // which added to (500, 400) gives (540, 340).
    EXPECT_NEAR(topRight.x, 540, 1e-3);
    EXPECT_NEAR(topRight.y, 340, 1e-3);
    Rect b = s->boundingBox();
    EXPECT_NEAR(b.size.width, 80, 1e-3);
    EXPECT_NEAR(b.size.height, 120, 1e-3);
}

TEST_F(NodesTest, ASqueezedLayerStillHitTestsInDesignPoints) {
    Layer* layer = runLayer();
    layer->setScaleX(0.8f);  // about its centre, as a screen's entry squeeze does
    Sprite* s = Sprite::create("box.png");
    s->setPosition(512, 384);
    layer->addChild(s);
    EXPECT_NEAR(s->worldBoundingBox().size.width, 96, 1e-3);
    // A point 40 to the right of the layer's centre is 40 / 0.8 = 50 away in the layer's own
    // space, inside the sprite's half width of 60.
    Vec2 local = layer->convertToNodeSpace({512 + 40, 384});
    EXPECT_NEAR(local.x, 512 + 50, 1e-3);
    EXPECT_TRUE(s->boundingBox().containsPoint(local));
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0));  // layers place by their lower-left corner
}

TEST_F(NodesTest, ChildrenDrawByZThenByArrivalAndOpacityIsNotInherited) {
    RecordingRenderer r;
    director().setRenderer(&r);
    Layer* layer = runLayer();
    auto* parent = Sprite::create("box.png");
    parent->setOpacity(100);
    layer->addChild(parent);
    auto add = [&](const char* name, int z) {
        // The file has to exist before the sprite is created, or the sprite would get a
        // placeholder.
        writePngHeader((dir / name).string(), 4, 4);
        parent->addChild(Sprite::create(name), z);
    };
    add("c.png", 1);
    add("a.png", -1);
    add("d.png", 1);
    add("b.png", 0);
    r.pictures.clear();
    r.alphas.clear();
    frames(1);
    // The renderer lives on this test's stack, so the director must let go of it before the test
    // returns.
    director().setRenderer(nullptr);
    // A child with negative z comes before its parent's own picture, the others after it. "c.png"
    // and "d.png" share z 1 and keep the order they were added in.
    EXPECT_EQ(r.pictures, (std::vector<std::string>{"a.png", "box.png", "b.png", "c.png", "d.png"}));
    EXPECT_EQ(r.alphas, (std::vector<int>{255, 100, 255, 255, 255}));
}

TEST_F(NodesTest, InvisibleNodesAndTheirChildrenAreNotDrawn) {
    RecordingRenderer r;
    director().setRenderer(&r);
    Layer* layer = runLayer();
    auto* parent = Sprite::create("box.png");
    parent->addChild(Sprite::create("box.png"));
    layer->addChild(parent);
    parent->setVisible(false);
    r.pictures.clear();
    frames(1);
    director().setRenderer(nullptr);
    EXPECT_TRUE(r.pictures.empty());
    // Only the parent was hidden, so the child's answer has to come from its ancestors.
    EXPECT_FALSE(parent->getChildren()[0]->isEffectivelyVisible());
}

TEST_F(NodesTest, TrueTypeLabelsAreMeasured) {
    LabelTTF* one = LabelTTF::create("1", "Verdana", 30);
    LabelTTF* many = LabelTTF::create("12345", "Verdana", 30);
    EXPECT_GT(one->getContentSize().width, 5);
    // Text measures depend on the font, so these are loose bounds rather than exact sizes.
    EXPECT_GT(many->getContentSize().width, 4 * one->getContentSize().width);
    EXPECT_GT(many->getContentSize().height, 25);
    LabelTTF* two = LabelTTF::create("a\nb", "Verdana", 30);
    EXPECT_GT(two->getContentSize().height, 1.8f * many->getContentSize().height);
    LabelTTF* boxed = LabelTTF::create("x", "Verdana", 30, {200, 50}, TextHAlign::Center);
    EXPECT_EQ(boxed->getContentSize(), Size(200, 50));
}

// A label with an outline draws its text in the ring's colour all round, the
// outline's width away, and then itself on top, where it always stood.
TEST_F(NodesTest, AnOutlinedLabelDrawsItsRingUnderTheText) {
    struct TextRecorder : NullRenderer {
        struct Call { Color4B color; float dx, dy; };
        std::vector<Call> calls;
        void drawText(Font&, const TextLayout&, const AffineTransform& w, Color4B c) override {
            // Subtracting the position passed to draw leaves each call's offset from where the
            // plain text stands.
            calls.push_back({c, w.tx - 100, w.ty - 50});
        }
    } rec;
    LabelTTF* label = LabelTTF::create("7", "Verdana", 150);
    const AffineTransform at{1, 0, 0, 1, 100, 50};
    label->draw(rec, at);
    ASSERT_EQ(rec.calls.size(), 1u);
    label->setOutline({61, 43, 86}, 9);
    rec.calls.clear();
    label->draw(rec, at);
    // This must stop the test on failure, because back() and size() - 1 below need a list that
    // isn't empty.
    ASSERT_GT(rec.calls.size(), 8u);
    const auto& top = rec.calls.back();
    EXPECT_EQ(top.color.r, 255);
    EXPECT_EQ(top.dx, 0);
    EXPECT_EQ(top.dy, 0);
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Stops one short of the end, as the last call is the text itself and not part of the ring.
    for (std::size_t i = 0; i + 1 < rec.calls.size(); ++i) {
        const auto& c = rec.calls[i];
        EXPECT_EQ(c.color.r, 61);
        EXPECT_EQ(c.color.b, 86);
        EXPECT_NEAR(std::hypot(c.dx, c.dy), 9, 0.01);
        minX = std::min(minX, c.dx), maxX = std::max(maxX, c.dx), minY = std::min(minY, c.dy), maxY = std::max(maxY, c.dy);
    }
    EXPECT_NEAR(minX, -9, 0.01);  // all the way round
    EXPECT_NEAR(maxX, 9, 0.01);
    EXPECT_NEAR(minY, -9, 0.01);
    EXPECT_NEAR(maxY, 9, 0.01);
    label->setOutline({}, 0);
    rec.calls.clear();
    label->draw(rec, at);
    EXPECT_EQ(rec.calls.size(), 1u);
}

TEST_F(NodesTest, BitmapFontsParseAndBadFilesAreLogged) {
    const std::string fnt =
        "info face=\"x\" size=32\ncommon lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1\n"
        "page id=0 file=\"page.png\"\nchars count=2\n"
        "char id=49 x=0 y=0 width=20 height=30 xoffset=1 yoffset=5 xadvance=22 page=0\n"
        "char id=50 x=20 y=0 width=20 height=30 xoffset=1 yoffset=5 xadvance=24 page=0\n";
    std::ofstream(dir / "digits.fnt") << fnt;
    std::ofstream(dir / "broken.fnt") << "this is not a font";
    LabelBMFont* label = LabelBMFont::create("12", "digits.fnt");
    // The width adds up the advances, 22 + 24 = 46, not the glyph widths of 20 each. The height is
    // the font's lineHeight.
    EXPECT_EQ(label->getContentSize(), Size(46, 40));
    LabelBMFont::create("12", "broken.fnt");
    EXPECT_TRUE(logged("broken.fnt"));
    const auto parsed = BitmapFont::parse(fnt, "digits.fnt");
    EXPECT_EQ(parsed.pages, std::vector<std::string>{"page.png"});
    EXPECT_EQ(parsed.glyphs.at('2').xadvance, 24);
}

TEST_F(NodesTest, MenuItemImagesSwapPicturesWhenSelectedOrDisabled) {
    writePngHeader((dir / "on.png").string(), 120, 80);
    writePngHeader((dir / "off.png").string(), 120, 80);
    auto* item = MenuItemImage::create("box.png", "on.png", "off.png", nullptr);
    EXPECT_EQ(item->pictureName(), "box.png");
    item->selected();
    EXPECT_EQ(item->pictureName(), "on.png");
    // Unselected first, so that the next picture is owed to the disabled state alone.
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(item->pictureName(), "off.png");
    item->setEnabled(true);
    item->setNormalImage("on.png");
    EXPECT_EQ(item->pictureName(), "on.png");
    EXPECT_EQ(item->getContentSize(), Size(120, 80));
}
