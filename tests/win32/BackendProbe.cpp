// Drives the Win32 backend through one case for backend_test.py: `backend-probe CASE DONE_FILE`.
// It prints what it sees, one fact a line, flushed at once, and keeps its windows up until the
// driver has made DONE_FILE (the driver looks at the screen and sends input meanwhile).
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "backends/win32/Win32Api.h"

#include <commctrl.h>

#include "backends/win32/Win32Platform.h"
#include "platform/Canvas.h"
#include "platform/Codepage.h"
#include "platform/DesktopInstance.h"
#include "platform/DesktopPlatform.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Dialog.h"
#include "toolkit/ToolTip.h"
#include "toolkit/TrayIcon.h"
#include "toolkit/Window.h"

namespace mc {
namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string RectText(const Rect& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
         std::to_string(r.bottom);
}

// A pop-up window without frame at `rect`, hidden.
WindowParams PopupParams(const Rect& rect) {
  WindowParams params;
  params.kind = WindowKind::kPopup;
  params.rect = rect;
  params.style = kStylePopup;
  return params;
}

// A window whose handlers the case sets.
class ProbeWindow : public Window {
 public:
  using Window::Window;
  std::function<void(Canvas&)> paint;
  std::function<void(int)> timer;
  std::function<void(unsigned, uint64_t, uint64_t)> posted;
  std::function<HitTest(Point)> hitTest;
  std::function<void(SizingEdge, Rect&)> sizing;
  std::function<void(int, int)> sized;
  std::function<void(const char*, Point)> mouse;
  std::function<void(int, int)> command;
  bool doubleClicks = false;

  bool WantsDoubleClicks() const override { return doubleClicks; }

  bool Open(const Rect& rect, uint32_t style, uint32_t exStyle = 0, WindowKind kind = WindowKind::kPopup) {
    WindowParams params;
    params.kind = kind;
    params.rect = rect;
    params.style = style;
    params.exStyle = exStyle;
    return Create(params, nullptr);
  }

 protected:
  void OnPaint(Canvas& canvas) override {
    if (paint) paint(canvas);
  }
  void OnTimer(int id) override {
    if (timer) timer(id);
  }
  void OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam) override {
    if (posted) posted(message, wParam, lParam);
  }
  HitTest OnNcHitTest(Point screen) override { return hitTest ? hitTest(screen) : HitTest::kClient; }
  void OnNcLButtonDown(HitTest hit, Point) override {
    if (const auto edge = SizingEdgeOf(hit)) BeginResizeDrag(*edge);
  }
  void OnSizing(SizingEdge edge, Rect& proposed) override {
    if (sizing) sizing(edge, proposed);
  }
  void OnSize(int, int cx, int cy) override {
    if (sized) sized(cx, cy);
  }
  void OnLButtonDown(unsigned, Point point) override { Mouse("down", point); }
  void OnLButtonUp(unsigned, Point point) override { Mouse("up", point); }
  void OnLButtonDblClk(unsigned, Point point) override { Mouse("dblclk", point); }
  bool OnCommand(int id, int notifyCode) override {
    if (command) command(id, notifyCode);
    return command != nullptr;
  }

 private:
  void Mouse(const char* what, Point point) {
    if (mouse) mouse(what, point);
  }
};

