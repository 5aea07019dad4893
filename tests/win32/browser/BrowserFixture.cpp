/*
 * Hosts real browser engines in child windows of one desktop frame and supplies the test doubles
 * that record what reaches them. The platform notes a control's container and host as it makes the
 * peer, so tests can find both by control later. The doubles keep what they hear in public
 * members, which tests read and reset between steps.
 */
#include "BrowserFixture.h"

#include <algorithm>

#include "backends/win32/browser/Win32BrowserPeer.h"

namespace mc::test {
namespace {

constexpr wchar_t kWindowClass[] = L"BrowserTestWindow";

void RegisterWindowClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);  // fails harmlessly when registered before
}

constexpr ScriptMethod kRecordedMethods[] = {{u"JsCallClient", RecordingExternal::kJsCallClient},
                                             {u"getGsName", RecordingExternal::kGetGsName}};

}  // namespace

EngineOnSimPlatform::EngineOnSimPlatform() {
  RegisterWindowClass();
  // Without WS_VISIBLE the frame stays hidden, and so do its children. A null handle is what
  // HasDesktop() reports, and tests skip on it.
  frame_ = CreateWindowExW(0, kWindowClass, L"browser tests", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 900, 700,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

EngineOnSimPlatform::~EngineOnSimPlatform() {
  if (frame_ != nullptr) DestroyWindow(frame_);  // and every container in it
}

std::unique_ptr<BrowserPeer> EngineOnSimPlatform::CreateBrowserPeerImpl(BrowserControl& control) {
  const Rect& rect = control.GetWindowRect();
  const HWND container =
      CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top, rect.Width(),
                      rect.Height(), frame_, nullptr, GetModuleHandleW(nullptr), nullptr);
  std::unique_ptr<BrowserPeer> peer = CreateWin32BrowserPeer(control, container);
  // The cast holds only while CreateWin32BrowserPeer() makes a WebBrowserHost. The pointer kept
  // here doesn't own the peer, and making a control again overwrites its entry.
  placed_[&control] = Placed{container, static_cast<WebBrowserHost*>(peer.get())};
  return peer;
}

WebBrowserHost* EngineOnSimPlatform::HostOf(const BrowserControl& control) const {
  const auto it = placed_.find(&control);
  // Entries outlive their peers, so IsCreated() keeps a stale host pointer from being handed out.
  return it != placed_.end() && control.IsCreated() ? it->second.host : nullptr;
}

HWND EngineOnSimPlatform::ContainerOf(const BrowserControl& control) const {
  const auto it = placed_.find(&control);
  // Still answers after the control is destroyed, so a test can watch the engine's window go.
  return it != placed_.end() ? it->second.container : nullptr;
}

Status RecordingExternal::Invoke(int32_t id, const ScriptArgs& args) {
  // Kept before onCall runs, so a callback that destroys the control still leaves its call on
  // record.
  calls.push_back({id, args});
  if (onCall) onCall();
  return Status::kOk;
}

std::span<const ScriptMethod> RecordingExternal::Methods() const { return kRecordedMethods; }

Status TestDocHost::QueryInterface(InterfaceId id, Unknown** out) {
  if (out == nullptr) return Status::kInvalidArgument;
  *out = id == InterfaceId::kDocHostHandler || id == InterfaceId::kUnknown ? this : nullptr;
  if (*out == nullptr) return Status::kNoInterface;
  AddRef();
  return Status::kOk;
}

Status TestDocHost::ShowContextMenu() {
  ++menusAsked;
  // kNotImplemented leaves the menu to the engine: its ShowContextMenu then gets S_FALSE.
  return handlesMenu ? Status::kOk : Status::kNotImplemented;
}

Status TestDocHost::GetHostInfo(unsigned* flags) {
  *flags |= hostFlags;
  return Status::kOk;
}

Status TestDocHost::GetExternal(Dispatch** out) {
  *out = external;
  return external != nullptr ? Status::kOk : Status::kNotImplemented;
}

EventWindow::EventWindow(Platform& platform) : Window(platform) {
  WindowParams params;
  params.rect = Rect{0, 0, 800, 600};
  Create(params, nullptr);
}

void EventWindow::OnBeforeNavigate2(const BrowserEvent& event, bool& cancel) {
  seen.push_back({"before", event.url});
  // An empty cancelUrl cancels nothing, and `cancel` is otherwise left as it came. A cancelled
  // navigation is already in `seen`.
  if (!cancelUrl.empty() && event.url == cancelUrl) cancel = true;
}

bool EventWindow::Saw(const std::string& event, const std::u16string& url) const {
  return std::find(seen.begin(), seen.end(), Seen{event, url}) != seen.end();
}

}  // namespace mc::test
