/*
 * Builds a simulated game client in memory and runs its window under a test's control. GameCg
 * writes the configuration and GameEntries adds the pictures, in solid colours so that one pixel
 * tells a test which picture was drawn. GameMachine packs these entries behind an executable image
 * and reads them back through the program's own skin functions, so its constructor has to finish
 * before a window is run. Run and RunModal hand the test's body to the platform first and then
 * enter the modal loop that executes it.
 */
#include "sim/game/GameTestSupport.h"

#include "platform/Codepage.h"
#include "skin/ConfigReader.h"
#include "skin/SkinPackage.h"
#include "unit/support/PngWriter.h"
#include "unit/support/ZipBuilder.h"

namespace mc::test {
namespace {

// Wider than the widest piece (20), so neighbours on the sheet never touch.
constexpr int kPieceStride = 40;
// Below the tallest piece (30). With pictures 18 high and gaps of 2, the three states start at 40,
// 60 and 80 and end at 98, inside the sheet's 110 rows.
constexpr int kButtonTop = 40;

void Fill(Bitmap& bitmap, const Rect& rect, uint32_t rgb) {
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) bitmap.SetPixel(x, y, 0xFF000000u | rgb);
  }
}

std::string SheetPng() {
  Bitmap sheet(8 * kPieceStride, 110);
  for (int k = 0; k < 8; ++k) {
    Fill(sheet, Rect::At(Point{k * kPieceStride, 0}, GameSkinArt::kPieces[k]), GameSkinArt::kPieceRgb[k]);
  }
  const Size b = GameSkinArt::kButton;
  for (int state = 0; state < 3; ++state) {
    Fill(sheet, Rect::At(Point{0, kButtonTop + state * (b.cy + GameSkinArt::kButtonGap)}, b),
         GameSkinArt::kButtonRgb[state]);
  }
  return EncodePng(sheet);
}

std::string SolidPng(int width, int height, uint32_t rgb) {
  Bitmap bitmap(width, height);
  Fill(bitmap, Rect{0, 0, width, height}, rgb);
  return EncodePng(bitmap);
}

}  // namespace

std::string DefaultButtons() {
  return "[gamebutton1]\nx=-28\ny=3\ntype=5\nimage=9\ntips=关闭\n"
         "[gamebutton2]\nx=-56\ny=3\ntype=6\nimage=9\n"
         "[gamebutton3]\nx=-56\ny=3\ntype=10\nimage=9\n"
         "[gamebutton4]\nx=-84\ny=3\ntype=7\nimage=9\n";
}

std::string GameCg(const std::string& extraGlobal, const std::string& sections) {
  std::string text =
      "[global]\nlinkCount=1\npicCount=9\ntitle=苍穹之城\nloginDesc=欢迎您，%s\ncloseMsg=确定要退出游戏吗？\n"
      "titlex=40\ntitley=6\nloginDescX=200\nloginDescY=8\nlogx=4\nlogy=2\ntitleColor=10540278\n"
      "minGameWidth=1000\nminGameHeight=700\n";
  for (int k = 1; k <= 8; ++k) text += "edgeImage" + std::to_string(k) + "=" + std::to_string(k) + "\n";
  // Unless the test counts them itself, every button section given is counted.
  if (extraGlobal.find("gameButtonCount=") == std::string::npos) {
    size_t count = 0;
    for (size_t at = sections.find("[gamebutton"); at != std::string::npos; at = sections.find("[gamebutton", at + 1))
      ++count;
    text += "gameButtonCount=" + std::to_string(count) + "\n";
  }
  // Still inside [global], and after the defaults, so a test can name a key again to replace its
  // value. The text needs a closing newline, or the next section header would join its last line.
  text += extraGlobal;
  for (int k = 0; k < 8; ++k) {
    text += "[gamePic" + std::to_string(k + 1) + "]\nx=" + std::to_string(k * kPieceStride) +
            "\ny=0\nwidth=" + std::to_string(GameSkinArt::kPieces[k].cx) +
            "\nheight=" + std::to_string(GameSkinArt::kPieces[k].cy) + "\n";
  }
  text += "[gamePic9]\nx=0\ny=" + std::to_string(kButtonTop) + "\nwidth=" + std::to_string(GameSkinArt::kButton.cx) +
          "\nheight=" + std::to_string(GameSkinArt::kButton.cy) +
          "\ninterval=" + std::to_string(GameSkinArt::kButtonGap) + "\ncount=3\n";
  text += sections;
  return Utf8ToGbk(text);
}

