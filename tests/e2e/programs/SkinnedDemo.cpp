// skinned-demo pair PICTURE.png ADDRESS
//   A translucent window of the picture (title "mc-translucent") with its companion
//   ("mc-companion"), which carries two skin buttons: command 201 at (60, 200) and command 202,
//   which opens ADDRESS, at (260, 200), both 80 x 30. Prints "command ID" for every command.
// skinned-demo below X Y WIDTH HEIGHT
//   A plain window ("mc-below") at that rectangle that prints "press X Y" (screen) per press.
// Both run until they are killed.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "backends/gtk/GtkPlatform.h"
#include "platform/Canvas.h"
#include "platform/Png.h"
#include "res/DialogTemplates.h"
#include "ui/SkinButton.h"
#include "ui/StandardDialog.h"
#include "ui/TranslucentDialog.h"

namespace {

using namespace mc;

constexpr Colour kKey{0, 255, 0};
constexpr Colour kBelow{192, 64, 192};

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  // Flushed per line, because the program runs until it is killed and text still in the buffer
  // would be lost.
  std::fflush(stdout);
}

Bitmap Solid(int width, int height, Colour colour) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, colour.ToArgb());
  }
  return bitmap;
}

// Reports the commands of its two buttons. The buttons are members created in OnInitDialog, when
// the dialog can serve as their parent.
class DemoCompanion : public CStandardDialog {
 public:
  DemoCompanion(Platform& platform, Window* parent, std::string address)
      : CStandardDialog(platform, res::LauncherCompanionTemplate(), parent, kKey),
        address_(std::move(address)),
        command_(platform),
        link_(platform) {}

 protected:
  bool OnInitDialog() override {
    CStandardDialog::OnInitDialog();
    SetWindowText("mc-companion");
    // The rectangle gives left, top, right and bottom: 60 + 80 = 140 and 200 + 30 = 230, so the 80
    // x 30 pictures fit it exactly.
    command_.Create("", kStyleChild | kStyleVisible, Rect{60, 200, 140, 230}, this, 201);
    // The second picture is the first at half brightness, which lets the two states be told apart
    // by colour; there is no third.
    command_.SetStateBitmaps(Solid(80, 30, Colour{240, 160, 32}), Solid(80, 30, Colour{120, 80, 16}), std::nullopt);
    command_.SetTip("command");
    link_.Create("", kStyleChild | kStyleVisible, Rect{260, 200, 340, 230}, this, 202);
    link_.SetStateBitmaps(Solid(80, 30, Colour{32, 200, 220}), Solid(80, 30, Colour{16, 100, 110}), std::nullopt);
    link_.SetLinkUrl(address_);
    return true;
  }
  // Prints before the base class handles the command, so the line is out whatever that handling
  // does.
  bool OnCommand(int id, int notifyCode) override {
    Say("command " + std::to_string(id));
    return CStandardDialog::OnCommand(id, notifyCode);
  }

 private:
  std::string address_;
  CxSkinButton command_;
  CxSkinButton link_;
};

class DemoTranslucent : public CTranslucentDialog {
 public:
  DemoTranslucent(Platform& platform, Bitmap picture, std::string address)
      : CTranslucentDialog(platform, std::move(picture)), address_(std::move(address)) {}

 protected:
  // The new companion gets this window both as parent and as translucent owner, and its own copy
  // of the address. Ownership passes to the caller.
  std::unique_ptr<CStandardDialog> CreateCompanion() override {
    auto companion = std::make_unique<DemoCompanion>(GetPlatform(), this, address_);
    companion->SetTranslucentOwner(this);
    return companion;
  }
  void PrepareElements() override {}
  bool OnInitDialog() override {
    SetWindowText("mc-translucent");
    return CTranslucentDialog::OnInitDialog();
  }

 private:
  std::string address_;
};

class Below : public Dialog {
 public:
  Below(Platform& platform, const Rect& rect)
      : Dialog(platform, WindowParams{WindowKind::kTopLevel, "mc-below", rect}) {}

 protected:
  // The same colour answers every request, whichever control or part asks, so the window can be
  // recognised by it on the screen.
  Colour OnCtlColor(Canvas*, Window*, CtlColor) override { return kBelow; }
  void OnLButtonDown(unsigned, Point point) override {
    // Presses arrive in client coordinates. If the client area starts at (100, 50), a press at
    // (10, 20) prints "press 110 70".
    const Point screen = ClientToScreen(point);
    Say("press " + std::to_string(screen.x) + " " + std::to_string(screen.y));
  }
};

// Returns the exit code: 2 when the picture cannot be decoded, 0 once the dialog has closed.
int RunPair(Platform& platform, const char* picturePath, const char* address) {
  std::ifstream file(picturePath, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. A file that cannot be opened reads as zero bytes and is left to the decoder.
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::optional<Bitmap> picture = DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!picture) {
    std::fprintf(stderr, "cannot decode %s\n", picturePath);
    return 2;
  }
  DemoTranslucent dialog(platform, std::move(*picture), address);
  dialog.DoModal();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  auto platform = mc::GtkPlatform::Create();
  if (!platform) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  // The count includes the program's name, so two arguments after "pair" make 4 and four after
  // "below" make 6. A wrong count falls through to the usage text.
  if (mode == "pair" && argc == 4) return RunPair(*platform, argv[2], argv[3]);
  if (mode == "below" && argc == 6) {
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    // Width and height become right and bottom edges: "below 100 50 300 200" gives Rect{100, 50,
    // 400, 250}. Text that is not a number counts as 0.
    Below below(*platform, mc::Rect{x, y, x + std::atoi(argv[4]), y + std::atoi(argv[5])});
    below.DoModal();
    return 0;
  }
  std::fprintf(stderr, "usage: skinned-demo pair PICTURE.png ADDRESS | below X Y WIDTH HEIGHT\n");
  return 2;
}