bool FileExists(const std::string& unixPath) {
  std::wstring path = L"Z:";
  for (char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Runs the message loop until the driver has made `doneFile`.
void RunUntilDone(Win32Platform& platform, const std::string& doneFile) {
  bool done = false;
  ProbeWindow watcher(platform);
  watcher.Open(Rect{0, 0, 1, 1}, kStylePopup);
  watcher.timer = [&](int) { done = done || FileExists(doneFile); };
  watcher.SetTimer(1, 50);
  platform.PumpUntil(done);
}

void FillWith(ProbeWindow& window, Colour colour) {
  window.paint = [&window, colour](Canvas& canvas) { canvas.FillRect(window.GetClientRect(), colour); };
}

// An opaque red window with a layered window over part of it whose layer is blue at half alpha.
int LayeredCase(Win32Platform& platform, const std::string& doneFile) {
  ProbeWindow below(platform);
  FillWith(below, Colour{255, 0, 0});
  if (!below.Open(Rect{0, 0, 400, 300}, kStylePopup | kStyleVisible)) return 1;
  ProbeWindow layered(platform);
  if (!layered.Open(Rect{100, 100, 200, 200}, kStylePopup, kExStyleLayered)) return 1;
  Bitmap layer(100, 100);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) layer.SetPixel(x, y, x < 50 ? 0x80000080u : 0x00000000u);  // left half only
  }
  BlendFunction blend;
  blend.alphaFormat = kAlphaFormatSource;
  Say(std::string("layer ") + (layered.UpdateLayeredWindow(layer, Point{100, 100}, blend) ? "applied" : "refused"));
  layered.ShowWindow(ShowState::kShow);
  Say("window " + RectText(layered.GetWindowRect()));
  Say(std::string("hit left ") + (layered.HitTestShape(Point{10, 50}) ? "yes" : "no") + " right " +
      (layered.HitTestShape(Point{90, 50}) ? "yes" : "no"));
  Say("ready");
  RunUntilDone(platform, doneFile);
  return 0;
}

// A layered picture with an owned window made before the picture is first shown: the owned one
// stays above it, as owned windows stay above their owners.
int OwnedAboveLayerCase(Win32Platform& platform, const std::string& doneFile) {
  ProbeWindow picture(platform);
  if (!picture.Open(Rect{100, 100, 300, 300}, kStylePopup, 0, WindowKind::kTopLevel)) return 1;
  ProbeWindow owned(platform);
  FillWith(owned, Colour{0, 255, 0});
  WindowParams params = PopupParams(Rect{150, 150, 250, 250});
  params.visible = true;
  if (!owned.Create(params, &picture)) return 1;
  picture.ModifyStyleEx(0, kExStyleLayered);
  Bitmap layer(200, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) layer.SetPixel(x, y, 0xFFFF0000u);
  }
  picture.UpdateLayeredWindow(layer, Point{100, 100}, BlendFunction{0, 0, 255, kAlphaFormatSource});
  picture.ShowWindow(ShowState::kShow);
  Say("ready");
  RunUntilDone(platform, doneFile);
  return 0;
}

// A window painted red around a green square, red being its colour key: only the square shows
// and takes clicks.
int ColourKeyCase(Win32Platform& platform, const std::string& doneFile) {
  ProbeWindow keyed(platform);
  keyed.paint = [&keyed](Canvas& canvas) {
    canvas.FillRect(keyed.GetClientRect(), Colour{255, 0, 0});
    canvas.FillRect(Rect{50, 50, 150, 150}, Colour{0, 255, 0});
  };
  if (!keyed.Open(Rect{100, 100, 300, 300}, kStylePopup, kExStyleLayered)) return 1;
  Say(std::string("key ") +
      (keyed.SetLayeredWindowAttributes(Colour{255, 0, 0}, 255, kLayeredColourKey) ? "applied" : "refused"));
  keyed.ShowWindow(ShowState::kShow);
  keyed.UpdateWindow();
  Say(std::string("hit square ") + (keyed.HitTestShape(Point{100, 100}) ? "yes" : "no") + " key " +
      (keyed.HitTestShape(Point{10, 10}) ? "yes" : "no"));
  Say("ready");
  RunUntilDone(platform, doneFile);
  return 0;
}

// The text of the first static control of `box`.
std::wstring StaticText(HWND box) {
  struct Found {
    std::wstring text;
  } found;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM data) -> BOOL {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (lstrcmpiW(name, L"Static") != 0) return TRUE;
        wchar_t text[256] = {};
        GetWindowTextW(child, text, 256);
        if (text[0] == 0) return TRUE;  // the icon
        reinterpret_cast<Found*>(data)->text = text;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.text;
}

