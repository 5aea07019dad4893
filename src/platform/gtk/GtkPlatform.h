/*
 * Puts the platform's operations on GTK 3 by overriding the Impl hooks of Platform. The
 * constructor is protected, so callers get an instance from Create(), which initialises GTK first.
 * RunModalLoopImpl blocks in a nested main loop until EndModalLoopImpl names the same dialog, and
 * messages accepted by PostMessageImpl are delivered later from the main context.
 */
#pragma once

#include <memory>

#include "platform/Platform.h"

namespace mc {

// The real desktop: GTK 3. Create() fails when no display can be opened.
class GtkPlatform : public Platform {
 public:
  static std::unique_ptr<GtkPlatform> Create();
  ~GtkPlatform() override;

 protected:
  GtkPlatform() = default;
  int MessageBoxImpl(Window* owner, const std::string& textGbk, const std::string& captionGbk,
                     unsigned flags) override;
  std::string ExecutablePathImpl() const override;
  std::string CurrentDirectoryImpl() const override;
  std::string DesktopDirectoryImpl() const override;
  bool StartNetworkImpl() override;
  std::unique_ptr<WindowPeer> CreatePeerImpl(Window& window, const WindowSpec& spec, Window* parent) override;
  void RunModalLoopImpl(Dialog& dialog) override;
  void EndModalLoopImpl(Dialog& dialog) override;
  void ExitProcessImpl(int code) override;
  uint32_t TickCountImpl() const override;
  bool PostMessageImpl(uint64_t targetHandle, unsigned message, uint64_t wParam, uint64_t lParam) override;
  bool StartHiddenIdleImpl(const std::string& program, const std::vector<std::string>& args) override;
};

}  // namespace mc
