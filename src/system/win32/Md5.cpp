// MD5 with the system's cryptography primitives (BCrypt); shared by every backend.
#include "platform/Md5.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <array>

namespace mc {

// Gives 32 lower-case hex digits, or an empty string when a BCrypt call fails; empty input skips
// the loop and still has a digest.
std::string Md5Hex(std::string_view bytes) {
  std::array<unsigned char, 16> digest{};
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_MD5_ALGORITHM, nullptr, 0) < 0) return {};
  BCRYPT_HASH_HANDLE hash = nullptr;
  bool ok = BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) >= 0;
  // Hashed in pieces: one call takes at most 4 GiB.
  for (size_t at = 0; ok && at < bytes.size();) {
    // Pieces of at most 1 GiB fit a ULONG: 2.5 GiB goes in as 1, 1 and 0.5.
    const ULONG piece = static_cast<ULONG>(std::min<size_t>(bytes.size() - at, 1u << 30));
    ok = BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + at)), piece, 0) >= 0;
    at += piece;
  }
  ok = ok && BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0) >= 0;
  // Failures above only clear `ok`, so both handles are released here, the hash before its
  // provider.
  if (hash != nullptr) BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  if (!ok) return {};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char b : digest) {
    // High half first, zeros kept: 0x0A becomes "0a".
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

}  // namespace mc
