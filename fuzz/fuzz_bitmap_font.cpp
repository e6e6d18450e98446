// The bytes are a ".fnt" font file. Reading it must never crash, and what it
// reads must be usable as a label uses it: glyphs on pages the font names.

#include "engine/base/Log.h"
#include "engine/render/BitmapFont.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stagekit::setLogEcho(false);  // a malformed file is logged; the fuzzer makes millions
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const stagekit::BitmapFont font = stagekit::BitmapFont::parse(text, "fuzz.fnt");
    volatile long sink = font.lineHeight + font.base;
    for (const auto& [code, g] : font.glyphs) {
        sink = sink + static_cast<long>(code) + g.x + g.y + g.width + g.height + g.xoffset + g.yoffset + g.xadvance;
        if (g.page >= 0 && static_cast<std::size_t>(g.page) < font.pages.size()) sink = sink + static_cast<long>(font.pages[static_cast<std::size_t>(g.page)].size());
    }
    (void)sink;
    return 0;
}
