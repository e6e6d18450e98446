/*
 * Creates textures from a file, as a placeholder or from pixels in memory, and tells registered
 * observers when one is destroyed. File textures start without pixels; memory textures carry
 * theirs, with a version that tells a renderer its copy is out of date.
 */
#include "engine/render/Texture2D.h"

#include <utility>
#include <vector>

namespace stagekit {
namespace {
using Observers = std::vector<std::pair<const void*, std::function<void(Texture2D&)>>>;
Observers& destroyObservers() {
    static Observers o;
    return o;
}
} // namespace

Texture2D* Texture2D::createFromFile(const std::string& name, const std::string& path, Size size) {
    auto* t = new Texture2D;
    t->name_ = name;
    t->path_ = path;
    t->size_ = size;
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createPlaceholder(const std::string& name, Size size) {
    auto* t = new Texture2D;
    t->name_ = name;
    t->size_ = size;
    t->placeholder_ = true;
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createFromPixels(const std::string& name, int width, int height, Format format,
                                       std::vector<std::uint8_t> pixels) {
    auto* t = new Texture2D;
    t->name_ = name;
    t->memory_ = true;
    t->format_ = format;
    t->size_ = Size(static_cast<float>(width), static_cast<float>(height));
    t->pixels_ = std::move(pixels);
    // Cuts or zero-fills the pixels to the exact length: 2 x 3 takes 6 bytes in A8 and 24 in
    // RGBA8.
    t->pixels_.resize(static_cast<std::size_t>(width) * height * (format == Format::A8 ? 1 : 4));
    t->autorelease();
    return t;
}

void Texture2D::resize(int width, int height) {
    size_ = Size(static_cast<float>(width), static_cast<float>(height));
    // The old picture is not kept: all bytes become 0.
    pixels_.assign(static_cast<std::size_t>(width) * height * (format_ == Format::A8 ? 1 : 4), 0);
    touchPixels();
}

Texture2D::~Texture2D() {
    // The members are still alive here, so an observer can read rendererId. It must not add or
    // remove observers, which would upset this loop.
    for (const auto& [owner, observer] : destroyObservers()) observer(*this);
}

void Texture2D::addDestroyObserver(const void* owner, std::function<void(Texture2D&)> observer) {
    // Keeps one entry per owner: registering again replaces the earlier observer.
    removeDestroyObserver(owner);
    destroyObservers().emplace_back(owner, std::move(observer));
}

void Texture2D::removeDestroyObserver(const void* owner) {
    std::erase_if(destroyObservers(), [owner](const auto& o) { return o.first == owner; });
}

} // namespace stagekit
