// Painting the game window's frame on the branded demo client's skin: DrawFrame and
// LayoutControls of a restored 1920 x 1040 window, drawn with the real desktop's canvas (cairo)
// into a bitmap. Next to it, the floor: one picture the size of the window painted with the
// same canvas.
#include <benchmark/benchmark.h>

#include <functional>
#include <stdexcept>

#include "backends/gtk/GtkCanvas.h"
#include "backends/sim/SimPlatform.h"
#include "game/GameDialog.h"
#include "skin/ConfigReader.h"
#include "skin/Configuration.h"
#include "skin/SkinPackage.h"
#include "state/AccountState.h"
#include "state/ChatState.h"

namespace {

constexpr mc::Rect kWindow{0, 0, 1920, 1040};

// Runs `measure` with a restored game window of the demo skin, the size of kWindow.
void WithRestoredGameWindow(const std::function<void(mc::CGameDialog&)>& measure) {
  mc::SimPlatform platform;
  platform.SetExecutablePath(MC_DEMO_CLIENT_PATH);
  platform.Desktop().SetWorkArea(kWindow);
  platform.Desktop().SetScreenSize(mc::Size{1920, 1080});
  mc::Configuration config;
  if (!mc::OpenSkinPackage(config, platform) || !mc::ReadConfiguration(config, platform) ||
      !mc::ParseConfiguration(config)) {
    throw std::runtime_error("the demo client's skin cannot be read");
  }
  mc::AccountState account;
  account.user_name = "Player_7";
  mc::ChatState chat;
  mc::CGameDialog game(platform, mc::GameContext{config, account, chat});
  game.SetGameUrl("about:blank");
  platform.Script([&] {
    game.RestoreWindow();
    game.MoveWindow(kWindow);
    if (!game.IsInitialised() || game.Frame().IsMaximised()) throw std::runtime_error("no restored game window");
    measure(game);
    game.EndDialog(0);
  });
  game.DoModal();
}

void DrawFrameAndLayout(benchmark::State& state) {
  WithRestoredGameWindow([&](mc::CGameDialog& game) {
    mc::Bitmap surface(kWindow.Width(), kWindow.Height());
    const auto canvas = mc::GtkCanvas::ForBitmap(surface);
    for (auto _ : state) {
      game.LayoutControls();
      game.DrawFrame(*canvas);
      benchmark::ClobberMemory();
    }
  });
}
BENCHMARK(DrawFrameAndLayout)->Unit(benchmark::kMicrosecond);

void Floor(benchmark::State& state) {
  mc::Bitmap picture(kWindow.Width(), kWindow.Height(), mc::Bitmap::kUninitialized);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x)
      picture.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 31 + y * 17));
  }
  mc::Bitmap surface(kWindow.Width(), kWindow.Height());
  const auto canvas = mc::GtkCanvas::ForBitmap(surface);
  for (auto _ : state) {
    canvas->StretchBitmap(picture, kWindow, kWindow);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Floor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
