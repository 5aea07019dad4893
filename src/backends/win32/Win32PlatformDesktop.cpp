// Win32 backend, windows on the desktop: work area and screen (the primary monitor), frames,
// system colours, the menu font, font metrics (GDI), bitmap canvases, tooltips, shell opens,
// the pointer's position, the double-click rule and timers (USER32 timers of the windows).
#include "backends/win32/Win32Api.h"

#include <shellapi.h>

#include <algorithm>

#include "backends/win32/Win32Canvas.h"
#include "backends/win32/Win32Platform.h"
#include "backends/win32/Win32Text.h"
#include "backends/win32/Win32ToolTipPeer.h"
#include "backends/win32/Win32WindowPeer.h"
#include "system/AsciiCase.h"
#include "toolkit/Window.h"

namespace mc {
namespace {

int SysColourIndex(SysColour which) {
  switch (which) {
    case SysColour::kWindow:
      return COLOR_WINDOW;
    case SysColour::kWindowText:
      return COLOR_WINDOWTEXT;
    case SysColour::kButtonFace:
      return COLOR_BTNFACE;
    case SysColour::kButtonText:
      return COLOR_BTNTEXT;
    case SysColour::kButtonHighlight:
      return COLOR_BTNHIGHLIGHT;
    case SysColour::kGrayText:
      return COLOR_GRAYTEXT;
  }
  return COLOR_BTNFACE;
}

// Only web addresses are handed to the shell here: a mail address opens no program of the
// user's choice on this desktop's behalf.
bool IsWebAddress(const std::string& address) {
  const std::string scheme = AsciiLower(address.substr(0, address.find(':')));
  return address.find(':') != std::string::npos && (scheme == "http" || scheme == "https");
}

}  // namespace

Rect Win32Platform::WorkAreaImpl() const {
  RECT area{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return Rect::At(Point{}, ScreenSizeImpl());
  return Rect{area.left, area.top, area.right, area.bottom};
}

Size Win32Platform::ScreenSizeImpl() const {
  return Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

Rect Win32Platform::FrameInsetsImpl(uint32_t style) const {
  const WindowKind kind = (style & kStyleChild) != 0 ? WindowKind::kChild : WindowKind::kTopLevel;
  if (kind == WindowKind::kChild) return {};
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, NativeStyle(style, kind), FALSE, 0);
  return Rect{-frame.left, -frame.top, frame.right, frame.bottom};
}

Colour Win32Platform::SysColourImpl(SysColour which) const {
  return Colour::FromColorRef(GetSysColor(SysColourIndex(which)));
}

// The system's double-click rectangle is centred on the first press: half its size either way.
DoubleClickRule Win32Platform::DoubleClickRuleImpl() const {
  const int distance = std::max(GetSystemMetrics(SM_CXDOUBLECLK), GetSystemMetrics(SM_CYDOUBLECLK)) / 2;
  return DoubleClickRule{static_cast<uint32_t>(GetDoubleClickTime()), distance};
}

Font Win32Platform::MenuFontImpl() const {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  Font font;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return font;
  const LOGFONTW& menu = metrics.lfMenuFont;
  font.faceGbk = GbkFromWide(menu.lfFaceName);
  // A negative height is the characters' height; a positive one includes the internal leading.
  font.heightPx = menu.lfHeight < 0 ? -menu.lfHeight : menu.lfHeight;
  if (font.heightPx == 0) font.heightPx = 12;
  font.weight = menu.lfWeight > 0 ? static_cast<int>(menu.lfWeight) : 400;
  return font;
}

FontMetrics Win32Platform::FontMetricsImpl(const Font& font) const {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT gdiFont = CreateGdiFont(font);
  HGDIOBJ previous = SelectObject(dc, gdiFont);
  TEXTMETRICW text{};
  GetTextMetricsW(dc, &text);
  // The average width of the Latin letters, rounded as the window system rounds it.
  static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{};
  GetTextExtentPoint32W(dc, kLetters, 52, &extent);
  SelectObject(dc, previous);
  DeleteObject(gdiFont);
  DeleteDC(dc);
  return FontMetrics{(extent.cx / 26 + 1) / 2, static_cast<int>(text.tmHeight)};
}

std::unique_ptr<Canvas> Win32Platform::CreateBitmapCanvasImpl(Bitmap& target) {
  return std::make_unique<Win32Canvas>(target.Data(), target.Width(), target.Height());
}

std::unique_ptr<ToolTipPeer> Win32Platform::CreateToolTipPeerImpl(Window& parent) {
  return Win32ToolTipPeer::Make(parent);
}

bool Win32Platform::ShellOpenImpl(const std::string& addressGbk) {
  if (!IsWebAddress(addressGbk)) return false;
  const std::wstring address = WideFromGbk(addressGbk);
  const auto result =
      reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

std::optional<Point> Win32Platform::CursorPosImpl() const {
  POINT at{};
  if (!::GetCursorPos(&at)) return std::nullopt;
  return Point{at.x, at.y};
}

// A timer set again with its id starts over with the new period, as the system's timers do.
bool Win32Platform::SetTimerImpl(Window& window, int id, unsigned ms) {
  HWND hwnd = Win32WindowPeer::HwndOf(window);
  return hwnd != nullptr && ::SetTimer(hwnd, static_cast<UINT_PTR>(static_cast<unsigned>(id)), ms, nullptr) != 0;
}

void Win32Platform::KillTimerImpl(Window& window, int id) {
  if (HWND hwnd = Win32WindowPeer::HwndOf(window)) ::KillTimer(hwnd, static_cast<UINT_PTR>(static_cast<unsigned>(id)));
}

}  // namespace mc
