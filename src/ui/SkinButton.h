#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Bitmap.h"
#include "toolkit/Button.h"
#include "toolkit/ToolTip.h"

namespace mc {

// The push button of the skinned windows: drawn from one bitmap per state (normal, pressed,
// hovered), following the mouse itself so the hover picture comes and goes without help, with
// an optional tooltip and an optional address that a press opens in the user's browser. Its
// parent hears of clicks as of any button's.
class CxSkinButton : public Button {
 public:
  explicit CxSkinButton(Platform& platform);
  ~CxSkinButton() override;

  // Replaces every picture the button holds with those given (each may be empty). The normal
  // picture also serves the disabled state.
  void SetStateBitmaps(std::optional<Bitmap> normal, std::optional<Bitmap> pressed, std::optional<Bitmap> hover);
  // Stores the address with every ';' turned into '&'.
  void SetLinkUrl(const std::string& gbk);
  const std::string& LinkUrl() const { return linkUrl_; }
  // The first call makes the tooltip; later calls change its text.
  void SetTip(const std::string& gbk);
  // A push button keeps no check mark.
  void SetCheck(int check) override;
  int GetCheck() const override { return 0; }

  // 2 for check-box styles, 4 for radio styles, 0 for push buttons.
  int ButtonKind() const { return buttonKind_; }
  bool IsHovering() const { return hovering_; }
  bool IsPressed() const { return pressed_; }

  // Written and read by the owners.
  Colour textColour;
  uint8_t linkType = 0;
  int32_t entryNumber = 0;

 protected:
  void PreSubclassWindow() override;
  void DrawItem(const DrawItemInfo& info) override;
  bool OnEraseBkgnd(Canvas& canvas) override;
  void OnMouseMove(unsigned flags, Point point) override;
  void OnMouseLeave() override;
  void OnLButtonDown(unsigned flags, Point point) override;
  void OnLButtonUp(unsigned flags, Point point) override;
  void OnLButtonDblClk(unsigned flags, Point point) override;
  void OnKillFocus(Window* next) override;

 private:
  void RelayToTip(MessageKind kind, unsigned flags, Point point);

  std::string linkUrl_;
  bool checked_ = false;
  int buttonKind_ = 0;
  bool hovering_ = false;
  bool pressed_ = false;
  ToolTip tip_;
  std::optional<Bitmap> normal_;
  std::optional<Bitmap> pushed_;
  std::optional<Bitmap> hover_;
};

}  // namespace mc
