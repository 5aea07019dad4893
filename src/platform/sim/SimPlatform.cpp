// Sim backend: message boxes, paths, network start-up, window peers, modal loops and process
// exit, all recorded; files, mapping and code pages are the host's real ones.
#include "platform/sim/SimPlatform.h"

#include <algorithm>

#include "platform/Dialog.h"
#include "platform/host/Network.h"
#include "platform/sim/SimWindowPeer.h"

namespace mc {

SimWindowPeer::~SimWindowPeer() { platform_.ForgetPeer(this); }

SimPlatform::SimPlatform() = default;
SimPlatform::~SimPlatform() = default;

int SimPlatform::MessageBoxImpl(Window* owner, const std::string& textGbk, const std::string& captionGbk,
                                unsigned flags) {
  int answer = kIdOk;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  } else if ((flags & kMbButtonMask) != kMbOk) {
    failures_.push_back("message box waiting for an answer: " + textGbk);
    answer = (flags & kMbButtonMask) == kMbYesNo ? kIdNo : kIdCancel;
  }
  messageBoxes_.push_back({owner, textGbk, captionGbk, flags, answer});
  return answer;
}

bool SimPlatform::StartNetworkImpl() { return !networkFails_ && StartNetworkStack(); }

std::unique_ptr<WindowPeer> SimPlatform::CreatePeerImpl(Window& window, const WindowSpec&, Window*) {
  auto peer = std::make_unique<SimWindowPeer>(*this, window);
  peers_.push_back(peer.get());
  return peer;
}

void SimPlatform::ForgetPeer(SimWindowPeer* peer) { std::erase(peers_, peer); }

std::vector<Window*> SimPlatform::LiveWindows() const {
  std::vector<Window*> windows;
  for (SimWindowPeer* peer : peers_) windows.push_back(&peer->GetWindow());
  return windows;
}

void SimPlatform::RunModalLoopImpl(Dialog& dialog) {
  while (!dialog.ModalEnded()) {
    if (script_.empty()) {
      failures_.push_back("modal loop idle with nothing scripted");
      dialog.EndDialog(-1);
      break;
    }
    auto action = std::move(script_.front());
    script_.pop_front();
    action();
  }
}

void SimPlatform::EndModalLoopImpl(Dialog&) {
  // The loop above checks ModalEnded() after every scripted action.
}

}  // namespace mc
