#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mc {

// How web pages are drawn: through the machine's GPU (the engine's accelerated compositing,
// 2D canvas and WebGL without a read-back), or on the CPU alone. Without a GPU the software GL
// that the accelerated path would run on is slower for canvas and DOM pages than drawing on the
// CPU, and needs more memory.
enum class RenderingPath { kSoftware, kAccelerated };

// The environment variable through which a player or operator chooses the path:
// "software", "hardware" (or "accelerated"), or "auto" (the default).
inline constexpr const char* kRenderingVariable = "MC_RENDERING";

// True when `renderer` (the GL_RENDERER string of a context) names a GL implementation that runs
// on the CPU: llvmpipe, softpipe, SwiftShader, Mesa's classic software rasterizer, or nothing.
bool IsSoftwareRenderer(std::string_view renderer);

// What the player or operator asked for in the variable's value; nothing for "auto", an empty
// or unknown value.
std::optional<RenderingPath> RequestedRenderingPath(std::string_view value);

// The path for this machine. `requested` wins when set. Otherwise: no GPU device that this user
// may open means software; else the renderer of a GL context on it decides, and no renderer (the
// probe failed) means software. `probeRenderer` runs only when its answer is needed: it loads
// the GL driver, which costs tens of milliseconds.
template <typename Probe>
RenderingPath ChooseRenderingPath(std::optional<RenderingPath> requested, bool hasGpuDevice, Probe probeRenderer) {
  if (requested) return *requested;
  if (!hasGpuDevice) return RenderingPath::kSoftware;
  const std::optional<std::string> renderer = probeRenderer();
  return renderer && !IsSoftwareRenderer(*renderer) ? RenderingPath::kAccelerated : RenderingPath::kSoftware;
}

}  // namespace mc
