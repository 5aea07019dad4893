// Win32 backend, browser: cleaning the engine's cache of pages and pictures, which WinINet keeps
// for the user.
#include <windows.h>
#include <wininet.h>

#include <vector>

#include "backends/win32/browser/Win32BrowserPeer.h"

namespace mc {
namespace {

// One cache entry as WinINet hands it over: the structure and the texts it points into.
class CacheEntryBuffer {
 public:
  INTERNET_CACHE_ENTRY_INFOW* Entry() { return reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(words_.data()); }
  DWORD* Size() {
    size_ = static_cast<DWORD>(words_.size() * sizeof(words_[0]));
    return &size_;
  }
  // After a call that asked for more room than there was.
  void Grow() { words_.resize(size_ / sizeof(words_[0]) + 1); }

 private:
  std::vector<unsigned long long> words_ = std::vector<unsigned long long>(512);  // aligned for the structure
  DWORD size_ = 0;
};

// Cookies and the history of visited pages are the user's, not the cache's.
bool IsCachedContent(const INTERNET_CACHE_ENTRY_INFOW& entry) {
  return (entry.CacheEntryType & (COOKIE_CACHE_ENTRY | URLHISTORY_CACHE_ENTRY)) == 0;
}

}  // namespace

bool CleanWin32BrowserCache() {
  CacheEntryBuffer buffer;
  HANDLE search = FindFirstUrlCacheEntryW(nullptr, buffer.Entry(), buffer.Size());
  if (search == nullptr && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    buffer.Grow();
    search = FindFirstUrlCacheEntryW(nullptr, buffer.Entry(), buffer.Size());
  }
  if (search == nullptr) return GetLastError() == ERROR_NO_MORE_ITEMS;  // an empty cache is clean
  bool cleaned = true;
  for (;;) {
    const INTERNET_CACHE_ENTRY_INFOW& entry = *buffer.Entry();
    // An entry gone meanwhile is as good as deleted.
    if (IsCachedContent(entry) && !DeleteUrlCacheEntryW(entry.lpszSourceUrlName) &&
        GetLastError() != ERROR_FILE_NOT_FOUND) {
      cleaned = false;
    }
    if (FindNextUrlCacheEntryW(search, buffer.Entry(), buffer.Size())) continue;
    if (GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
      buffer.Grow();
      if (FindNextUrlCacheEntryW(search, buffer.Entry(), buffer.Size())) continue;
    }
    if (GetLastError() != ERROR_NO_MORE_ITEMS) cleaned = false;
    break;
  }
  FindCloseUrlCache(search);
  return cleaned;
}

}  // namespace mc
