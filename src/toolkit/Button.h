#pragma once

#include <string>

#include "toolkit/Window.h"

namespace mc {

// Button kinds in the low word of a button's style.
enum ButtonStyle : uint32_t {
  kButtonPush = 0x0,
  kButtonCheckBox = 0x2,
  kButtonAutoCheckBox = 0x3,
  kButtonRadio = 0x4,
  kButtonAutoRadio = 0x9,
  kButtonOwnerDraw = 0xB,
  kButtonTypeMask = 0xF,
};

// The notification a button sends its parent with OnCommand.
enum ButtonNotification : int { kButtonClicked = 0 };

// The state an owner-drawn button is drawn in.
enum OwnerDrawState : unsigned {
  kDrawSelected = 0x1,
  kDrawDisabled = 0x4,
  kDrawFocus = 0x10,
};

struct DrawItemInfo {
  Canvas& canvas;
  Rect item;           // the whole button, client coordinates
  unsigned state = 0;  // OwnerDrawState bits
  int controlId = 0;
};

// The desktop's push button. A left press takes the capture and the focus and shows the
// button pushed; while the button is held the pushed look follows whether the pointer is over
// it; a release over it tells the parent (OnCommand with kButtonClicked). A button with the
// owner-draw kind is drawn by DrawItem.
class Button : public Window {
 public:
  explicit Button(Platform& platform);

  bool Create(const std::string& captionGbk, uint32_t style, const Rect& rect, Window* parent, int id);

  // The pushed look.
  bool IsPushed() const { return pushed_; }
  void SetState(bool pushed);
  // Check marks, for the kinds that have them.
  virtual void SetCheck(int check);
  virtual int GetCheck() const { return check_; }

  bool WantsDoubleClicks() const override { return true; }

 protected:
  virtual void DrawItem(const DrawItemInfo& info);
  void OnPaint(Canvas& canvas) override;
  void OnLButtonDown(unsigned flags, Point point) override;
  void OnLButtonDblClk(unsigned flags, Point point) override;
  void OnLButtonUp(unsigned flags, Point point) override;
  void OnMouseMove(unsigned flags, Point point) override;
  void OnKillFocus(Window* next) override;
  void OnCaptureChanged(Window* next) override;
  void OnEnable(bool enabled) override;

 private:
  void PaintPlain(Canvas& canvas);

  bool pushed_ = false;
  bool tracking_ = false;  // between a press and its release, while the capture lasts
  int check_ = 0;
};

}  // namespace mc
