#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace stagekit {

// RGBA8 pixels, top row first.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

// Decodes any PNG the picture files use into RGBA8; false when the file is
// missing or not a readable PNG (`error` says why).
bool readPng(const std::string& path, RgbaImage& out, std::string& error);
bool writePng(const std::string& path, const RgbaImage& image);

} // namespace stagekit
