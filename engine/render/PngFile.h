#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stagekit {

// Texels [x0, x1) x [y0, y1), top row first; empty when x1 <= x0.
struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// RGBA8 pixels, top row first.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    bool opaque = false;  // every pixel's alpha is 255
    // The largest box of texels whose alpha is all 255 (a card's inside within
    // its rounded corners); the whole picture where it is opaque.
    TexelBox opaqueInside{};
};

// The largest box of `image`'s texels with every alpha 255; empty for a small
// picture (it hides too little to be worth the search).
TexelBox largestOpaqueBox(const RgbaImage& image);

// Decodes any PNG the picture files use into RGBA8; false when the file is
// missing or not a readable PNG (`error` says why).
bool readPng(const std::string& path, RgbaImage& out, std::string& error);
bool writePng(const std::string& path, const RgbaImage& image);
// The same file, written as `row(y, out)` fills each row (top row first, width * 4
// bytes) in turn: a picture the size of the screen is never held whole.
bool writePngRows(const std::string& path, int width, int height,
                  const std::function<void(int y, std::uint8_t* rgba)>& row);

} // namespace stagekit
