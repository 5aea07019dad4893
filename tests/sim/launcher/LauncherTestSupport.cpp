/*
 * Builds launcher skins in memory and sets up a simulated computer with a client that carries one.
 * The skin text and the pictures become named entries, which Machine zips, appends to a program
 * image in its temporary folder and names as the running executable before it creates the app.
 * StartUpToTheLauncher comes next, then the app's RunLauncher. The launcher and companion
 * accessors dereference the launcher window, so they may be used only while it exists, that is,
 * inside scripted actions.
 */
#include "sim/launcher/LauncherTestSupport.h"

#include "platform/Codepage.h"
#include "platform/MessageBox.h"
#include "unit/support/PngWriter.h"
#include "unit/support/ZipBuilder.h"

namespace mc::test {

std::string SolidPng(int width, int height, uint32_t rgb) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    // The alpha byte is added here, so 0xC00000 is read back from the screen as 0xFFC00000.
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, 0xFF000000u | rgb);
  }
  return EncodePng(bitmap);
}

Entries With(Entries entries, const std::string& name, const std::string& bytes) {
  // Removing the old entry first keeps the name unique; the new one goes to the end of the list.
  entries = Without(std::move(entries), name);
  entries.emplace_back(name, bytes);
  return entries;
}

std::string LauncherCg(const std::string& global, const std::map<int, std::string>& links) {
  std::string text = "[global]\n" + global;
  // The map yields the sections by ascending number, and numbers may be left out. Nothing is put
  // between sections, so the global lines and each body must end with a newline.
  for (const auto& [number, body] : links) text += "[link" + std::to_string(number) + "]\n" + body;
  return Utf8ToGbk(text);
}

std::string DefaultCg(const std::string& extraGlobal) {
  // linkCount is the highest link number, not the number of sections: 2 to 4 are absent.
  // extraGlobal comes last, so a key repeated there follows its default.
  return LauncherCg("linkCount=7\ntitle=苍穹之城\ngameheader=mc-game:\nloginCenterColor=" +
                        std::to_string(kLoginCentre.ToColorRef()) + "\ncloseMsg=确定要退出游戏吗？\n" + extraGlobal,
                    {{1, "type=1\nurl=http://127.0.0.1:1/home;tab=2\nx=10\ny=150\nwidth=500\nheight=500\n"},
                     {5, std::string("type=4\nurl=") + kLoginUrl + "\nx=60\ny=40\nwidth=200\nheight=100\n"},
                     {6, "type=2\nx=270\ny=8\n"},
                     {7, "type=3\nx=295\ny=8\n"}});
}

Entries LauncherEntries(const std::string& cgTxt) {
  Entries entries = With(SkinEntries(cgTxt), "config/main1.png", SolidPng(320, 200, 0x203040));
  entries = With(std::move(entries), "config/1_n.png", SolidPng(60, 20, 0xC00000));
  entries = With(std::move(entries), "config/1_d.png", SolidPng(60, 20, 0x600000));
  entries = With(std::move(entries), "config/6_n.png", SolidPng(20, 18, 0x00C000));
  entries = With(std::move(entries), "config/6_d.png", SolidPng(20, 18, 0x006000));
  entries = With(std::move(entries), "config/7_n.png", SolidPng(22, 18, 0x0000C0));
  return With(std::move(entries), "config/7_d.png", SolidPng(22, 18, 0x000060));
}

Machine::Machine(const Entries& entries) {
  platform.SetCurrentDirectory(dir.Path());
  platform.SetDesktopDirectory(dir.Path());
  platform.SetExecutablePath(dir.Write("app/game.client", MakePeImage() + MakeZip(entries)));
  // The app is given the platform and is declared after it, so it is destroyed first.
  app = std::make_unique<LauncherApp>(platform);
}

bool Machine::StartUpToTheLauncher() { return app->RunStartRoutine().window == FirstWindow::kLauncher; }

CLauncherTranslucentDlg& Machine::Launcher() const { return *app->LauncherWindow(); }

CLauncherStandardDlg& Machine::Companion() const { return *Launcher().LauncherCompanion(); }

SimBrowserPeer& Machine::PageOf(size_t browser) const {
  return *platform.BrowserPeerOf(*Companion().Browsers().at(browser));
}

void Machine::ClickOn(const Window& window) {
  const Rect client = window.GetClientRect();
  platform.Desktop().Click(window.ClientToScreen(Point{client.Width() / 2, client.Height() / 2}));
}

void Machine::CloseWithOk() {
  // The answer is queued before the click because the click itself opens the question. Without a
  // close button in the skin nothing is clicked.
  platform.QueueMessageBoxAnswer(kIdOk);
  for (const auto& button : Companion().Buttons()) {
    if (button->GetDlgCtrlID() == CLauncherStandardDlg::kCloseId) ClickOn(*button);
  }
}

}  // namespace mc::test
