/*
 * Tests the choice between software and accelerated rendering. An explicit request comes first,
 * then whether there is a GPU device, and last the renderer string that a probe returns. The probe
 * is passed in as a function, so the tests need no driver and can count how often it is called.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/RenderingChoice.h"

namespace mc {
namespace {

// The word LLVM alone does not mean software, as the Radeon string carries it too. An empty or
// blank string counts as software.
TEST(RenderingChoice, RendererStringsTellSoftwareFromHardware) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
      {"Software Rasterizer", true},
      {"GDI Generic", true},
      {"", true},
      {"   ", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (Intel(R) Xe Graphics)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

// No value means that the choice is left to the machine; unknown words give the same result as
// auto.
TEST(RenderingChoice, RequestWinsAndUnknownRequestsMeanAuto) {
  EXPECT_EQ(RequestedRenderingPath("software"), RenderingPath::kSoftware);
  EXPECT_EQ(RequestedRenderingPath("Hardware"), RenderingPath::kAccelerated);
  EXPECT_EQ(RequestedRenderingPath("accelerated"), RenderingPath::kAccelerated);
  EXPECT_EQ(RequestedRenderingPath("auto"), std::nullopt);
  EXPECT_EQ(RequestedRenderingPath(""), std::nullopt);
  EXPECT_EQ(RequestedRenderingPath("gpu please"), std::nullopt);
}

TEST(RenderingChoice, ProbesOnlyWhenAGpuDeviceCouldAnswer) {
  int probes = 0;
  // Builds a probe that counts its calls in the shared counter. The answer is captured by copy,
  // because the parameter is gone by the time the probe runs.
  auto probe = [&](std::optional<std::string> answer) {
    return [&probes, answer] {
      ++probes;
      return answer;
    };
  };
  // A request decides without a probe, even against the machine.
  EXPECT_EQ(ChooseRenderingPath(RenderingPath::kAccelerated, false, probe("llvmpipe")), RenderingPath::kAccelerated);
  EXPECT_EQ(ChooseRenderingPath(RenderingPath::kSoftware, true, probe("Mesa Intel(R) Xe Graphics")),
            RenderingPath::kSoftware);
  // No GPU device: software, without loading a driver.
  EXPECT_EQ(ChooseRenderingPath(std::nullopt, false, probe("Mesa Intel(R) Xe Graphics")), RenderingPath::kSoftware);
  // Checked before the remaining cases, since the counter is never reset: the three choices above
  // must not have called their probes.
  EXPECT_EQ(probes, 0);
  EXPECT_EQ(ChooseRenderingPath(std::nullopt, true, probe("Mesa Intel(R) Xe Graphics")), RenderingPath::kAccelerated);
  EXPECT_EQ(ChooseRenderingPath(std::nullopt, true, probe("llvmpipe (LLVM 15.0.6, 256 bits)")),
            RenderingPath::kSoftware);
  // A driver that cannot make a context: software.
  EXPECT_EQ(ChooseRenderingPath(std::nullopt, true, probe(std::nullopt)), RenderingPath::kSoftware);
  // One call for each of the three choices with a device and no request, including the one whose
  // probe had no answer.
  EXPECT_EQ(probes, 3);
}

}  // namespace
}  // namespace mc
