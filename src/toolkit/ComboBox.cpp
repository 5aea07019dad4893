/*
 * Keeps the texts and the selection itself and mirrors them into a platform list peer, which
 * exists from a successful Create until OnDestroy. Program changes go from here to the peer; the
 * user's choice comes back through DispatchSelection and on to the parent.
 */
#include "toolkit/ComboBox.h"

#include "platform/Platform.h"

namespace mc {

ComboBox::ComboBox(Platform& platform) : Window(platform) {}

// Members die in reverse order of declaration, so without this reset entries_ would go before the
// peer.
ComboBox::~ComboBox() { listPeer_.reset(); }

bool ComboBox::Create(uint32_t style, const Rect& rect, Window* parent, int id, int closedHeight) {
  WindowParams params;
  params.kind = WindowKind::kChild;
  // For a rect from 10 to 210 and a closedHeight of 24, the window spans 10 to 34 and
  // droppedHeight_ is 200.
  params.rect = Rect{rect.left, rect.top, rect.right, rect.top + closedHeight};
  params.controlId = id;
  params.style = style;
  params.visible = (style & kStyleVisible) != 0;
  droppedHeight_ = rect.Height();
  if (!Window::Create(params, parent)) return false;
  listPeer_ = GetPlatform().CreateComboBoxPeer(*this);
  if (!listPeer_) {
    DestroyWindow();
    return false;
  }
  return true;
}

int ComboBox::AddString(const std::string& gbk) {
  entries_.push_back(gbk);
  if (listPeer_) listPeer_->AddString(gbk);
  return GetCount() - 1;
}

void ComboBox::ResetContent() {
  entries_.clear();
  selection_ = -1;
  if (listPeer_) listPeer_->ResetContent();
}

bool ComboBox::SetCurSel(int index) {
  if (index < -1 || index >= GetCount()) return false;
  selection_ = index;
  if (listPeer_) listPeer_->Select(index);
  return true;
}

std::string ComboBox::GetLBText(int index) const {
  return index >= 0 && index < GetCount() ? entries_[static_cast<size_t>(index)] : std::string();
}

void ComboBox::DispatchSelection(BackendKey, int index) {
  // SetCurSel stores the index before calling the peer, so a peer that reports it back is ignored
  // here and the parent hears nothing.
  if (index < -1 || index >= GetCount() || index == selection_) return;
  selection_ = index;
  if (GetParent() != nullptr) GetParent()->SendCommand(GetDlgCtrlID(), kComboSelectionChanged);
}

void ComboBox::OnSize(int type, int cx, int cy) {
  Window::OnSize(type, cx, cy);
  if (listPeer_) listPeer_->Resize(cx, cy);
}

void ComboBox::OnDestroy() {
  listPeer_.reset();
  Window::OnDestroy();
}

}  // namespace mc
