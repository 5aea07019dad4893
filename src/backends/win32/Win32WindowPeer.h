#pragma once

#include "backends/win32/Win32Api.h"

#include <memory>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/WindowPeer.h"
#include "toolkit/Window.h"

namespace mc {

class Win32Platform;

// The window system's styles for a window of the program's `style` and `kind`. A top-level
// window without a full caption is made a pop-up: an overlapped window always gets one.
DWORD NativeStyle(uint32_t style, WindowKind kind);
DWORD NativeExStyle(uint32_t exStyle, WindowKind kind);

// One window of the program on the desktop: a window of the program's own class, painted by
// the program into a DIB section on WM_PAINT. The Window keeps its rectangle as its client
// area; the peer sizes the frame around it. Layered windows show a layer bitmap
// (UpdateLayeredWindow) or are painted with a colour key or constant alpha.
class Win32WindowPeer final : public WindowPeer {
 public:
  static std::unique_ptr<WindowPeer> Make(Win32Platform& platform, Window& window, const WindowParams& params,
                                          Window* parent);
  // The window system's window of `window`, or null when it has no peer here.
  static HWND HwndOf(const Window& window);
  // The program's window that `hwnd` is, or the innermost one that contains it; null for none.
  static Window* WindowContaining(HWND hwnd);

  Win32WindowPeer(Win32Platform& platform, Window& window, HWND hwnd);
  ~Win32WindowPeer() override;

  void ApplyText(const std::string& gbk) override;
  void ApplyShow(ShowState state) override;
  void ApplyRect(const Rect& rect) override;
  void Invalidate() override;
  void ApplyStyle(uint32_t style, uint32_t exStyle) override;
  void ApplyEnabled(bool enabled) override;
  void ApplyZOrder(ZOrder order) override;
  void ApplyFocus() override;
  void ApplyCursor(CursorShape shape) override;
  void Update() override;
  bool ApplyLayer(const Bitmap& layer, Point screenOrigin, const BlendFunction& blend) override;
  bool ApplyLayeredAttributes(Colour key, uint8_t alpha, unsigned flags) override;
  bool BeginMoveDrag() override;
  bool BeginResizeDrag(SizingEdge edge) override;
  void ApplyMinimumSize(Size size) override;
  void ApplyFullScreen(bool fullScreen) override;
  void ApplyIcon(const Bitmap& icon) override;
  bool HitTest(Point client) const override;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool IsTop() const { return window_.GetKind() != WindowKind::kChild; }
  // The window rectangle (frame included) around `client`, in the coordinates SetWindowPos takes.
  RECT FrameAround(const Rect& client) const;
  // The client rectangle the desktop gives the window now, in the Window's coordinates.
  Rect NativeClientRect() const;
  void Paint();
  void OnPositionChanged();
  void DeliverMouse(MessageKind kind, LPARAM lParam, unsigned flags);
  void DeliverLeftPress(LPARAM lParam, unsigned flags);
  void OnSizing(WPARAM edge, RECT* frame);
  // A layered window shows nothing until it has a layer or attributes: one shown before gets
  // plain opacity, so it is painted as any other window.
  void EnsureLayeredVisible();
  // Remembers which of `pixels` (width x height) belong to the visible shape.
  template <typename Visible>
  void StoreShape(const uint32_t* pixels, int width, int height, Visible visible);
  void RaiseOwnedWindows() const;
  // The first window inside this one that is not the program's (a hosted web control), or null.
  HWND HostedControl() const;

  Win32Platform& platform_;
  Window& window_;
  HWND hwnd_;
  CursorShape cursor_ = CursorShape::kArrow;
  ShowState nativeState_ = ShowState::kHide;  // minimised, maximised or normal, as last known
  Size minimum_;
  bool trackingLeave_ = false;
  bool layerShown_ = false;         // UpdateLayeredWindow showed a layer
  bool attributesApplied_ = false;  // SetLayeredWindowAttributes was called
  bool fullScreen_ = false;
  HICON icon_ = nullptr;
  // The visible shape for hit tests, one flag a pixel: the layer's pixels that are not fully
  // transparent, or the painted pixels that are not of the colour key. Empty: the whole window.
  std::vector<bool> shape_;
  Size shapeSize_;
  bool colourKeyed_ = false;
  uint32_t keyRgb_ = 0;
};

}  // namespace mc
