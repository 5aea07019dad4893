// Shell links through the shell's COM objects, on whichever thread asks.
#include "system/win32/ShellLink.h"

#include <windows.h>

#include <objbase.h>
#include <objidl.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "system/win32/WideText.h"

namespace mc::win32 {
namespace {

// COM for the calling thread for as long as the object lives. A thread that already runs COM
// in another model keeps it; the shell link works in either.
class ComForThisThread {
 public:
  ComForThisThread() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComForThisThread() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComForThisThread(const ComForThisThread&) = delete;
  ComForThisThread& operator=(const ComForThisThread&) = delete;
  bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

// Releases a COM interface at the end of a scope.
template <typename T>
class Ref {
 public:
  ~Ref() {
    if (p_ != nullptr) p_->Release();
  }
  T* operator->() const { return p_; }
  T** out() { return &p_; }
  void** outVoid() { return reinterpret_cast<void**>(&p_); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

}  // namespace

std::optional<std::string> ReadShellLink(const std::string& linkPath) {
  ComForThisThread com;
  if (!com.Usable()) return std::nullopt;
  Ref<IShellLinkW> link;
  Ref<IPersistFile> file;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.outVoid())) ||
      FAILED(link->QueryInterface(IID_IPersistFile, file.outVoid())) ||
      FAILED(file->Load(Wide(linkPath).c_str(), STGM_READ))) {
    return std::nullopt;
  }
  // The item list names the target in UTF-16 wherever the link was written; the plain path
  // field may hold it in the ANSI code page only.
  wchar_t target[MAX_PATH * 4] = {};
  PIDLIST_ABSOLUTE items = nullptr;
  const bool fromItems = SUCCEEDED(link->GetIDList(&items)) && items != nullptr &&
                         SHGetPathFromIDListEx(items, target, static_cast<DWORD>(std::size(target)), GPFIDL_DEFAULT);
  CoTaskMemFree(items);
  if (!fromItems &&
      (FAILED(link->GetPath(target, static_cast<int>(std::size(target)), nullptr, SLGP_RAWPATH)) || target[0] == 0)) {
    return std::nullopt;
  }
  return Narrow(target);
}

bool WriteShellLink(const std::string& linkPath, const std::string& target, const std::string& description,
                    const std::string& workingDirectory) {
  ComForThisThread com;
  if (!com.Usable()) return false;
  Ref<IShellLinkW> link;
  Ref<IPersistFile> file;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.outVoid())) ||
      FAILED(link->SetPath(Wide(target).c_str())) || FAILED(link->SetDescription(Wide(description).c_str()))) {
    return false;
  }
  if (!workingDirectory.empty() && FAILED(link->SetWorkingDirectory(Wide(workingDirectory).c_str()))) return false;
  return SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.outVoid())) &&
         SUCCEEDED(file->Save(Wide(linkPath).c_str(), TRUE));
}

}  // namespace mc::win32
