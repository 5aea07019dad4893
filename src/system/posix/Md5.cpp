// MD5 with GLib's checksums: GLib is mapped by every backend's toolkit anyway, where a crypto
// library would be loaded and relocated at start-up for this one digest.
#include "platform/Md5.h"

#include <glib.h>

#include <algorithm>

namespace mc {

std::string Md5Hex(std::string_view bytes) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_MD5);
  if (checksum == nullptr) return {};
  // Fed in pieces: the length parameter is signed.
  constexpr size_t kPiece = 1u << 30;
  for (size_t at = 0; at < bytes.size(); at += kPiece) {
    const size_t length = std::min(kPiece, bytes.size() - at);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(bytes.data() + at), static_cast<gssize>(length));
  }
  std::string hex = g_checksum_get_string(checksum);  // lowercase hexadecimal, high nibble first
  g_checksum_free(checksum);
  return hex;
}

}  // namespace mc
