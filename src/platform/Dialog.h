#pragma once

#include "platform/Window.h"

namespace mc {

// A window run modally: DoModal creates it, calls OnInitDialog, runs the platform's modal loop
// until EndDialog, destroys the window and returns the result given to EndDialog.
class Dialog : public Window {
 public:
  Dialog(Platform& platform, WindowSpec spec);

  int DoModal(Window* owner = nullptr);
  void EndDialog(int result);
  bool IsModalRunning() const { return modalRunning_; }
  bool ModalEnded() const { return modalEnded_; }
  int ModalResult() const { return modalResult_; }

 protected:
  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  bool OnCommand(int id, int notifyCode) override;
  bool PreTranslateMessage(const Message& msg) override;
  void OnClose() override;

 private:
  WindowSpec spec_;
  bool modalRunning_ = false;
  bool modalEnded_ = false;
  int modalResult_ = -1;
};

}  // namespace mc
