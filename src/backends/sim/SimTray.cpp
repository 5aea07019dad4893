// Sim backend, the notification area: icons recorded, mouse events fired by the test.
#include "backends/sim/SimTray.h"

#include "platform/Platform.h"
#include "toolkit/Window.h"

namespace mc {
namespace {

// Writes what the program asks of its icon into the icon's record.
class SimTrayIconPeer final : public TrayIconPeer {
 public:
  SimTrayIconPeer(const SimTray& tray, SimTray::IconRecord& record) : tray_(tray), record_(record) {}
  ~SimTrayIconPeer() override { record_.deleted = true; }

  void SetTip(const std::string& tipGbk) override { record_.tip = tipGbk; }
  bool IsShown() const override { return tray_.AreaRunning(); }

 private:
  const SimTray& tray_;
  SimTray::IconRecord& record_;
};

}  // namespace

std::unique_ptr<TrayIconPeer> SimTray::NewIcon(Window& owner, const TrayIconSettings& settings) {
  icons_.push_back(
      {&owner, owner.GetSafeHandle(), settings.id, settings.callbackMessage, settings.icon, settings.tipGbk});
  return std::make_unique<SimTrayIconPeer>(*this, icons_.back());
}

const SimTray::IconRecord* SimTray::LiveIcon(const Window& owner, unsigned id) const {
  for (const IconRecord& icon : icons_) {
    if (!icon.deleted && icon.owner == &owner && icon.id == id) return &icon;
  }
  return nullptr;
}

bool SimTray::Mouse(const Window& owner, unsigned id, MessageKind kind) {
  const IconRecord* icon = LiveIcon(owner, id);
  if (icon == nullptr || !areaRunning_) return false;
  // The owner may have gone while its icon stayed: then nobody hears of the click.
  Window* target = platform_.FindWindow(icon->ownerHandle);
  if (target == nullptr) return false;
  target->DispatchPosted(Key(), icon->callbackMessage, icon->id, TrayMouseParam(kind));
  return true;
}

}  // namespace mc
