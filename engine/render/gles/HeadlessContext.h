#pragma once
#include <string>

namespace stagekit {

// An OpenGL ES 2 context with no window and no display at all (Mesa's
// surfaceless platform). Frames go to the renderer's own framebuffer.
class HeadlessContext {
public:
    HeadlessContext();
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
