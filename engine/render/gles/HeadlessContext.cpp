#include "engine/render/gles/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>

namespace stagekit {
namespace {
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}
} // namespace

HeadlessContext::HeadlessContext(Shaders shaders) {
    // Scripted play draws a frame only now and then: the software rasteriser's
    // worker threads cost more than they give there, and threads still winding
    // down at exit can crash the sanitizers' leak scan. A setting from outside wins.
    ::setenv("LP_NUM_THREADS", "0", 0);
    // Nor does it keep the driver's on-disk shader cache: its writer thread lives
    // until exit, and whether the leak scan then crashed on it depended on what
    // earlier runs had left in the cache. Headless pictures also stay the same
    // whatever another run left behind.
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    if (shaders == Shaders::Quick) ::setenv("GALLIVM_PERF", "nopt", 0);
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
        error_ = "EGL has no surfaceless platform (Mesa's libegl-mesa0 is needed)";
        return;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error_ = "EGL cannot open a platform display";
        return;
    }
    EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
        error_ = "EGL surfaceless display does not start";
        return;
    }
    display_ = dpy;
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // A config is optional with EGL_KHR_no_config_context; take one when offered.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count == 0) config = nullptr;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error_ = "EGL has no OpenGL ES";
        return;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        error_ = "EGL cannot make an OpenGL ES 2 context";
        return;
    }
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        eglDestroyContext(dpy, ctx);
        error_ = "EGL cannot use a context without a surface";
        return;
    }
    context_ = ctx;
}

HeadlessContext::~HeadlessContext() {
    if (!display_) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised: terminating it unloads the driver, whose
    // last allocations then show up as leaks of an unknown library.
}

} // namespace stagekit
