/*
 * Takes a PNG's width and height from the first 24 bytes of the file, and gives nothing for a
 * shorter file or another format.
 */
#include "engine/render/ImageInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace stagekit {

std::optional<Size> readPngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature fills bytes 0 to 7, the chunk type 12 to 15, the width 16 to 19 and the height
    // 20 to 23.
    if (std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return std::nullopt;
    // PNG stores integers high byte first: 00 00 01 2C is 300.
    auto be32 = [](const unsigned char* p) {
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    };
    std::uint32_t w = be32(h + 16), hgt = be32(h + 20);
    if (w == 0 || hgt == 0 || w > 16384 || hgt > 16384) return std::nullopt;
    return Size(static_cast<float>(w), static_cast<float>(hgt));
}

} // namespace stagekit
