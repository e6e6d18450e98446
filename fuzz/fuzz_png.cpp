// The bytes are a picture file (kept in memory-backed /dev/shm: the disk is not
// what is tested). The path a picture takes must never crash: its
// header read for the size, the texture cache's choice between the file and
// the placeholder, and the decoding through libpng the renderer does before
// it uploads (a failure there draws the placeholder too).

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageInfo.h"
#include "engine/render/TextureCache.h"
#include "engine/render/PngFile.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The folder goes when the fuzzer ends.
    static const struct Folder {
        std::string path = "/dev/shm/tallydoo-fuzz-png-" + std::to_string(::getpid());
        Folder() {
            std::filesystem::create_directories(path);
            stagekit::FileUtils::instance().setAssetRoot(path);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    const std::string& dir = folder.path;
    const std::string path = dir + "/picture.png";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                    static_cast<std::streamsize>(size));

    const std::optional<stagekit::Size> header = stagekit::readPngSize(path);
    stagekit::TextureCache& cache = stagekit::TextureCache::instance();
    stagekit::Texture2D* texture = cache.addImage("picture.png");
    if (!texture || texture->isPlaceholder() != !header) std::abort();
    if (texture->isPlaceholder() &&
        texture->getContentSize().width != stagekit::TextureCache::kPlaceholderSide)
        std::abort();

    stagekit::RgbaImage image;
    std::string error;
    if (stagekit::readPng(path, image, error)) {
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    cache.removeAllTextures();
    stagekit::AutoreleasePool::instance().drain();
    return 0;
}
