#include "SurfaceRenderer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"

#ifdef TALLYDOO_HAVE_GLES
#include "engine/render/gles/GlesRenderer.h"

#include <EGL/egl.h>

#include <memory>
#endif

namespace tallydoo::jni {

#ifdef TALLYDOO_HAVE_GLES
namespace {

std::unique_ptr<stagekit::GlesRenderer>& renderer() {
    static std::unique_ptr<stagekit::GlesRenderer> r;
    return r;
}

bool hostHasContext() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

} // namespace

bool attachRendererIfContext() {
    if (!hostHasContext()) {
        stagekit::log("no GLES2 context is current; frames are not drawn");
        return false;
    }
    if (!renderer()) renderer() = std::make_unique<stagekit::GlesRenderer>();
    stagekit::Director::instance().setRenderer(renderer().get());
    return true;
}

bool rebuildRendererForNewContext() {
    if (!hostHasContext()) {
        // The old context is gone: drawing into it would crash, so stop drawing
        // until a surface with a context comes.
        stagekit::Director::instance().setRenderer(nullptr);
        return false;
    }
    if (!renderer()) {
        // A first renderer starts with fresh objects: nothing to rebuild.
        attachRendererIfContext();
        return false;
    }
    renderer()->recreateContext();
    stagekit::Director::instance().setRenderer(renderer().get());
    return true;
}

#else

bool attachRendererIfContext() {
    stagekit::log("built without the GLES2 renderer; frames are not drawn");
    return false;
}

bool rebuildRendererForNewContext() { return false; }

#endif

} // namespace tallydoo::jni
