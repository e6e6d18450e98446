#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stagekit {

// A picture the renderer can draw. File-backed textures know their size from
// the file header alone, so layout and hit tests work without a GPU; the
// renderer decodes the pixels when it first draws one. Memory-backed textures
// (glyph atlases, render targets) carry their pixels and a version that changes
// whenever the pixels do.
class Texture2D : public Ref {
public:
    enum class Format { RGBA8, A8 };

    static Texture2D* createFromFile(const std::string& name, const std::string& path, Size size);
    static Texture2D* createPlaceholder(const std::string& name, Size size);
    static Texture2D* createFromPixels(const std::string& name, int width, int height, Format format,
                                       std::vector<std::uint8_t> pixels);
    ~Texture2D() override;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    Size getContentSize() const { return size_; }
    int pixelsWide() const { return static_cast<int>(size_.width); }
    int pixelsHigh() const { return static_cast<int>(size_.height); }
    bool isPlaceholder() const { return placeholder_; }
    bool isMemoryBacked() const { return memory_; }
    Format format() const { return format_; }

    std::vector<std::uint8_t>& pixels() { return pixels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    unsigned version() const { return version_; }
    void touchPixels() { ++version_; }
    void resize(int width, int height);

    // Renderer-private state (a GPU texture name and the version it holds).
    unsigned rendererId = 0;
    unsigned rendererVersion = 0;
    // Called when any texture goes away, so a renderer can free its copy.
    // Every renderer alive hears of it (a benchmark or a test may hold two);
    // each registers under its own address and takes itself off as it goes.
    static void addDestroyObserver(const void* owner, std::function<void(Texture2D&)> observer);
    static void removeDestroyObserver(const void* owner);

private:
    Texture2D() = default;
    std::string name_, path_;
    Size size_;
    bool placeholder_ = false;
    bool memory_ = false;
    Format format_ = Format::RGBA8;
    std::vector<std::uint8_t> pixels_;
    unsigned version_ = 1;
};

} // namespace stagekit
