/*
 * Hashes bytes of any content in one OpenSSL call and spells the digest as lowercase hex; a failed
 * digest gives an empty string.
 */
#include "game/Md5.h"

#include <openssl/evp.h>

namespace mc {

std::string Md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1) return {};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    // High nibble first, so the byte 0xa7 becomes "a7".
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0x0f];
  }
  return hex;
}

}  // namespace mc
