/*
 * Builds the shader program and its two shared buffers, then feeds them batch by batch while
 * skipping texture and blend calls that would change nothing. That skipping rests on a private
 * record of what was last set, so GL calls made elsewhere must be followed by the matching forget
 * call. Creation leaves the program in use and both buffers bound, with the vertex layout pointing
 * into the vertex buffer. The free functions at the end make textures and framebuffers outside
 * that record, and leave what they make bound.
 */
#include "engine/render/gles/GlProgram.h"

#include "engine/base/Log.h"

#include <GLES2/gl2.h>

#include <cstddef>

namespace stagekit {
namespace {

// No texture is bound to that name: the next draw binds its own.
constexpr unsigned kUnknownTexture = ~0u;
// The blend state of a batch drawn with blending off, beside the Blend values.
constexpr int kNoBlending = 100;

const char* const kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_proj;
uniform float u_depth;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, u_depth, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// One plain product for pictures and text alike: the software rasteriser draws
// it fastest. Glyph atlases are white with the coverage as alpha, so the
// label's colour gives the ink.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

// Returns the shader even when it fails to compile; the failure then shows up as a failed link in
// create().
GLuint compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log("renderer: shader does not compile: %s", info);
    }
    return s;
}

} // namespace

bool GlProgram::create() {
    program_ = glCreateProgram();
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Attribute slots take effect at link time, so they are fixed before glLinkProgram and match
    // the numbers used for the vertex layout below.
    glBindAttribLocation(program_, 0, "a_pos");
    glBindAttribLocation(program_, 1, "a_uv");
    glBindAttribLocation(program_, 2, "a_color");
    glLinkProgram(program_);
    // The attached shaders are only marked for deletion here, and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) log("renderer: the drawing program does not link; nothing will be drawn");
    uProj_ = glGetUniformLocation(program_, "u_proj");
    uTex_ = glGetUniformLocation(program_, "u_tex");
    uDepth_ = glGetUniformLocation(program_, "u_depth");
    // Every draw samples texture unit 0.
    glUseProgram(program_);
    // Uniform calls act on the program in use, hence glUseProgram first.
    glUniform1i(uTex_, 0);
    glUniform1f(uDepth_, 0);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex layout is set once; each batch writes into the same buffers
    // (grown to the largest batch yet) instead of making the driver new buffers
    // and new vertex state per draw.
    vboBytes_ = iboBytes_ = 0;
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so the vertex buffer has to be bound before the layout is set.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // Normalised bytes: a channel of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    forgetState();
    return linked != 0;
}

void GlProgram::destroy() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteProgram(program_);
}

// A nonzero name is not enough: after a context is replaced the old number may mean nothing, so GL
// is asked as well.
bool GlProgram::alive() const { return program_ && glIsProgram(program_) == GL_TRUE; }

void GlProgram::use() const { glUseProgram(program_); }

// Sets the uniform on whichever program is in use, so use() must come first, as it must for
// setDepth().
void GlProgram::setProjection(float scaleX, float scaleY, float offsetX, float offsetY) const {
    glUniform4f(uProj_, scaleX, scaleY, offsetX, offsetY);
}

void GlProgram::setDepth(float depth) const { glUniform1f(uDepth_, depth); }

void GlProgram::bindBuffers() const {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
}

// Writes go to whatever is bound to the two targets, so the shared buffers must be bound
// beforehand.
void GlProgram::write(const std::vector<Vertex>& vertices, const std::vector<std::uint16_t>& indices) {
    write(GL_ARRAY_BUFFER, vboBytes_, vertices.data(), vertices.size() * sizeof(Vertex));
    write(GL_ELEMENT_ARRAY_BUFFER, iboBytes_, indices.data(), indices.size() * sizeof(std::uint16_t));
}

void GlProgram::write(unsigned target, std::size_t& capacity, const void* data, std::size_t bytes) {
    if (bytes > capacity) {
        // Capacity rises in steps of 64 KiB, so slightly larger batches do not reallocate each
        // time: 70000 bytes give 131072. The new storage starts undefined, which is fine because
        // the data is written from offset 0 straight after.
        capacity = (bytes + 65535) / 65536 * 65536;
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlProgram::useBlend(Blend blend, bool opaque) {
    // One number covers both the switch and the factors, so a single comparison tells whether
    // anything changes.
    const int state = opaque ? kNoBlending : static_cast<int>(blend);
    if (appliedBlend_ == state) return;
    if (opaque) {
        glDisable(GL_BLEND);
    } else {
        if (appliedBlend_ == kNoBlending || appliedBlend_ < 0) glEnable(GL_BLEND);  // off, or not known
        // Alpha has its own source factor of one. With GL_SRC_ALPHA there too, an alpha of 0.5
        // would be multiplied by itself and add only 0.25 to the target.
        if (blend == Blend::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    appliedBlend_ = state;
}

void GlProgram::bindTexture(unsigned id) {
    if (boundTexture_ == id) return;
    glBindTexture(GL_TEXTURE_2D, id);
    boundTexture_ = id;
}

void GlProgram::forgetState() {
    forgetTexture();
    forgetBlend();
}
// The marker differs from 0 as well, so even binding texture 0 afterwards reaches GL.
void GlProgram::forgetTexture() { boundTexture_ = kUnknownTexture; }
void GlProgram::forgetBlend() { appliedBlend_ = -1; }

// Binds the new texture without telling GlProgram, so a caller with a live GlProgram has to call
// forgetTexture() afterwards. Null pixels reserve storage with undefined contents.
unsigned makeTexture(int w, int h, unsigned format, const void* pixels, int filter) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed. With the default alignment of 4, a one-byte-per-pixel picture 5
    // wide would be read as 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    return id;
}

// On success the new framebuffer stays bound; on failure, deleting the bound one puts the binding
// back to framebuffer 0.
unsigned makeFramebuffer(unsigned colour) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("renderer: an off-screen picture cannot be drawn into");
        glDeleteFramebuffers(1, &fbo);
        return 0;
    }
    return fbo;
}

} // namespace stagekit
