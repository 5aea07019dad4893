// GTK backend, the rendering path: a look for a GPU device this user may open, and where there
// is one, the renderer of a GL context on it (EGL, surfaceless: no window, no display).
#include "backends/gtk/GtkRendering.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <glib.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>

namespace mc {
namespace {

constexpr const char* kDriFolder = "/dev/dri";
constexpr EGLint kGlRenderer = 0x1F01;  // GL_RENDERER

std::atomic<RenderingPath> chosen{RenderingPath::kSoftware};

// A render node the user may open: without one, any GL there is runs on the CPU.
bool HasGpuDevice() {
  GDir* folder = g_dir_open(kDriFolder, 0, nullptr);
  if (folder == nullptr) return false;
  bool found = false;
  while (const char* name = g_dir_read_name(folder)) {
    if (std::strncmp(name, "renderD", 7) != 0) continue;
    const std::string path = std::string(kDriFolder) + "/" + name;
    if (access(path.c_str(), R_OK | W_OK) == 0) {
      found = true;
      break;
    }
  }
  g_dir_close(folder);
  return found;
}

// The GL_RENDERER of an OpenGL ES context on Mesa's surfaceless platform, which picks the first
// GPU it has a driver for, as the engine's own renderer does; nothing when none can be made.
std::optional<std::string> ProbeRenderer() {
  const auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) return std::nullopt;
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) == EGL_FALSE) return std::nullopt;
  std::optional<std::string> renderer;
  const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  if (eglBindAPI(EGL_OPENGL_ES_API) == EGL_TRUE) {
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context != EGL_NO_CONTEXT) {
      using GetString = const unsigned char* (*)(unsigned);
      const auto getString = reinterpret_cast<GetString>(eglGetProcAddress("glGetString"));
      if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE && getString != nullptr) {
        if (const unsigned char* name = getString(kGlRenderer)) renderer = reinterpret_cast<const char*>(name);
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      }
      eglDestroyContext(display, context);
    }
  }
  eglTerminate(display);
  return renderer;
}

}  // namespace

RenderingPath ChooseRenderingForThisMachine() {
  const char* requested = g_getenv(kRenderingVariable);
  const RenderingPath path =
      ChooseRenderingPath(RequestedRenderingPath(requested != nullptr ? requested : ""), HasGpuDevice(), ProbeRenderer);
  if (path == RenderingPath::kSoftware) {
    g_setenv("GDK_GL", "disable", FALSE);
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  }
  chosen = path;
  return path;
}

RenderingPath ChosenRendering() { return chosen; }

}  // namespace mc
