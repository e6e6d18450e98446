#include "engine/render/ImageDecoder.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

using stagekit::RgbaImage;
using stagekit::ImageDecoder;

namespace {

// A folder of pictures, each with its own pattern, large enough that the
// worker is still busy while a test asks for them.
class ImageDecoderTest : public ::testing::Test {
protected:
    static constexpr int kPictures = 8;
    static constexpr int kSide = 384;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("stagekit-decoder-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        for (int i = 0; i < kPictures; ++i) writePicture(picture(i), i);
        std::ofstream(dir / "broken.png") << "not a picture";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string picture(int i) const { return (dir / ("p" + std::to_string(i) + ".png")).string(); }
    static std::string key(int i) { return "p" + std::to_string(i); }

    static void writePicture(const std::string& path, int seed) {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(kSide) * kSide * 4);
        for (std::size_t p = 0; p < px.size(); ++p)
            px[p] = static_cast<std::uint8_t>((p * 2654435761u + static_cast<unsigned>(seed) * 97u) >> 13);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kSide;
        image.height = kSide;
        image.format = PNG_FORMAT_RGBA;
        ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, px.data(), 0, nullptr), 0);
    }

    // The picture decoded straight from its file, to compare with.
    RgbaImage direct(int i) const { return stagekit::decodePngFile(picture(i)).value(); }

    static void expectSame(const std::optional<RgbaImage>& got, const RgbaImage& want) {
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->width, want.width);
        EXPECT_EQ(got->height, want.height);
        EXPECT_TRUE(got->pixels == want.pixels);
    }

    std::filesystem::path dir;
};

TEST_F(ImageDecoderTest, APrefetchedPictureIsTakenOnceWithoutASecondDecode) {
    ImageDecoder decoder;
    decoder.request(key(0), picture(0));
    decoder.request(key(0), picture(0));  // asked again while held: still one decode
    decoder.waitUntilIdle();
    EXPECT_EQ(decoder.decodedKeys(), std::vector<std::string>{key(0)});
    expectSame(decoder.take(key(0)), direct(0));
    EXPECT_EQ(decoder.decodeCount(), 1u);
    // The pixels have left: a second ask finds nothing, and decodes nothing.
    EXPECT_FALSE(decoder.holds(key(0)));
    EXPECT_FALSE(decoder.take(key(0)).has_value());
    EXPECT_EQ(decoder.decodeCount(), 1u);
}

TEST_F(ImageDecoderTest, AskingBeforeTheDecodeFinishesGivesTheSamePictureDecodedOnce) {
    ImageDecoder decoder;
    for (int i = 0; i < kPictures; ++i) decoder.request(key(i), picture(i));
    // The last ones are still queued (decoded here), the first under way or done (waited for).
    for (int i = kPictures - 1; i >= 0; --i) expectSame(decoder.take(key(i)), direct(i));
    decoder.waitUntilIdle();
    EXPECT_EQ(decoder.decodeCount(), static_cast<std::size_t>(kPictures));
    EXPECT_TRUE(decoder.decodedKeys().empty());
}

TEST_F(ImageDecoderTest, AnUnreadableFileGivesNothingAndAnUnknownKeyDecodesNothing) {
    ImageDecoder decoder;
    decoder.request("broken", (dir / "broken.png").string());
    decoder.request("missing", (dir / "missing.png").string());
    decoder.waitUntilIdle();
    EXPECT_FALSE(decoder.take("broken").has_value());
    EXPECT_FALSE(decoder.take("missing").has_value());
    EXPECT_FALSE(decoder.take("never asked").has_value());
    EXPECT_EQ(decoder.decodeCount(), 2u);
}

TEST_F(ImageDecoderTest, DroppedPicturesAreFreedEvenWhileUnderWay) {
    ImageDecoder decoder;
    for (int i = 0; i < kPictures; ++i) decoder.request(key(i), picture(i));
    decoder.drop(key(0));  // likely under way
    decoder.drop(key(kPictures - 1));  // still queued: never decoded
    decoder.waitUntilIdle();
    EXPECT_FALSE(decoder.take(key(0)).has_value());
    EXPECT_FALSE(decoder.holds(key(kPictures - 1)));
    EXPECT_LE(decoder.decodeCount(), static_cast<std::size_t>(kPictures - 1));
    // Asked for again after the drop, a picture is decoded anew.
    decoder.request(key(0), picture(0));
    expectSame(decoder.take(key(0)), direct(0));
    decoder.dropAll();
    decoder.waitUntilIdle();
    EXPECT_TRUE(decoder.decodedKeys().empty());
}

TEST_F(ImageDecoderTest, TheWorkerStopsWhenIdleAndStartsAgainForTheNextScreen) {
    ImageDecoder decoder;
    decoder.request(key(0), picture(0));
    decoder.waitUntilIdle();
    decoder.request(key(1), picture(1));
    decoder.waitUntilIdle();
    EXPECT_EQ(decoder.decodedKeys().size(), 2u);
    expectSame(decoder.take(key(1)), direct(1));
}

TEST_F(ImageDecoderTest, GoingAwayMidPrefetchJoinsTheWorkerCleanly) {
    for (int round = 0; round < 4; ++round) {
        ImageDecoder decoder;
        for (int i = 0; i < kPictures; ++i) decoder.request(key(i), picture(i));
        if (round % 2 == 1) expectSame(decoder.take(key(round)), direct(round));
        // Destroyed with most of the queue undone: the sanitizers see no thread outliving it.
    }
}

} // namespace

// A process limit refuses the worker: the pictures stay queued and are decoded
// when asked for, the refusal is said once, and a later request that gets a
// thread decodes on it again.
TEST_F(ImageDecoderTest, WithTheThreadRefusedEveryPictureIsDecodedWhenAskedFor) {
    std::vector<std::string> lines;
    stagekit::setLogObserver([&](const std::string&, const std::string& line) { lines.push_back(line); });
    ImageDecoder decoder;
    bool refuse = true;
    decoder.setThreadStart([&](std::function<void(std::stop_token)> body) {
        if (refuse) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::jthread(std::move(body));
    });
    for (int i = 0; i < 3; ++i) decoder.request(key(i), picture(i));
    decoder.waitUntilIdle();  // returns: no worker to wait for
    EXPECT_TRUE(decoder.decodedKeys().empty());
    for (int i = 0; i < 3; ++i) expectSame(decoder.take(key(i)), direct(i));
    EXPECT_EQ(decoder.decodeCount(), 3u);
    EXPECT_EQ(lines.size(), 1u) << "said once, not at every picture";

    refuse = false;
    decoder.request(key(3), picture(3));
    decoder.waitUntilIdle();
    EXPECT_EQ(decoder.decodedKeys(), std::vector<std::string>{key(3)});
    stagekit::setLogObserver(nullptr);
}
