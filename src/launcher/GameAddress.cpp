/*
 * Searches for the marker once and picks the result by its position.
 */
#include "launcher/GameAddress.h"

namespace mc {

std::optional<std::string> GameAddressIn(const std::string& addressGbk, const std::string& markerGbk) {
  const size_t at = addressGbk.find(markerGbk);
  if (at == std::string::npos) return std::nullopt;
  // An address equal to the marker gives an empty string, not nullopt.
  if (at == 0) return addressGbk.substr(markerGbk.size());
  return addressGbk;
}

}  // namespace mc
