#pragma once
#include "engine/render/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stagekit {

// The one drawing program (a picture's texel times the vertex colour), the
// vertex and index buffers every batch writes into, and the GL state as last
// set, so a draw sets only what changes.
class GlProgram {
public:
    // Needs a current context. False when the program does not link.
    bool create();
    void destroy();
    // Whether the current context still knows the program by its name.
    bool alive() const;

    void use() const;
    // Design points to clip space: x * scale + offset on each axis.
    void setProjection(float scaleX, float scaleY, float offsetX, float offsetY) const;
    void setDepth(float depth) const;
    // Writes a submission's vertices and indices into the shared buffers, grown
    // to the largest submission yet.
    void bindBuffers() const;
    void write(const std::vector<Vertex>& vertices, const std::vector<std::uint16_t>& indices);

    void useBlend(Blend blend, bool opaque);
    void bindTexture(unsigned id);
    // The host, or a call of our own outside these, may have changed the state.
    void forgetState();
    void forgetTexture();
    void forgetBlend();

private:
    void write(unsigned target, std::size_t& capacity, const void* data, std::size_t bytes);

    unsigned program_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t vboBytes_ = 0, iboBytes_ = 0;
    int uProj_ = -1, uTex_ = -1, uDepth_ = -1;
    unsigned boundTexture_ = 0;
    int appliedBlend_ = -1;
};

// A texture of `format` (GL_RGBA, GL_ALPHA, ...), clamped at its edges.
unsigned makeTexture(int width, int height, unsigned format, const void* pixels, int filter);
// A framebuffer drawing into `colour`; 0 (logged) when the driver will not.
unsigned makeFramebuffer(unsigned colour);

} // namespace stagekit
