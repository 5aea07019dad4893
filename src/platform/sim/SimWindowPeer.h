/*
 * Stands in for a real window by counting or logging what is asked of one Window. Show states are
 * kept in order of arrival and invalidations are counted, while text and rectangle requests are
 * dropped.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/WindowPeer.h"

namespace mc {

class SimPlatform;
class Window;

// Records what the program asked of one window.
class SimWindowPeer final : public WindowPeer {
 public:
  SimWindowPeer(SimPlatform& platform, Window& window) : platform_(platform), window_(window) {}
  // Takes this peer off the platform's list through ForgetPeer, so the platform must outlive its
  // peers.
  ~SimWindowPeer() override;

  Window& GetWindow() const { return window_; }
  int InvalidateCount() const { return invalidations_; }
  const std::vector<ShowState>& ShowHistory() const { return shows_; }

  void ApplyText(const std::string&) override {}
  void ApplyShow(ShowState state) override { shows_.push_back(state); }
  void ApplyRect(const Rect&) override {}
  void Invalidate() override { ++invalidations_; }

 private:
  SimPlatform& platform_;
  Window& window_;
  std::vector<ShowState> shows_;
  int invalidations_ = 0;
};

}  // namespace mc
