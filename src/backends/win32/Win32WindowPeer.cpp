// Win32 window peers: the program's window class, creation, text, show states, geometry (the
// Window's rectangle is its client area), styles, z-order, focus, cursors, painting into DIB
// sections, layered windows, the desktop's move and sizing loops with the minimum size, full
// screen, icons, and the native messages that become the Window's Dispatch... calls.
#include "backends/win32/Win32WindowPeer.h"

#include <windowsx.h>

#include <algorithm>
#include <map>
#include <utility>

#include "backends/win32/Win32Canvas.h"
#include "backends/win32/Win32ComboBoxPeer.h"
#include "backends/win32/Win32Dib.h"
#include "backends/win32/Win32Platform.h"
#include "backends/win32/Win32Text.h"
#include "platform/Timeline.h"
#include "toolkit/BrowserControl.h"

namespace mc {
namespace {

constexpr wchar_t kWindowClass[] = L"microclient.window";
// Posted to a layered window that was shown: by the time it arrives, a window the program
// shows from a layer has its first one.
constexpr UINT kEnsureLayeredVisible = WM_APP + 1;

std::map<const Window*, Win32WindowPeer*>& Peers() {
  static std::map<const Window*, Win32WindowPeer*> peers;
  return peers;
}

ATOM WindowClass(WNDPROC proc) {
  // No CS_DBLCLKS: every press arrives as a press, and the platform tells double clicks.
  static const ATOM atom = RegisterWindowClass(kWindowClass, proc, CS_HREDRAW | CS_VREDRAW);
  return atom;
}

LPCWSTR CursorId(CursorShape shape) {
  switch (shape) {
    case CursorShape::kArrow:
      return IDC_ARROW;
    case CursorShape::kHand:
      return IDC_HAND;
    case CursorShape::kWait:
      return IDC_WAIT;
    case CursorShape::kSizeAll:
      return IDC_SIZEALL;
    case CursorShape::kSizeWE:
      return IDC_SIZEWE;
    case CursorShape::kSizeNS:
      return IDC_SIZENS;
    case CursorShape::kSizeNWSE:
      return IDC_SIZENWSE;
    case CursorShape::kSizeNESW:
      return IDC_SIZENESW;
  }
  return IDC_ARROW;
}

ShowState NativeShowState(HWND hwnd) {
  return IsIconic(hwnd) ? ShowState::kMinimize : IsZoomed(hwnd) ? ShowState::kMaximize : ShowState::kShowNormal;
}

}  // namespace

DWORD NativeStyle(uint32_t style, WindowKind kind) {
  if (kind == WindowKind::kChild) return WS_CHILD | WS_CLIPSIBLINGS | (style & WS_CLIPCHILDREN);
  // The show state, the enabled state and the class's low word are not the frame's business;
  // the scroll bar is the program's own drawing.
  DWORD native = style & 0xFFFF0000u & ~(WS_VISIBLE | WS_DISABLED | WS_CHILD | WS_MINIMIZE | WS_MAXIMIZE | WS_VSCROLL);
  if ((native & WS_CAPTION) != WS_CAPTION) native |= WS_POPUP;
  return native;
}

// The transparent style means "paints no background" to the program; to the desktop it would
// also let the mouse through a layered window, so it stays the program's business.
DWORD NativeExStyle(uint32_t exStyle, WindowKind kind) {
  if (kind == WindowKind::kChild) return 0;
  return exStyle & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_APPWINDOW | WS_EX_LAYERED);
}

std::unique_ptr<WindowPeer> Win32WindowPeer::Make(Win32Platform& platform, Window& window, const WindowParams& params,
                                                  Window* parent) {
  const ATOM atom = WindowClass(WindowProc);
  if (atom == 0) return nullptr;
  HWND parentHwnd = nullptr;
  if (parent != nullptr) {
    parentHwnd = HwndOf(params.kind == WindowKind::kChild ? *parent : *parent->GetTopLevel());
    if (parentHwnd == nullptr) return nullptr;
  } else if (params.kind == WindowKind::kChild) {
    return nullptr;
  }
  const DWORD style = NativeStyle(params.style, params.kind);
  const DWORD exStyle = NativeExStyle(params.exStyle, params.kind);
  RECT frame{params.rect.left, params.rect.top, params.rect.right, params.rect.bottom};
  if (params.kind != WindowKind::kChild) AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const auto menu =
      params.kind == WindowKind::kChild ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(params.controlId)) : nullptr;
  HWND hwnd = CreateWindowExW(exStyle, MAKEINTATOM(atom), WideFromGbk(params.text).c_str(), style, frame.left,
                              frame.top, frame.right - frame.left, frame.bottom - frame.top, parentHwnd, menu,
                              GetModuleHandleW(nullptr), nullptr);
  if (hwnd == nullptr) return nullptr;
  return std::make_unique<Win32WindowPeer>(platform, window, hwnd);
}

