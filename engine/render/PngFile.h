#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stagekit {

// RGBA8 pixels, top row first.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    bool opaque = false;  // every pixel's alpha is 255
};

// Decodes any PNG the picture files use into RGBA8; false when the file is
// missing or not a readable PNG (`error` says why).
bool readPng(const std::string& path, RgbaImage& out, std::string& error);
bool writePng(const std::string& path, const RgbaImage& image);
// The same file, written as `row(y, out)` fills each row (top row first, width * 4
// bytes) in turn: a picture the size of the screen is never held whole.
bool writePngRows(const std::string& path, int width, int height,
                  const std::function<void(int y, std::uint8_t* rgba)>& row);

} // namespace stagekit
