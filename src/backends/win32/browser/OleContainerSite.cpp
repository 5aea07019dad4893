// Win32 backend, browser: the OLE container that hosts one WebBrowser control in the control's
// window, and the host of its documents.
#include "backends/win32/browser/OleContainerSite.h"

#include "backends/win32/browser/BrowserSiteEvents.h"
#include "platform/DocHostHandler.h"

namespace mc {

// Answers what the browser engine asks of its container: which window to sit in, how to draw
// documents, whether to show its menu and which object to give page script. Answers that depend on
// the control are fetched through owner_ at each call, after a null test, since Detach may have
// cleared it at any time between calls. Optional services are declined with the out pointer set to
// null, so the engine never reads a stale one.
DWORD DocHostFlagsFor(unsigned hostFlags) {
  DWORD flags = 0;
  // The outer border too: the control's own window has none of the engine's.
  if ((hostFlags & kHostNoBorder) != 0) flags |= DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_NO3DOUTERBORDER;
  if ((hostFlags & kHostNoScrollBars) != 0) flags |= DOCHOSTUIFLAG_SCROLL_NO;
  return flags;
}

OleContainerSite* OleContainerSite::Make(BrowserSiteEvents& owner) { return new OleContainerSite(owner); }

HRESULT OleContainerSite::QueryInterface(REFIID riid, void** out) {
  IUnknown* face = nullptr;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite)) {
    // COM identity needs the same pointer for IUnknown on every query, so it is tied to this one
    // base.
    face = static_cast<IOleClientSite*>(this);
  } else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite)) {
    // IOleWindow is inherited through both the in-place site and the frame; the cast through the
    // site settles which one answers.
    face = static_cast<IOleInPlaceSite*>(this);
  } else if (IsEqualIID(riid, IID_IOleInPlaceUIWindow) || IsEqualIID(riid, IID_IOleInPlaceFrame)) {
    face = static_cast<IOleInPlaceFrame*>(this);
  } else if (IsEqualIID(riid, IID_IDocHostUIHandler)) {
    face = static_cast<IDocHostUIHandler*>(this);
  }
  return Hand(face, out);
}

HRESULT OleContainerSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker != nullptr) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT OleContainerSite::GetContainer(IOleContainer** container) {
  if (container != nullptr) *container = nullptr;
  return E_NOINTERFACE;
}

HRESULT OleContainerSite::GetWindow(HWND* window) {
  if (window == nullptr) return E_POINTER;
  *window = owner_ != nullptr ? owner_->ContainerWindow() : nullptr;
  // A detached site has no window, so it fails with the out value already null.
  return *window != nullptr ? S_OK : E_FAIL;
}

HRESULT OleContainerSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                           LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr || info == nullptr) {
    return E_POINTER;
  }
  *frame = nullptr;
  *document = nullptr;
  if (owner_ == nullptr) return E_FAIL;
  const HWND window = owner_->ContainerWindow();
  *frame = static_cast<IOleInPlaceFrame*>(this);
  // The frame goes out as a reference the engine will release; without this one that release would
  // take a reference held by someone else.
  AddRef();
  // The engine fills the container window's client area.
  GetClientRect(window, position);
  *clip = *position;
  info->cb = sizeof(OLEINPLACEFRAMEINFO);
  info->fMDIApp = FALSE;
  info->hwndFrame = GetAncestor(window, GA_ROOT);
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

HRESULT OleContainerSite::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) {
  // S_OK: the host has dealt with it and the engine shows nothing.
  if (owner_ == nullptr) return S_OK;
  // S_FALSE lets the engine show its own menu, so a true from the owner means "show it".
  return owner_->ContextMenu() ? S_FALSE : S_OK;
}

HRESULT OleContainerSite::GetHostInfo(DOCHOSTUIINFO* info) {
  if (info == nullptr) return E_POINTER;
  // A structure smaller than the one compiled here is refused before any field is written.
  if (info->cbSize < sizeof(DOCHOSTUIINFO)) return E_INVALIDARG;
  info->dwFlags = owner_ != nullptr ? DocHostFlagsFor(owner_->CurrentHost().hostFlags) : 0;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  info->pchHostCss = nullptr;
  info->pchHostNS = nullptr;
  return S_OK;
}

HRESULT OleContainerSite::GetOptionKeyPath(LPOLESTR* key, DWORD) {
  if (key != nullptr) *key = nullptr;
  return E_NOTIMPL;
}

HRESULT OleContainerSite::GetDropTarget(IDropTarget*, IDropTarget** target) {
  if (target != nullptr) *target = nullptr;
  return E_NOTIMPL;
}

HRESULT OleContainerSite::GetExternal(IDispatch** external) {
  if (external == nullptr) return E_POINTER;
  *external = owner_ != nullptr ? owner_->ExternalForPage() : nullptr;
  // ExternalForPage has already added the reference that passes to the engine here, so none is
  // added.
  return *external != nullptr ? S_OK : E_NOTIMPL;
}

HRESULT OleContainerSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) {
  if (translated != nullptr) *translated = nullptr;
  return S_FALSE;
}

HRESULT OleContainerSite::FilterDataObject(IDataObject*, IDataObject** filtered) {
  if (filtered != nullptr) *filtered = nullptr;
  return S_FALSE;
}

}  // namespace mc
