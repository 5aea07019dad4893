/*
 * Builds the host window and passes its messages on to the parts. The frame gets its pieces before
 * the page is made, because the page's rectangle is worked out from the frame's sizes. Once it
 * runs, the commands part is offered menu ids, keys and posted messages first; an id it leaves is
 * recorded, the rest goes on to the frame or Dialog.
 */
#include "sim/game/PartsHost.h"

#include "platform/Platform.h"
#include "res/GameTemplates.h"
#include "skin/Configuration.h"
#include "skin/SkinImages.h"

namespace mc::test {

PartsHost::PartsHost(Platform& platform, const GameContext& shared)
    : Dialog(platform, res::GameDialogTemplate()),
      context(shared),
      titleBar(*this, shared),
      frame(*this, *this, shared.config),
      commands(*this, *this, shared) {}

// Takes the window down while the parts and the page, which are members, still exist.
PartsHost::~PartsHost() { DestroyWindow(); }

bool PartsHost::OnInitDialog() {
  Dialog::OnInitDialog();
  Platform& platform = GetPlatform();
  const Configuration& config = context.config;
  const Rect work = platform.GetWorkArea();
  MoveWindow(work, true);
  frame.SetMinimumSize(Size{config.minGameWidth, config.minGameHeight});
  titleBar.LoadFonts();
  // Without a sheet the frame gets no pieces and the title band is not created, but the page is
  // still made.
  if (std::optional<Bitmap> sheet = LoadSkinImage(config, platform, entry::kStyleSheet)) {
    frame.SetPieces(CutEdgePieces(config, *sheet));
    titleBar.Create(*sheet, work);
  }
  page = std::make_unique<CWebBrowserEx>(platform);
  page->CreateControl(BrowserRect(work.GetSize(), frame.Sizes(), true), this, kPageId, true);
  commands.BindFunctionKeys();
  frame.MaximizeWindow();
  return true;
}

// The title buttons' commands are the game window's; the commands' part takes the menu's.
bool PartsHost::OnCommand(int id, int notifyCode) {
  if (commands.RunMenuCommand(id)) return true;
  otherCommands.emplace_back(id, notifyCode);
  return true;
}

bool PartsHost::PreTranslateMessage(const Message& msg) {
  if (commands.RunFunctionKey(msg) || frame.OnDoubleClick(msg)) return true;
  return Dialog::PreTranslateMessage(msg);
}

void PartsHost::OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam) {
  if (!commands.OnPostedMessage(message, wParam, lParam)) Dialog::OnPostedMessage(message, wParam, lParam);
}

int RunHost(GameMachine& m, const std::function<void(PartsHost&)>& body) {
  PartsHost host(m.platform, m.Context());
  // The host outlives the modal run, so the body may use it throughout.
  return m.RunModal(host, [&] { body(host); });
}

}  // namespace mc::test
