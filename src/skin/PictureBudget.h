#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace mc {

// The decoded pictures of one skin share a fixed budget of pixels. Each picture is small in its
// package but costs four bytes a pixel once decoded: a 456 KB package of a hundred buttons of
// 2048 x 2048 pixels would take 3.4 GiB. A picture is charged once under its key (its entry
// name): windows that load the same entry again pay nothing more, and what the budget bounds
// is the skin, not how often it is shown.
class PictureBudget {
 public:
  // 32 Mi pixels, 128 MiB decoded: several full-screen pictures of a 4K screen.
  static constexpr uint64_t kMaxPixels = 32ull * 1024 * 1024;

  // Whether `pixels` more under `key` stay within the budget (always, for a key charged before).
  bool Fits(const std::string& key, uint64_t pixels) const;
  // Records `key` as charged with `pixels`; a key charged before costs nothing again.
  void Charge(const std::string& key, uint64_t pixels);
  uint64_t Spent() const { return spent_; }

 private:
  std::map<std::string, uint64_t> charged_;
  uint64_t spent_ = 0;
};

struct PictureSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// Width and height from a PNG's header, read without decoding anything; empty when the bytes
// do not begin as a PNG with its header chunk (such bytes do not decode either).
std::optional<PictureSize> PngSize(const uint8_t* data, size_t size);

}  // namespace mc
