// Sim backend, combo boxes: the shown list and the user's choice.
#include "backends/sim/SimComboBoxPeer.h"

#include <algorithm>

#include "backends/sim/SimPlatform.h"
#include "toolkit/ComboBox.h"

namespace mc {

// The platform holds only raw pointers to its combo peers, so this one must leave that list before
// its memory goes.
SimComboBoxPeer::~SimComboBoxPeer() { platform_.ForgetComboBoxPeer(this); }

// An index means nothing once its entries are gone, so the selection falls back to -1, none.
void SimComboBoxPeer::ResetContent() {
  shown_.clear();
  selection_ = -1;
}

void SimComboBoxPeer::Choose(int index) {
  // Stored before the dispatch, so a handler that reads ShownSelection() finds the new entry.
  selection_ = index;
  control_.DispatchSelection(Key(), index);
}

std::unique_ptr<ComboBoxPeer> SimPlatform::CreateComboBoxPeerImpl(ComboBox& control) {
  auto peer = std::make_unique<SimComboBoxPeer>(*this, control);
  comboPeers_.push_back(peer.get());
  return peer;
}

SimComboBoxPeer* SimPlatform::ComboBoxPeerOf(const ComboBox& control) const {
  for (SimComboBoxPeer* peer : comboPeers_) {
    if (&peer->Control() == &control) return peer;
  }
  return nullptr;
}

void SimPlatform::ForgetComboBoxPeer(SimComboBoxPeer* peer) { std::erase(comboPeers_, peer); }

}  // namespace mc
