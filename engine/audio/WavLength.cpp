/*
 * Walks the chunk list from the front, noting the byte rate on the way and stopping at the first
 * data chunk, so no sample is read. Every short read or failed seek ends in nullopt.
 */
#include "engine/audio/WavLength.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace stagekit {
namespace {

// RIFF numbers are little-endian; putting them together byte by byte gives the same result on any
// host.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

} // namespace

std::optional<double> wavSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return std::nullopt;
    std::uint32_t byteRate = 0;
    // Chunks follow one another, each padded to an even size; a file has few.
    for (int chunks = 0; chunks < 64; ++chunks) {
        unsigned char c[8];
        if (!in.read(reinterpret_cast<char*>(c), sizeof c)) return std::nullopt;
        const std::uint32_t size = le32(c + 4);
        if (std::memcmp(c, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return std::nullopt;
            byteRate = le32(fmt + 8);
            // Skips the rest of a longer fmt chunk plus its pad byte: size 18 skips 2, size 17
            // skips 1 + 1.
            in.seekg(static_cast<std::streamoff>(size - sizeof fmt + (size & 1)), std::ios::cur);
        } else if (std::memcmp(c, "data", 4) == 0) {
            // Reached when data comes before fmt, or the rate is zero.
            if (byteRate == 0) return std::nullopt;
            return double(size) / double(byteRate);
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
        if (!in) return std::nullopt;
    }
    return std::nullopt;
}

} // namespace stagekit
