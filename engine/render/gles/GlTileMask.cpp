/*
 * Turns the changed tiles into rectangles, writes them into the depth buffer, then paints the
 * clear colour through that mask. One upload holds both draws: the tile rectangles first, then one
 * rectangle over the whole target. The vectors are the caller's scratch space and lose what they
 * held.
 */
#include "engine/render/gles/GlTileMask.h"

#include "engine/render/TileRepaint.h"
#include "engine/render/gles/GlProgram.h"

#include <GLES2/gl2.h>

#include <utility>

namespace stagekit {

void maskToChangedTiles(GlProgram& program, const TileRepaint& tiles, float targetW, float targetH, unsigned white,
                        Color4B clear, std::vector<Vertex>& vertices, std::vector<std::uint16_t>& indices) {
    constexpr int kTile = TileRepaint::kTile;
    const std::vector<char>& changed = tiles.changed();
    const int cols = tiles.columns();
    // Target units per surface pixel: a target 480 wide on a 960 pixel surface gives 0.5, so a
    // tile spans kTile / 2 units.
    const float ux = targetW / static_cast<float>(tiles.surfaceWidth());
    const float uy = targetH / static_cast<float>(tiles.surfaceHeight());
    vertices.clear();
    indices.clear();
    auto rect = [&](float x0, float y0, float x1, float y1, Color4B c) {
        const auto base = static_cast<std::uint16_t>(vertices.size());
        for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) vertices.push_back({x, y, 0, 0, c});
        for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<std::uint16_t>(base + k));
    };
    // A run of changed tiles in a row is one rectangle.
    for (std::size_t i = 0; i < changed.size();) {
        if (!changed[i]) {
            ++i;
            continue;
        }
        // A run stops at its row's end: with 10 columns and tiles 8 to 11 changed, 8 and 9 make
        // one rectangle, 10 and 11 the next.
        std::size_t end = i;
        while (end < changed.size() && changed[end] && end / static_cast<std::size_t>(cols) == i / static_cast<std::size_t>(cols)) ++end;
        const auto row = static_cast<float>(i / static_cast<std::size_t>(cols));
        const auto first = static_cast<float>(i % static_cast<std::size_t>(cols)), last = first + static_cast<float>(end - i);
        rect(first * kTile * ux, row * kTile * uy, last * kTile * ux, (row + 1) * kTile * uy, clear);
        i = end;
    }
    const std::size_t maskIndices = indices.size();
    rect(-1, -1, targetW + 1, targetH + 1, clear);
    program.bindBuffers();
    program.write(vertices, indices);
    program.bindTexture(white);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // glClear writes depth only while the depth mask is on, hence the order.
    glClearDepthf(0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_ALWAYS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    program.setDepth(0.99f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(maskIndices), GL_UNSIGNED_SHORT, nullptr);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    program.setDepth(0);
    // Depth stays fixed from here: if pictures wrote theirs, a later one at the same depth would
    // fail GL_LESS.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The last six indices: three runs take 18 indices, so this draw starts at byte 36.
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(maskIndices * sizeof(std::uint16_t)));
    glEnable(GL_BLEND);
    program.forgetBlend();
}

} // namespace stagekit
