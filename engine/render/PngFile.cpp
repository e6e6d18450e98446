/*
 * Turns PNG files into RGBA8 pixels in memory and back with libpng. Reading also settles which
 * part of a picture is opaque: the whole of it if no alpha is below 255, else the box found by a
 * search over blocks of texels. Whole pictures go through libpng's png_image calls; a picture
 * handed over row by row goes through its lower-level write struct, which reports errors by a long
 * jump.
 */
#include "engine/render/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace stagekit {
namespace {

bool everyAlphaIsFull(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

} // namespace

// `out` is filled only once the decode has succeeded, so a failed read leaves it as it was.
bool readPng(const std::string& path, RgbaImage& out, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    // Kept before the next line overwrites it with the wanted format: it alone tells whether the
    // file had alpha, and a file without alpha needs no scan of its pixels.
    const png_uint_32 sourceFormat = image.format;
    image.format = PNG_FORMAT_RGBA;
    // A broken header can claim any size; refuse what no picture of ours could be.
    if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
        error = "picture size out of range";
        png_image_free(&image);
        return false;
    }
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.opaque = !(sourceFormat & PNG_FORMAT_FLAG_ALPHA) || everyAlphaIsFull(pixels);
    // The alpha scan above must come before this move, and the box search below after it, since
    // that reads the pixels, width and height from `out`.
    out.pixels = std::move(pixels);
    out.opaqueInside = out.opaque ? TexelBox{0, 0, out.width, out.height} : largestOpaqueBox(out);
    return true;
}

// Works in whole blocks, so the box's sides are multiples of 4 and the texels left over at the
// right and bottom never count: at a width of 70 there are 17 blocks, and columns 68 and 69 stay
// out. The result can therefore be a little smaller than the true opaque area, but never holds a
// texel that is not opaque.
TexelBox largestOpaqueBox(const RgbaImage& image) {
    constexpr int kSmallest = 64, kBlock = 4;
    const int w = image.width, h = image.height;
    if (w < kSmallest || h < kSmallest || image.pixels.size() < static_cast<std::size_t>(w) * h * 4) return {};
    const auto alpha = [&](int x, int y) { return image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 + 3]; };
    // A dimming backdrop has no opaque middle: nothing to search.
    if (alpha(w / 2, h / 2) != 255) return {};
    // Blocks of 4 x 4 texels, opaque where all sixteen are; row by row of
    // blocks, each column's run of opaque blocks ending at the row, and the
    // largest box standing on the row found from those heights with a stack.
    const int bw = w / kBlock, bh = h / kBlock;
    std::vector<int> height(static_cast<std::size_t>(bw) + 1, 0), stack;
    std::vector<char> opaque(static_cast<std::size_t>(bw));
    stack.reserve(static_cast<std::size_t>(bw) + 1);
    TexelBox best;
    long bestArea = 0;
    for (int by = 0; by < bh; ++by) {
        std::fill(opaque.begin(), opaque.end(), 1);
        for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
            for (int x = 0; x < bw * kBlock; ++x)
                if (alpha(x, y) != 255) opaque[static_cast<std::size_t>(x / kBlock)] = 0;
        // The heights carry over from one row of blocks to the next; a single block that is not
        // opaque sets its column back to 0.
        for (int x = 0; x < bw; ++x)
            height[static_cast<std::size_t>(x)] = opaque[static_cast<std::size_t>(x)] ? height[static_cast<std::size_t>(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= bw; ++x) {
            const int hx = height[static_cast<std::size_t>(x)];  // the last is 0: empties the stack
            // The stack holds columns of rising height. A column is popped once a height no
            // greater than its own arrives, as its box can reach no further right. With heights
            // starting 2, 3, 1, column 2 pops the 3 (area 3 x 1) and then the 2, which spans
            // columns 0 and 1 (area 2 x 2 = 4). Equal heights pop too; the later column then takes
            // over the full width.
            while (!stack.empty() && height[static_cast<std::size_t>(stack.back())] >= hx) {
                const int top = height[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(top) * (x - left);
                if (area > bestArea) {
                    bestArea = area;
                    // From blocks back to texels: the box ends with row `by` and is `top` blocks
                    // tall, so by = 9 and top = 8 give y from 8 to 40.
                    best = {left * kBlock, (by + 1 - top) * kBlock, x * kBlock, (by + 1) * kBlock};
                }
            }
            stack.push_back(x);
        }
    }
    // Too thin a box hides next to nothing.
    if (best.x1 - best.x0 < kSmallest / 2 || best.y1 - best.y0 < kSmallest / 2) return {};
    return best;
}

// `img.pixels` must hold width * height * 4 bytes; the row stride of 0 tells libpng that the rows
// are packed without gaps.
bool writePng(const std::string& path, const RgbaImage& img) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(img.width);
    image.height = static_cast<png_uint_32>(img.height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, img.pixels.data(), 0, nullptr) != 0;
}

} // namespace stagekit

namespace stagekit {
namespace {
// libpng reports a failure by jumping back here; only C objects live between.
bool writeRows(std::FILE* file, int width, int height, const std::function<void(int, std::uint8_t*)>& row,
               std::uint8_t* buffer) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Set before the first call that writes, as libpng's default error handler jumps here. `png`
    // and `info` got their values before this point, so they are still good after a jump, and the
    // row buffer and the file belong to the caller, which releases them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // As the whole-picture writer marks its files.
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // One buffer serves all the rows, so `row` has to fill the full width: what it leaves out
        // keeps the bytes of the row before.
        row(y, buffer);
        png_write_row(png, buffer);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool writePngRows(const std::string& path, int width, int height,
                  const std::function<void(int y, std::uint8_t* rgba)>& row) {
    // Checked before the file is opened, since opening for writing empties a file already there.
    if (width <= 0 || height <= 0) return false;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(width) * 4);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = writeRows(file, width, height, row, buffer.data());
    // The close comes first in the expression so that it happens even after a failed write; it
    // also flushes, so a full disk may show only here.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

} // namespace stagekit
