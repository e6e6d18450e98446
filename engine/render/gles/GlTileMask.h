#pragma once
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace stagekit {

class GlProgram;
class TileRepaint;

// Masks the screen down to the tiles the last plan changed, with the depth
// buffer: depth 0 everywhere and 1 on the changed tiles, so the frame's
// pictures, at depth 0.5, reach only those; the clear colour goes there first.
// Leaves depth testing on for the frame's draws; two draw calls.
void maskToChangedTiles(GlProgram& program, const TileRepaint& tiles, float targetW, float targetH, unsigned white,
                        Color4B clear, std::vector<Vertex>& vertices, std::vector<std::uint16_t>& indices);

} // namespace stagekit