Win32WindowPeer::Win32WindowPeer(Win32Platform& platform, Window& window, HWND hwnd)
    : platform_(platform), window_(window), hwnd_(hwnd) {
  Peers()[&window_] = this;
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32WindowPeer::~Win32WindowPeer() {
  Peers().erase(&window_);
  // Messages that destroying the window sends find no peer any more.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  if (icon_ != nullptr) DestroyIcon(icon_);
}

HWND Win32WindowPeer::HwndOf(const Window& window) {
  const auto it = Peers().find(&window);
  return it != Peers().end() ? it->second->hwnd_ : nullptr;
}

Window* Win32WindowPeer::WindowContaining(HWND hwnd) {
  const ATOM atom = WindowClass(WindowProc);
  for (HWND h = hwnd; h != nullptr; h = (GetWindowLongW(h, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(h) : nullptr) {
    if (GetClassLongPtrW(h, GCW_ATOM) != atom) continue;
    if (auto* peer = reinterpret_cast<Win32WindowPeer*>(GetWindowLongPtrW(h, GWLP_USERDATA))) return &peer->window_;
  }
  return nullptr;
}

RECT Win32WindowPeer::FrameAround(const Rect& client) const {
  RECT frame{client.left, client.top, client.right, client.bottom};
  if (IsTop()) {
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
  }
  return frame;
}

Rect Win32WindowPeer::NativeClientRect() const {
  RECT client{};
  GetClientRect(hwnd_, &client);
  POINT origin{0, 0};
  if (IsTop()) {
    ClientToScreen(hwnd_, &origin);
  } else {
    MapWindowPoints(hwnd_, GetParent(hwnd_), &origin, 1);
  }
  return Rect{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

void Win32WindowPeer::ApplyText(const std::string& gbk) { SetWindowTextW(hwnd_, WideFromGbk(gbk).c_str()); }

void Win32WindowPeer::ApplyShow(ShowState state) {
  int command = SW_SHOW;
  switch (state) {
    case ShowState::kHide:
      command = SW_HIDE;
      break;
    case ShowState::kShow:
      command = SW_SHOW;
      nativeState_ = NativeShowState(hwnd_);
      break;
    case ShowState::kShowNormal:
    case ShowState::kRestore:
      command = SW_SHOWNORMAL;
      nativeState_ = ShowState::kShowNormal;
      break;
    case ShowState::kMinimize:
      command = SW_MINIMIZE;
      nativeState_ = ShowState::kMinimize;
      break;
    case ShowState::kMaximize:
      command = SW_MAXIMIZE;
      nativeState_ = ShowState::kMaximize;
      break;
  }
  if (state != ShowState::kHide) EnsureLayeredVisible();
  ShowWindow(hwnd_, command);
  if (state != ShowState::kHide && layerShown_) RaiseOwnedWindows();
}

// The windows this one owns stay above it. A window shown from a layer may be put on the
// screen anew (Wine makes it again with an alpha channel) and come up above them otherwise.
void Win32WindowPeer::RaiseOwnedWindows() const {
  constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND candidate, LPARAM owner) -> BOOL {
        if (GetWindow(candidate, GW_OWNER) == reinterpret_cast<HWND>(owner) && IsWindowVisible(candidate)) {
          // Through the owner's place to the top: a move to where the system has it already
          // would not reach the screen.
          SetWindowPos(candidate, reinterpret_cast<HWND>(owner), 0, 0, 0, 0, kKeepPlace);
          SetWindowPos(candidate, HWND_TOP, 0, 0, 0, 0, kKeepPlace);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(hwnd_));
}

void Win32WindowPeer::ApplyRect(const Rect& rect) {
  if (!IsTop()) {
    SetWindowPos(hwnd_, nullptr, rect.left, rect.top, std::max(rect.Width(), 0), std::max(rect.Height(), 0),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  const RECT frame = FrameAround(rect);
  if (IsIconic(hwnd_)) {
    // A minimised window keeps the rectangle it comes back to, in workspace coordinates.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd_, &placement);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    placement.rcNormalPosition = frame;
    OffsetRect(&placement.rcNormalPosition, -work.left, -work.top);
    SetWindowPlacement(hwnd_, &placement);
    return;
  }
  SetWindowPos(hwnd_, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32WindowPeer::Invalidate() { InvalidateRect(hwnd_, nullptr, FALSE); }

void Win32WindowPeer::Update() { UpdateWindow(hwnd_); }

void Win32WindowPeer::ApplyStyle(uint32_t style, uint32_t exStyle) {
  const WindowKind kind = window_.GetKind();
  const DWORD state = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)) & (WS_VISIBLE | WS_DISABLED);
  SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(NativeStyle(style, kind) | state));
  // The topmost bit changes through SetWindowPos only.
  const DWORD oldEx = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE));
  const DWORD newEx = (NativeExStyle(exStyle, kind) & ~WS_EX_TOPMOST) | (oldEx & WS_EX_TOPMOST);
  if (newEx != oldEx) {
    // A window made layered anew has neither layer nor attributes.
    if ((newEx & WS_EX_LAYERED) != 0 && (oldEx & WS_EX_LAYERED) == 0) layerShown_ = attributesApplied_ = false;
    SetWindowLongW(hwnd_, GWL_EXSTYLE, static_cast<LONG>(newEx));
  }
  if (!IsTop()) {
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  const bool topmost = (exStyle & kExStyleTopmost) != 0 || fullScreen_;
  if (topmost != ((oldEx & WS_EX_TOPMOST) != 0)) {
    SetWindowPos(hwnd_, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // The client area stays where it was; the frame around it changed.
  if (!IsIconic(hwnd_)) {
    const RECT frame = FrameAround(window_.GetWindowRect());
    SetWindowPos(hwnd_, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if ((newEx & WS_EX_LAYERED) != 0 && IsWindowVisible(hwnd_)) EnsureLayeredVisible();
}

void Win32WindowPeer::ApplyEnabled(bool enabled) { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }

void Win32WindowPeer::ApplyZOrder(ZOrder order) {
  if (order != ZOrder::kTop && order != ZOrder::kBottom) return;  // topmost is a style: ApplyStyle
  SetWindowPos(hwnd_, order == ZOrder::kTop ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The web control's own window inside a browser control of this window.
HWND Win32WindowPeer::HostedControl() const {
  struct Search {
    HWND found = nullptr;
  } search;
  EnumChildWindows(
      hwnd_,
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (!IsWindowVisible(child) || GetClassLongPtrW(child, GCW_ATOM) == WindowClass(WindowProc)) return TRUE;
        if (dynamic_cast<BrowserControl*>(WindowContaining(GetParent(child))) == nullptr) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A window with a page is used as a browser is: the keys go to the page, not to the control
// that was clicked last; so focusing a window or a control of it gives the page the keyboard.
void Win32WindowPeer::ApplyFocus() {
  HWND top = IsTop() ? hwnd_ : GetAncestor(hwnd_, GA_ROOT);
  if (IsTop() && IsWindowVisible(hwnd_)) SetForegroundWindow(hwnd_);
  HWND page = HostedControl();
  if (page == nullptr) {
    if (auto* topPeer = reinterpret_cast<Win32WindowPeer*>(GetWindowLongPtrW(top, GWLP_USERDATA))) {
      page = topPeer->HostedControl();
    }
  }
  SetFocus(page != nullptr ? page : hwnd_);
}

void Win32WindowPeer::ApplyCursor(CursorShape shape) {
  cursor_ = shape;
  POINT at{};
  if (GetCapture() == hwnd_ || (GetCursorPos(&at) && WindowFromPoint(at) == hwnd_)) {
    SetCursor(LoadCursorW(nullptr, CursorId(shape)));
  }
}

void Win32WindowPeer::EnsureLayeredVisible() {
  if (!IsTop() || (GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) return;
  if (layerShown_ || attributesApplied_) return;
  PostMessageW(hwnd_, kEnsureLayeredVisible, 0, 0);
}

template <typename Visible>
void Win32WindowPeer::StoreShape(const uint32_t* pixels, int width, int height, Visible visible) {
  shape_.assign(static_cast<size_t>(width) * height, false);
  shapeSize_ = Size{width, height};
  for (size_t i = 0; i < shape_.size(); ++i) shape_[i] = visible(pixels[i]);
}

bool Win32WindowPeer::ApplyLayer(const Bitmap& layer, Point screenOrigin, const BlendFunction& blend) {
  if (!IsTop()) return false;
  const DWORD ex = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE));
  if (attributesApplied_) {
    // A window given attributes takes no layer until it is made layered anew.
    SetWindowLongW(hwnd_, GWL_EXSTYLE, static_cast<LONG>(ex & ~WS_EX_LAYERED));
    attributesApplied_ = false;
  }
  SetWindowLongW(hwnd_, GWL_EXSTYLE, static_cast<LONG>(ex | WS_EX_LAYERED));
  DibSection pixels(layer.Width(), layer.Height());
  if (!pixels.Valid()) return false;
  pixels.CopyFrom(layer);
  POINT destination{screenOrigin.x, screenOrigin.y};
  SIZE size{pixels.Width(), pixels.Height()};
  POINT source{0, 0};
  BLENDFUNCTION function{AC_SRC_OVER, 0, blend.constantAlpha,
                         static_cast<BYTE>((blend.alphaFormat & kAlphaFormatSource) != 0 ? AC_SRC_ALPHA : 0)};
  if (!UpdateLayeredWindow(hwnd_, nullptr, &destination, &size, pixels.Dc(), &source, 0, &function, ULW_ALPHA)) {
    return false;
  }
  if (!layerShown_ && IsWindowVisible(hwnd_)) RaiseOwnedWindows();
  layerShown_ = true;
  // The first picture of a layered window on screen is the launcher's: a start-up mark.
  static bool firstLayer = true;
  if (std::exchange(firstLayer, false)) TimelineMark("launcher shown");
  StoreShape(layer.Pixels().data(), layer.Width(), layer.Height(), [](uint32_t p) { return (p >> 24) != 0; });
  return true;
}

bool Win32WindowPeer::ApplyLayeredAttributes(Colour key, uint8_t alpha, unsigned flags) {
  if (!IsTop()) return false;
  const DWORD ex = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE));
  if (layerShown_) {
    SetWindowLongW(hwnd_, GWL_EXSTYLE, static_cast<LONG>(ex & ~WS_EX_LAYERED));
    layerShown_ = false;
    shape_.clear();
  }
  SetWindowLongW(hwnd_, GWL_EXSTYLE, static_cast<LONG>(ex | WS_EX_LAYERED));
  DWORD native = 0;
  if ((flags & kLayeredColourKey) != 0) native |= LWA_COLORKEY;
  if ((flags & kLayeredAlpha) != 0) native |= LWA_ALPHA;
  if (!SetLayeredWindowAttributes(hwnd_, key.ToColorRef(), alpha, native)) return false;
  attributesApplied_ = true;
  colourKeyed_ = (flags & kLayeredColourKey) != 0;
  keyRgb_ = key.ToArgb() & 0xFFFFFF;
  if (!colourKeyed_) shape_.clear();
  InvalidateRect(hwnd_, nullptr, FALSE);
  return true;
}

bool Win32WindowPeer::BeginMoveDrag() {
  if (!IsTop()) return false;
  ReleaseCapture();
  SendMessageW(hwnd_, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
  return true;
}

// The desktop's own sizing loop: each step comes back as WM_SIZING, through OnSizing.
bool Win32WindowPeer::BeginResizeDrag(SizingEdge edge) {
  if (!IsTop()) return false;
  POINT at{};
  GetCursorPos(&at);
  ReleaseCapture();
  SendMessageW(hwnd_, WM_SYSCOMMAND, SC_SIZE | static_cast<WPARAM>(edge), MAKELPARAM(at.x, at.y));
  return true;
}

void Win32WindowPeer::ApplyMinimumSize(Size size) { minimum_ = size; }

// A top-most window that covers the monitor covers the taskbar; the rectangle stays the
// program's business.
void Win32WindowPeer::ApplyFullScreen(bool fullScreen) {
  if (!IsTop()) return;
  fullScreen_ = fullScreen;
  const bool topmost = fullScreen || (window_.GetExStyle() & kExStyleTopmost) != 0;
  SetWindowPos(hwnd_, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32WindowPeer::ApplyIcon(const Bitmap& icon) {
  HICON made = IconFromBitmap(icon);
  if (made == nullptr) return;
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made));
  if (icon_ != nullptr) DestroyIcon(icon_);
  icon_ = made;
}

bool Win32WindowPeer::HitTest(Point client) const {
  if (shape_.empty()) return true;
  if (client.x < 0 || client.y < 0 || client.x >= shapeSize_.cx || client.y >= shapeSize_.cy) return false;
  return shape_[static_cast<size_t>(client.y) * shapeSize_.cx + client.x];
}

// The whole client area is painted into a fresh DIB section and copied to the screen. A child
// with the transparent style starts from what its parent put on the screen below it.
void Win32WindowPeer::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT client{};
  GetClientRect(hwnd_, &client);
  if (client.right > 0 && client.bottom > 0) {
    DibSection surface(client.right, client.bottom);
    if (surface.Valid()) {
      const bool seeded = !IsTop() && (window_.GetExStyle() & kExStyleTransparent) != 0;
      if (seeded) BitBlt(surface.Dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
      GdiFlush();
      {
        Win32Canvas canvas(surface.Pixels(), surface.Width(), surface.Height());
        window_.DispatchPaint(Key(), canvas, !seeded);
      }
      if (colourKeyed_) {
        const uint32_t key = keyRgb_;
        StoreShape(surface.Pixels(), surface.Width(), surface.Height(),
                   [key](uint32_t p) { return (p & 0xFFFFFF) != key; });
      }
      BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
             ps.rcPaint.bottom - ps.rcPaint.top, surface.Dc(), ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    }
  }
  EndPaint(hwnd_, &ps);
}

// The desktop minimised, maximised, restored, moved or sized the window: the Window hears of
// the state first, then of the client rectangle that came with it.
void Win32WindowPeer::OnPositionChanged() {
  if (IsTop() && IsWindowVisible(hwnd_)) {
    const ShowState state = NativeShowState(hwnd_);
    if (state != nativeState_) {
      nativeState_ = state;
      window_.DispatchShowState(Key(), state);
    }
  }
  if (IsIconic(hwnd_)) return;
  const Rect rect = NativeClientRect();
  if (rect != window_.GetWindowRect()) window_.DispatchMoved(Key(), rect);
}

// Mouse input goes to the window holding the capture, in its client coordinates, else here.
void Win32WindowPeer::DeliverMouse(MessageKind kind, LPARAM lParam, unsigned flags) {
  POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(hwnd_, &screen);
  Window* target = platform_.GetCapture();
  if (target == nullptr) target = &window_;
  Message msg;
  msg.kind = kind;
  msg.flags = flags;
  msg.point = target->ScreenToClient(Point{screen.x, screen.y});
  msg.targetId = target->GetDlgCtrlID();
  msg.window = target;
  target->DispatchInput(Key(), msg);
}

void Win32WindowPeer::DeliverLeftPress(LPARAM lParam, unsigned flags) {
  POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(hwnd_, &screen);
  Window* target = platform_.GetCapture();
  if (target == nullptr) target = &window_;
  const MessageKind kind =
      platform_.LeftPressMessage(Key(), *target, static_cast<uint32_t>(GetMessageTime()), Point{screen.x, screen.y});
  DeliverMouse(kind, lParam, flags);
}

// A step of the desktop's sizing loop: the window's OnSizing sees the proposed client
// rectangle, then the minimum size holds, the dragged sides giving way.
void Win32WindowPeer::OnSizing(WPARAM edge, RECT* frame) {
  if (edge < static_cast<WPARAM>(SizingEdge::kLeft) || edge > static_cast<WPARAM>(SizingEdge::kBottomRight)) return;
  const auto sizing = static_cast<SizingEdge>(edge);
  RECT insets{0, 0, 0, 0};
  AdjustWindowRectEx(&insets, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
  const Rect proposed{frame->left - insets.left, frame->top - insets.top, frame->right - insets.right,
                      frame->bottom - insets.bottom};
  Rect client = window_.DispatchSizing(Key(), sizing, proposed);
  const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
  const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
  if (client.Width() < minimum_.cx) {
    if (left) {
      client.left = client.right - minimum_.cx;
    } else {
      client.right = client.left + minimum_.cx;
    }
  }
  if (client.Height() < minimum_.cy) {
    if (top) {
      client.top = client.bottom - minimum_.cy;
    } else {
      client.bottom = client.top + minimum_.cy;
    }
  }
  *frame = RECT{client.left + insets.left, client.top + insets.top, client.right + insets.right,
                client.bottom + insets.bottom};
}

LRESULT CALLBACK Win32WindowPeer::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* peer = reinterpret_cast<Win32WindowPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (peer == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  return peer->Handle(message, wParam, lParam);
}

// A handler may destroy the window and with it this peer: each case returns straight after
// its Dispatch... call.
LRESULT Win32WindowPeer::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const unsigned mouseFlags = static_cast<unsigned>(wParam) & (kMkLButton | kMkRButton | kMkShift | kMkControl);
  const bool buttonsUp = (wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0;
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers the whole client area
    case WM_CLOSE:
      window_.DispatchClose(Key());
      return 0;
    case WM_WINDOWPOSCHANGED:
      OnPositionChanged();
      return 0;
    case WM_GETMINMAXINFO:
      if (IsTop() && (minimum_.cx > 0 || minimum_.cy > 0)) {
        const RECT frame = FrameAround(Rect{0, 0, minimum_.cx, minimum_.cy});
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = frame.right - frame.left;
        info->ptMinTrackSize.y = frame.bottom - frame.top;
        return 0;
      }
      break;
    case WM_SIZING:
      OnSizing(wParam, reinterpret_cast<RECT*>(lParam));
      return TRUE;
    case WM_TIMER:
      window_.DispatchTimer(Key(), static_cast<int>(static_cast<unsigned>(wParam)));
      return 0;
    case WM_NCHITTEST: {
      // Parts of a shaped window outside its shape let the mouse through to what lies below.
      const LRESULT hit = DefWindowProcW(hwnd_, message, wParam, lParam);
      if (hit != HTCLIENT) return hit;
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(hwnd_, &at);
      return HitTest(Point{at.x, at.y}) ? HTCLIENT : HTTRANSPARENT;
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == hwnd_) {
        SetCursor(LoadCursorW(nullptr, CursorId(cursor_)));
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
      }
      DeliverMouse(MessageKind::kMouseMove, lParam, mouseFlags);
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      window_.DispatchMouseLeave(Key());
      return 0;
    // The window that takes a press gets the mouse until the buttons are up, as a pointer grab.
    case WM_LBUTTONDOWN:
      SetCapture(hwnd_);
      DeliverLeftPress(lParam, mouseFlags | kMkLButton);
      return 0;
    case WM_RBUTTONDOWN:
      SetCapture(hwnd_);
      DeliverMouse(MessageKind::kRButtonDown, lParam, mouseFlags | kMkRButton);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      if (buttonsUp && GetCapture() == hwnd_) ReleaseCapture();
      DeliverMouse(message == WM_LBUTTONUP ? MessageKind::kLButtonUp : MessageKind::kRButtonUp, lParam, mouseFlags);
      return 0;
    case WM_SETFOCUS:
      if (!IsTop() || platform_.GetFocus() == nullptr) platform_.SetFocus(&window_);
      return 0;
    case WM_KILLFOCUS:
      platform_.NotifyFocusLost(window_);
      return 0;
    case WM_COMMAND:
      if (Win32ComboBoxPeer::HandleCommand(wParam, lParam)) return 0;
      break;
    case kEnsureLayeredVisible:
      if ((GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_LAYERED) != 0 && !layerShown_ && !attributesApplied_) {
        SetLayeredWindowAttributes(hwnd_, 0, 255, LWA_ALPHA);
        attributesApplied_ = true;
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace mc