// This process's message box captioned `caption`, or null: another copy of the probe may show
// one of the same caption.
HWND OwnMessageBox(const std::wstring& caption) {
  for (HWND box = FindWindowExW(nullptr, nullptr, L"#32770", caption.c_str()); box != nullptr;
       box = FindWindowExW(nullptr, box, L"#32770", caption.c_str())) {
    DWORD process = 0;
    GetWindowThreadProcessId(box, &process);
    if (process == GetCurrentProcessId()) return box;
  }
  return nullptr;
}

// Waits for the message box captioned `caption`, says its text and, once the driver has made
// `doneFile` (at once when that is empty), presses its button.
void AnswerMessageBox(const std::wstring& caption, const std::string& doneFile) {
  HWND box = nullptr;
  for (int i = 0; i < 400 && box == nullptr; ++i) {
    box = OwnMessageBox(caption);
    if (box == nullptr) Sleep(25);
  }
  if (box == nullptr) {
    Say("no box");
    return;
  }
  // The box is found as soon as it exists; its text control may be filled a moment later.
  std::wstring text = StaticText(box);
  for (int i = 0; i < 400 && text.empty(); ++i) {
    Sleep(25);
    text = StaticText(box);
  }
  Say("text " + Utf16ToUtf8(std::u16string(text.begin(), text.end())));
  Say("ready");
  while (!doneFile.empty() && !FileExists(doneFile)) Sleep(25);
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// A message box with a Chinese text: a thread finds the box, reads its text and, once the
// driver has seen it, presses its button.
int MessageBoxCase(Win32Platform& platform, const std::string& doneFile) {
  std::thread reader(AnswerMessageBox, std::wstring(L"\u5fae\u7aef"), doneFile);
  const int answer =
      platform.MessageBox(nullptr, Utf8ToGbk("客户端已在运行"), Utf8ToGbk("微端"), kMbOk | kMbIconInformation);
  reader.join();
  Say("answer " + std::to_string(answer));
  return 0;
}

// One running copy: the first claims it and waits minimised; a second one finds it, has its
// window restored, tells the player and ends.
int InstanceCase(Win32Platform& platform, const std::string& doneFile) {
  std::unique_ptr<DesktopInstance> instance = ClaimDesktopInstance(platform, Utf8ToGbk("已有一个在运行"));
  if (!instance) {
    Say("refused");
    return 0;
  }
  ProbeWindow window(platform);
  FillWith(window, Colour{0, 0, 255});
  if (!window.Open(Rect{100, 100, 300, 300}, kStylePopup, 0, WindowKind::kTopLevel)) return 1;
  window.ShowWindow(ShowState::kMinimize);
  window.sized = [](int cx, int cy) { Say("size " + std::to_string(cx) + " " + std::to_string(cy)); };
  Say("claimed");
  RunUntilDone(platform, doneFile);
  return 0;
}

// A notification-area icon whose owner hears of the mouse events on it; the driver clicks it.
int TrayCase(Win32Platform& platform, const std::string& doneFile) {
  ProbeWindow owner(platform);
  if (!owner.Open(Rect{0, 0, 100, 100}, kStylePopup)) return 1;
  owner.posted = [](unsigned message, uint64_t wParam, uint64_t lParam) {
    Say("owner got " + std::to_string(message) + " " + std::to_string(wParam) + " " +
        std::to_string(static_cast<int>(TrayMouseMessage(lParam))));
  };
  TrayIconSettings settings;
  settings.id = 7;
  settings.callbackMessage = 0x8001;
  settings.icon = Bitmap(16, 16);
  settings.tipGbk = Utf8ToGbk("微端");
  TrayIcon icon;
  Say(std::string("added ") + (icon.Add(owner, settings) ? "yes" : "no"));
  Say(std::string("shown ") + (icon.IsShown() ? "yes" : "no"));
  Say(std::string("area ") + (platform.HasNotificationArea() ? "yes" : "no"));
  Say("ready");
  RunUntilDone(platform, doneFile);
  return 0;
}

// A popup menu of three items; the driver chooses one with the keyboard.
int MenuCase(Win32Platform& platform) {
  ProbeWindow owner(platform);
  FillWith(owner, Colour{0, 128, 0});
  if (!owner.Open(Rect{100, 100, 300, 300}, kStylePopup | kStyleVisible)) return 1;
  owner.SetFocus();
  PopupMenu menu;
  menu.AppendItem(11, Utf8ToGbk("一"));
  menu.AppendItem(12, Utf8ToGbk("二"));
  menu.AppendItem(13, Utf8ToGbk("三"));
  std::thread watcher([] {
    for (int i = 0; i < 400; ++i) {
      HWND shown = FindWindowW(L"#32768", nullptr);
      if (shown != nullptr && IsWindowVisible(shown)) {
        Say("ready");
        return;
      }
      Sleep(25);
    }
    Say("no menu");
  });
  const int chosen = platform.TrackPopupMenu(menu, Point{150, 150}, owner);
  watcher.join();
  Say("chosen " + std::to_string(chosen));
  return 0;
}

// A dialog whose answer comes from another thread as a posted message; a timer ticks meanwhile.
// Its handle stays known after it has gone.
class PostedAnswerDialog : public Dialog {
 public:
  explicit PostedAnswerDialog(Platform& platform) : Dialog(platform, PopupParams(Rect{100, 100, 300, 200})) {}
  ~PostedAnswerDialog() override {
    if (poster_.joinable()) poster_.join();
  }
  uint64_t Handle() const { return handle_; }

 protected:
  bool OnInitDialog() override {
    SetTimer(1, 20);
    handle_ = GetSafeHandle();
    // Posted once the timer has ticked, so the answer shows that the loop ran both.
    poster_ = std::thread([this] {
      while (ticks_ == 0) Sleep(5);
      Say(std::string("posted ") + (GetPlatform().PostMessage(handle_, 0x8002, 42, 0) ? "yes" : "no"));
    });
    return true;
  }
  void OnTimer(int) override { ++ticks_; }
  void OnPostedMessage(unsigned message, uint64_t wParam, uint64_t) override {
    if (message != 0x8002) return;
    EndDialog(static_cast<int>(wParam));
  }

 private:
  std::thread poster_;
  std::atomic<int> ticks_ = 0;
  uint64_t handle_ = 0;
};

// A dialog that says when it is up; Escape, pressed by the driver, cancels it.
class KeyedDialog : public Dialog {
 public:
  explicit KeyedDialog(Platform& platform) : Dialog(platform, PopupParams(Rect{100, 100, 300, 200})) {}

 protected:
  bool OnInitDialog() override {
    GetPlatform().PostMessage(GetSafeHandle(), 0x8003, 0, 0);  // arrives once the loop runs
    return true;
  }
  void OnPostedMessage(unsigned message, uint64_t, uint64_t) override {
    if (message == 0x8003) Say("ready");
  }
};

int DialogKeysCase(Win32Platform& platform) {
  KeyedDialog dialog(platform);
  Say("result " + std::to_string(dialog.DoModal()));
  return 0;
}

int ModalCase(Win32Platform& platform) {
  PostedAnswerDialog dialog(platform);
  Say("result " + std::to_string(dialog.DoModal()));
  Say(std::string("stale post ") + (platform.PostMessage(dialog.Handle(), 0x8002, 0, 0) ? "taken" : "refused"));
  return 0;
}

std::string Hex(uint32_t pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", pixel);
  return text;
}

// Drawing into a bitmap: text onto a transparent picture (a layer's) comes out opaque where it
// is drawn and leaves the rest transparent; bitmaps copy, blend by their alpha and stretch
// pixel by pixel.
int CanvasCase(Win32Platform& platform) {
  Bitmap layer(60, 30);
  {
    std::unique_ptr<Canvas> canvas = platform.CreateBitmapCanvas(layer);
    canvas->SetBackgroundMode(BackgroundMode::kTransparent);
    canvas->SetTextColour(Colour{255, 255, 255});
    // The font the program draws its own text in: under Wine, only it reaches a CJK face.
    Font font = platform.GetMenuFont();
    font.heightPx = 20;
    font.weight = 700;
    canvas->SetFont(font);
    canvas->DrawText(Utf8ToGbk("游戏"), Rect{0, 0, 60, 30}, kTextLeft | kTextTop | kTextSingleLine);
  }
  int opaque = 0;
  int clear = 0;
  for (uint32_t p : layer.Pixels()) {
    if ((p >> 24) == 0xFF && (p & 0xFFFFFF) == 0xFFFFFF) ++opaque;
    if (p == 0) ++clear;
  }
  Say(std::string("text opaque ") + (opaque > 20 ? "yes" : "no") + " clear " + (clear > 900 ? "yes" : "no"));

  Bitmap picture(4, 2);
  {
    std::unique_ptr<Canvas> canvas = platform.CreateBitmapCanvas(picture);
    canvas->FillRect(Rect{0, 0, 4, 2}, Colour{255, 0, 0});
    Bitmap half(1, 1);
    half.SetPixel(0, 0, 0x80000080u);  // blue at half alpha
    canvas->StretchBitmap(half, Rect{0, 0, 1, 1}, Rect{0, 0, 2, 2}, BitmapMode::kBlend);
    canvas->StretchBitmap(half, Rect{0, 0, 1, 1}, Rect{2, 0, 3, 1}, BitmapMode::kCopy);
  }
  Say("blend " + Hex(picture.Pixel(0, 0)) + " " + Hex(picture.Pixel(1, 1)) + " copy " + Hex(picture.Pixel(2, 0)) +
      " untouched " + Hex(picture.Pixel(3, 1)));
  return 0;
}

// The program's paths, and what the shell is asked to open.
int PathsCase(Win32Platform& platform) {
  Say("executable " + platform.ExecutablePath());
  Say("current " + platform.CurrentDirectory());
  const std::string desktop = platform.DesktopDirectory();
  Say(std::string("desktop ") + (!desktop.empty() && platform.FileHasAttributes(desktop) ? "exists" : "missing"));
  Say(std::string("open mail ") + (platform.ShellOpen("mailto:player@example.com") ? "yes" : "no") + " program " +
      (platform.ShellOpen("C:\\windows\\notepad.exe") ? "yes" : "no") + " file " +
      (platform.ShellOpen("file:///C:/windows/notepad.exe") ? "yes" : "no"));
  return 0;
}

// The work area is the desktop's, not the screen: a taskbar along the bottom (set here as the
// shell sets it, for this session only) leaves the rest.
int WorkAreaCase(Win32Platform& platform) {
  const Size screen = platform.GetScreenSize();
  Say("screen " + std::to_string(screen.cx) + " " + std::to_string(screen.cy));
  Say("work " + RectText(platform.GetWorkArea()));
  RECT withTaskbar{0, 0, screen.cx, screen.cy - 40};
  if (!SystemParametersInfoW(SPI_SETWORKAREA, 0, &withTaskbar, 0)) return 1;
  Say("taskbar work " + RectText(platform.GetWorkArea()));
  return 0;
}

// The client area of a window with the desktop's frame, as the desktop has it.
Rect NativeClientRect(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return Rect{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

// A framed window with a Chinese title through its show states: its rectangle is its client
// area, the frame lying outside, and the sizes it hears of follow the states.
int ShowStatesCase(Win32Platform& platform) {
  ProbeWindow window(platform);
  FillWith(window, Colour{0, 0, 128});
  window.sized = [](int cx, int cy) { Say("size " + std::to_string(cx) + " " + std::to_string(cy)); };
  WindowParams params;
  params.text = Utf8ToGbk("苍穹之城");
  params.rect = Rect{200, 150, 600, 450};
  params.style = kStyleCaption | kStyleSysMenu | kStyleThickFrame | kStyleMinimizeBox | kStyleMaximizeBox;
  if (!window.Create(params, nullptr)) return 1;
  window.ShowWindow(ShowState::kShowNormal);
  HWND hwnd = FindWindowW(nullptr, L"\u82cd\u7a79\u4e4b\u57ce");
  Say(std::string("found ") + (hwnd != nullptr ? "yes" : "no"));
  if (hwnd == nullptr) return 1;
  Say("client " + RectText(NativeClientRect(hwnd)));
  const Rect frame = platform.AdjustWindowRect(window.GetWindowRect(), window.GetStyle());
  RECT native{};
  GetWindowRect(hwnd, &native);
  Say(std::string("frame ") +
      (frame == Rect{native.left, native.top, native.right, native.bottom} ? "matches" : "differs"));
  window.ShowWindow(ShowState::kMaximize);
  const Rect work = platform.GetWorkArea();
  Say(std::string("maximised ") + (IsZoomed(hwnd) ? "yes" : "no") + " covers work area " +
      (window.GetWindowRect().Width() >= work.Width() - 16 ? "yes" : "no"));
  window.ShowWindow(ShowState::kRestore);
  Say("restored " + RectText(window.GetWindowRect()));
  // Full screen keeps the window above the taskbar; the rectangle stays the program's.
  window.SetFullScreenState(true);
  const bool above = (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  window.SetFullScreenState(false);
  Say(std::string("full screen above ") + (above ? "yes" : "no") + " after " +
      ((GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ? "yes" : "no") + " " +
      RectText(window.GetWindowRect()));
  window.ShowWindow(ShowState::kMinimize);
  Say(std::string("minimised ") + (IsIconic(hwnd) ? "yes" : "no"));
  // The desktop restores it, as a click on its taskbar button would.
  ShowWindow(hwnd, SW_RESTORE);
  Say(std::string("state ") + (window.GetShowState() == ShowState::kShowNormal ? "normal" : "other") + " " +
      RectText(window.GetWindowRect()));
  return 0;
}

// A window with a tip: a thread reports the tip's text once the tip shows.
int ToolTipCase(Win32Platform& platform, const std::string& doneFile) {
  ProbeWindow tool(platform);
  FillWith(tool, Colour{0, 128, 128});
  if (!tool.Open(Rect{100, 100, 300, 300}, kStylePopup | kStyleVisible)) return 1;
  ToolTip tip;
  if (!tip.Create(tool)) return 1;
  Say(std::string("tool ") + (tip.AddTool(tool, tool.GetClientRect(), Utf8ToGbk("开始游戏")) ? "added" : "refused"));
  tip.Activate(true);
  std::thread watcher([] {
    for (int i = 0; i < 1200; ++i) {
      HWND shown = FindWindowW(TOOLTIPS_CLASSW, nullptr);
      wchar_t text[64] = {};
      if (shown != nullptr && IsWindowVisible(shown) && GetWindowTextW(shown, text, 64) > 0) {
        Say("tip " + Utf16ToUtf8(std::u16string(text, text + lstrlenW(text))));
        return;
      }
      Sleep(25);
    }
    Say("no tip");
  });
  Say("ready");
  RunUntilDone(platform, doneFile);
  watcher.join();
  return 0;
}

// A window with a child that takes double clicks and a combo box: the driver clicks the child
// and chooses an entry of the combo box.
int InputCase(Win32Platform& platform, const std::string& doneFile) {
  ProbeWindow top(platform);
  FillWith(top, Colour{64, 64, 64});
  if (!top.Open(Rect{100, 100, 400, 400}, kStylePopup | kStyleVisible)) return 1;
  ProbeWindow child(platform);
  FillWith(child, Colour{255, 255, 0});
  child.doubleClicks = true;
  child.mouse = [](const char* what, Point p) {
    Say(std::string("child ") + what + " " + std::to_string(p.x) + " " + std::to_string(p.y));
  };
  WindowParams params;
  params.kind = WindowKind::kChild;
  params.rect = Rect{50, 50, 150, 150};
  params.controlId = 5;
  params.visible = true;
  if (!child.Create(params, &top)) return 1;
  ComboBox combo(platform);
  const uint32_t comboStyle = static_cast<uint32_t>(kComboDropDownList) | kStyleVisible;
  if (!combo.Create(comboStyle, Rect{200, 20, 280, 120}, &top, 6, 24)) return 1;
  for (const char* entry : {"甲", "乙", "丙"}) combo.AddString(Utf8ToGbk(entry));
  top.command = [&combo](int id, int notifyCode) {
    Say("command " + std::to_string(id) + " " + std::to_string(notifyCode) + " chosen " +
        std::to_string(combo.GetCurSel()) + " " + GbkToUtf8(combo.GetLBText(combo.GetCurSel())));
  };
  top.SetFocus();
  Say("ready");
  RunUntilDone(platform, doneFile);
  return 0;
}

// A frameless window that sizes itself from its bottom-right corner and keeps a minimum size.
int MinimumSizeCase(Win32Platform& platform, const std::string& doneFile) {
  ProbeWindow window(platform);
  FillWith(window, Colour{0, 0, 255});
  int steps = 0;
  window.hitTest = [&window](Point screen) {
    const Rect& r = window.GetWindowRect();
    return screen.x >= r.right - 16 && screen.y >= r.bottom - 16 ? HitTest::kBottomRight : HitTest::kClient;
  };
  window.sizing = [&steps](SizingEdge, Rect&) { ++steps; };
  window.sized = [](int cx, int cy) { Say("size " + std::to_string(cx) + " " + std::to_string(cy)); };
  if (!window.Open(Rect{100, 100, 400, 400}, kStylePopup | kStyleVisible)) return 1;
  window.SetMinimumSize(Size{200, 150});
  window.SetFocus();
  Say("ready");
  RunUntilDone(platform, doneFile);
  Say("steps " + std::to_string(steps));
  Say("rect " + RectText(window.GetWindowRect()));
  return 0;
}

}  // namespace
}  // namespace mc

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: backend-probe CASE [DONE_FILE]\n");
    return 2;
  }
  const std::string name = argv[1];
  const std::string doneFile = argc > 2 ? argv[2] : "";
  std::unique_ptr<mc::Platform> platform = mc::CreateDesktopPlatform();
  auto* win32 = dynamic_cast<mc::Win32Platform*>(platform.get());
  if (win32 == nullptr) {
    std::fprintf(stderr, "backend-probe: no desktop\n");
    return 1;
  }
  if (name == "layered") return mc::LayeredCase(*win32, doneFile);
  if (name == "messagebox") return mc::MessageBoxCase(*win32, doneFile);
  if (name == "tray") return mc::TrayCase(*win32, doneFile);
  if (name == "menu") return mc::MenuCase(*win32);
  if (name == "workarea") return mc::WorkAreaCase(*win32);
  if (name == "minsize") return mc::MinimumSizeCase(*win32, doneFile);
  if (name == "colourkey") return mc::ColourKeyCase(*win32, doneFile);
  if (name == "ownedabove") return mc::OwnedAboveLayerCase(*win32, doneFile);
  if (name == "input") return mc::InputCase(*win32, doneFile);
  if (name == "showstates") return mc::ShowStatesCase(*win32);
  if (name == "tooltip") return mc::ToolTipCase(*win32, doneFile);
  if (name == "paths") return mc::PathsCase(*win32);
  if (name == "modal") return mc::ModalCase(*win32);
  if (name == "canvas") return mc::CanvasCase(*win32);
  if (name == "dialogkeys") return mc::DialogKeysCase(*win32);
  if (name == "instance") {
    // A second copy's refusal is a message box captioned with the program's name.
    std::thread answerer(mc::AnswerMessageBox, std::wstring(L"win32-backend-probe"), std::string());
    answerer.detach();
    return mc::InstanceCase(*win32, doneFile);
  }
  std::fprintf(stderr, "backend-probe: no case %s\n", name.c_str());
  return 2;
}
