#pragma once
#include <string>

namespace stagekit {

// An OpenGL ES 2 context with no window and no display at all (Mesa's
// surfaceless platform). Frames go to the renderer's own framebuffer.
class HeadlessContext {
public:
    // How the software rasteriser builds its shaders. Where a frame is drawn only
    // now and then (a screenshot after a long scripted wait), each shader is built
    // once and runs for one frame: built without the optimiser it is ready sooner,
    // the optimiser's code and working memory stay out of the process, and the
    // pixels are the same. The first context in a process decides for all.
    enum class Shaders { Optimised, Quick };

    explicit HeadlessContext(Shaders shaders = Shaders::Optimised);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    // Why there is no context, for one clear line.
    const std::string& error() const { return error_; }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
};

} // namespace stagekit
