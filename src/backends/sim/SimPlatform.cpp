// Sim backend: message boxes, paths, network start-up, window peers, modal loops and process
// exit, all recorded; files, mapping and code pages are the host's real ones.
#include "backends/sim/SimPlatform.h"

#include <algorithm>

#include "backends/sim/SimWindowPeer.h"
#include "system/Network.h"
#include "toolkit/Dialog.h"

namespace mc {

SimPlatform::SimPlatform() = default;
SimPlatform::~SimPlatform() = default;

// A queued answer is used as it is, whatever buttons the box has. With none queued, an OK box
// returns OK; any other records a failure and returns No for a yes/no box, else Cancel.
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

// A simulated failure is tested first and leaves the host's network stack unstarted.
bool SimPlatform::StartNetworkImpl() { return !networkFails_ && StartNetworkStack(); }

std::unique_ptr<WindowPeer> SimPlatform::CreatePeerImpl(Window& window, const WindowParams&, Window*) {
  auto peer = std::make_unique<SimWindowPeer>(*this, window);
  // The caller owns the peer; this list only observes it, and ForgetPeer takes it out.
  peers_.push_back(peer.get());
  return peer;
}

void SimPlatform::ForgetPeer(SimWindowPeer* peer) { std::erase(peers_, peer); }

std::vector<Window*> SimPlatform::LiveWindows() const {
  std::vector<Window*> windows;
  for (SimWindowPeer* peer : peers_) windows.push_back(&peer->GetWindow());
  return windows;
}

bool SimPlatform::PostMessageImpl(uint64_t targetHandle, unsigned message, uint64_t wParam, uint64_t lParam) {
  if (!IsWindowHandle(targetHandle)) return false;
  {
    std::lock_guard lock(postedMutex_);
    posted_.push_back({targetHandle, message, wParam, lParam});
  }
  // Notified after the lock is released, so a woken waiter can take the mutex at once.
  postedChanged_.notify_all();
  return true;
}

std::vector<SimPlatform::PostedMessage> SimPlatform::Posted() const {
  std::lock_guard lock(postedMutex_);
  return posted_;
}

void SimPlatform::DeliverPosted() {
  for (;;) {
    PostedMessage next;
    {
      std::lock_guard lock(postedMutex_);
      if (delivered_ == posted_.size()) return;
      // Messages stay in posted_ for inspection; delivered_ marks how far delivery has come. With
      // three posted and delivered_ at 1, two are still to go.
      next = posted_[delivered_++];
    }
    // Called without the lock, since a handler may post again and would deadlock on the mutex.
    // What it posts is delivered in this same call.
    DeliverPostedMessage(next.target, next.message, next.wParam, next.lParam);
  }
}

bool SimPlatform::WaitForPosted(size_t count, int timeoutMs) const {
  std::unique_lock lock(postedMutex_);
  // Counts every message ever posted, delivered ones included: after two, waiting for the next
  // needs a count of 3.
  return postedChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return posted_.size() >= count; });
}

void SimPlatform::RunModalLoopImpl(Dialog& dialog) {
  while (!dialog.ModalEnded()) {
    DeliverPosted();
    // A delivered message may have ended the dialog; the next scripted action must then stay for
    // whoever waits next.
    if (dialog.ModalEnded()) break;
    if (script_.empty()) {
      failures_.push_back("modal loop idle with nothing scripted");
      dialog.EndDialog(-1);
      break;
    }
    auto action = std::move(script_.front());
    // Taken off the queue before it runs, because the action may open a nested modal loop that
    // draws on the same script.
    script_.pop_front();
    action();
  }
}

void SimPlatform::EndModalLoopImpl(Dialog&) {
  // The loop above checks ModalEnded() after every scripted action.
}

}  // namespace mc
