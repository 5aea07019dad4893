#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/DialogTemplate.h"
#include "toolkit/Window.h"

namespace mc {

// A dialog window. DoModal creates it, calls OnInitDialog, runs the platform's modal loop
// until EndDialog, destroys the window and returns the result given to EndDialog.
// CreateModeless creates it, calls OnInitDialog and leaves it running; EndDialog then hides it.
class Dialog : public Window {
 public:
  Dialog(Platform& platform, WindowParams params);
  Dialog(Platform& platform, DialogTemplate dialogTemplate);

  int DoModal(Window* owner = nullptr);
  bool CreateModeless(Window* owner);
  void EndDialog(int result);
  bool IsModalRunning() const { return modalRunning_; }
  bool ModalEnded() const { return modalEnded_; }
  int ModalResult() const { return modalResult_; }
  // The child with control id `id` (the template's controls included), or null.
  Window* GetDlgItem(int id) const;
  // The font of the dialog's template; the desktop's menu font for a dialog without template.
  Font DialogFont() const;

 protected:
  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  bool OnCommand(int id, int notifyCode) override;
  bool PreTranslateMessage(const Message& msg) override;
  bool TakeKeyHandedToControl() override;
  void OnClose() override;
  // The dialog's background is the colour its OnCtlColor gives for kDialog.
  bool OnEraseBkgnd(Canvas& canvas) override;

 private:
  bool keyHandedToControl_ = false;
  // The window params for creating the dialog owned by `owner`.
  WindowParams ParamsFor(Window* owner) const;
  // Makes the template's controls, in template order; false when one cannot be made.
  bool CreateTemplateControls();

  WindowParams params_;
  std::optional<DialogTemplate> template_;
  bool modeless_ = false;
  bool modalRunning_ = false;
  bool modalEnded_ = false;
  int modalResult_ = -1;
  std::vector<std::unique_ptr<Window>> templateControls_;
};

}  // namespace mc
