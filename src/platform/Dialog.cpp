#include "platform/Dialog.h"

#include "platform/MessageBox.h"
#include "platform/Platform.h"

namespace mc {

Dialog::Dialog(Platform& platform, WindowSpec spec) : Window(platform), spec_(std::move(spec)) {}

int Dialog::DoModal(Window* owner) {
  modalEnded_ = false;
  modalResult_ = -1;
  if (!Create(spec_, owner)) return -1;
  if (OnInitDialog() && !IsWindowVisible() && !modalEnded_) ShowWindow(ShowState::kShow);
  if (!modalEnded_) {
    modalRunning_ = true;
    GetPlatform().RunModalLoop(*this);
    modalRunning_ = false;
  }
  DestroyWindow();
  return modalResult_;
}

void Dialog::EndDialog(int result) {
  modalResult_ = result;
  modalEnded_ = true;
  if (modalRunning_) GetPlatform().EndModalLoop(*this);
}

bool Dialog::OnInitDialog() { return true; }
void Dialog::OnOK() { EndDialog(kIdOk); }
void Dialog::OnCancel() { EndDialog(kIdCancel); }

bool Dialog::OnCommand(int id, int notifyCode) {
  if (id == kIdOk) {
    OnOK();
    return true;
  }
  if (id == kIdCancel) {
    OnCancel();
    return true;
  }
  return Window::OnCommand(id, notifyCode);
}

// The dialog manager's keyboard interface: Enter is the OK command, Escape the Cancel command.
bool Dialog::PreTranslateMessage(const Message& msg) {
  if (msg.kind == MessageKind::kKeyDown && msg.key == kVkReturn) return OnCommand(kIdOk, 0);
  if (msg.kind == MessageKind::kKeyDown && msg.key == kVkEscape) return OnCommand(kIdCancel, 0);
  return false;
}

// Closing a dialog from the window system (title bar, Alt+F4) is the Cancel command.
void Dialog::OnClose() { OnCancel(); }

}  // namespace mc