Entries GameEntries(const std::string& cgTxt) {
  Entries entries = SkinEntries(cgTxt);
  const auto put = [&](const std::string& name, const std::string& bytes) {
    // The fixture's own entry of that name goes first, so the package never holds two under one
    // name.
    entries = Without(std::move(entries), name);
    entries.emplace_back(name, bytes);
  };
  put("config/style.png", SheetPng());
  put("config/login_d.png", SolidPng(24, 20, 0x0000A0));
  put("config/login_n.png", SolidPng(24, 20, 0x0000B0));
  put("config/mm_d.png", SolidPng(100, 20, 0xA000A0));
  put("config/mm_n.png", SolidPng(100, 20, 0xB000B0));
  put("config/logo.png", SolidPng(30, 24, 0xC0C000));
  put("config/login_bg.png", SolidPng(320, 60, 0x203040));
  put("config/unregister_d.png", SolidPng(50, 30, 0x301010));
  put("config/unregister_n.png", SolidPng(50, 30, 0x401010));
  put("config/change_server_d.png", SolidPng(40, 20, 0x103010));
  put("config/change_server_n.png", SolidPng(40, 20, 0x104010));
  return entries;
}

GameMachine::GameMachine(const Entries& entries) {
  platform.SetCurrentDirectory(dir.Path());
  platform.SetDesktopDirectory(dir.Path());
  // The skin travels as a zip appended to the executable, and the file name given here is the
  // caption the tests expect on message boxes.
  platform.SetExecutablePath(dir.Write("app/game.client", MakePeImage() + MakeZip(entries)));
  platform.Desktop().SetWorkArea(Rect{0, 0, 1920, 1040});
  platform.Desktop().SetScreenSize(Size{1920, 1080});
  // Needs the executable path set above. The chain stops at the first step that fails and leaves
  // `configured` false; nothing is thrown, so a test has to check it.
  configured = OpenSkinPackage(config, platform) && ReadConfiguration(config, platform) && ParseConfiguration(config);
}

int GameMachine::Run(const std::function<void(CGameDialog&)>& body) {
  // Kept in the member, so the window object outlives the modal loop and is replaced by the next
  // Run.
  game_ = std::make_unique<CGameDialog>(platform, Context());
  game_->SetGameUrl(gameUrl);
  return RunModal(*game_, [&] { body(*game_); });
}

int GameMachine::RunModal(Dialog& window, const std::function<void()>& body) {
  // Queued before DoModal, which does not return until the window ends. A failed ASSERT in the
  // body leaves just the body, so the check after it still ends the window.
  platform.Script([&] {
    platform.Desktop().Settle();
    body();
    if (!window.ModalEnded()) window.EndDialog(kIdCancel);
  });
  return window.DoModal();
}

Point GameMachine::Centre(const Window& window) const {
  const Rect client = window.GetClientRect();
  return window.ClientToScreen(Point{client.Width() / 2, client.Height() / 2});
}

void GameMachine::ClickOn(const Window& window) { platform.Desktop().Click(Centre(window)); }

CxSkinButton* ButtonWithId(const CGameDialog& game, int id, int nth) {
  // `nth` counts down on matching ids alone: nth = 1 passes over the first match and returns the
  // second. The title bar keeps ownership of the button.
  for (const auto& button : game.TitleBar().Buttons()) {
    if (button->GetDlgCtrlID() == id && nth-- == 0) return button.get();
  }
  return nullptr;
}

}  // namespace mc::test
