#pragma once

#include <memory>
#include <vector>

#include "platform/Bitmap.h"
#include "toolkit/Dialog.h"
#include "ui/RenderListener.h"

namespace mc {

class CStandardDialog;

// A dialog shown from a picture with per-pixel alpha: the picture (and the visible render
// elements over it) is rendered into a layer bitmap and handed to the desktop, so transparent
// pixels are neither seen nor clicked. Such a window cannot show child controls, so it owns a
// companion (a CStandardDialog) that lies exactly over its client area and carries them; the
// pair moves and sizes together, and a press on a visible part of the picture that the
// companion leaves transparent drags the pair.
class CTranslucentDialog : public Dialog, public IRenderListener {
 public:
  // Takes over the picture; its size is the window's size.
  CTranslucentDialog(Platform& platform, Bitmap background);
  ~CTranslucentDialog() override;

  // Renders the picture and the elements and shows the result.
  void RenderToLayer();
  // Renders again unless rendering is suspended.
  void RequestRender(void* sender) override;
  // Lets go of the picture once it has been rendered, for a window whose picture never changes:
  // the desktop keeps what was rendered, and later render requests leave it as it is.
  void ReleaseBackground() { background_ = Bitmap(); }

  void SetDragEnabled(bool enabled) { dragEnabled_ = enabled; }
  bool DragEnabled() const { return dragEnabled_; }
  // Centred windows are placed in the middle of the work area when they are created; others
  // where their creation rectangle says.
  void SetCentred(bool centred) { centred_ = centred; }
  bool Centred() const { return centred_; }
  void SetRenderSuspended(bool suspended) { renderSuspended_ = suspended; }
  bool RenderSuspended() const { return renderSuspended_; }
  // Drawn over the background in order; not owned.
  std::vector<RenderElement*>& RenderElements() { return elements_; }
  CStandardDialog* Companion() const { return companion_.get(); }
  const Bitmap& Background() const { return background_; }
  const BlendFunction& Blend() const { return blend_; }

 protected:
  // Makes the companion object (its window is created here); null for a window without one.
  virtual std::unique_ptr<CStandardDialog> CreateCompanion() = 0;
  // Fills the element list; called once, before the first render pass.
  virtual void PrepareElements() = 0;

  int OnCreate() override;
  bool OnInitDialog() override;
  bool OnEraseBkgnd(Canvas& canvas) override;
  void OnMove(int x, int y) override;
  void OnSize(int type, int cx, int cy) override;
  void OnLButtonDown(unsigned flags, Point point) override;

 private:
  bool HasCompanionWindow() const;

  BlendFunction blend_;
  Bitmap background_;
  bool dragEnabled_ = true;
  bool centred_ = true;
  bool renderSuspended_ = false;
  std::unique_ptr<CStandardDialog> companion_;
  std::vector<RenderElement*> elements_;
};

}  // namespace mc
