#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace mc {

// Leaves new elements uninitialised: a bitmap about to be filled by a decoder or a copy need
// not be cleared first (clearing a full-screen picture costs as much as copying it).
template <typename T>
struct DefaultInitAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  using std::allocator<T>::allocator;
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// A 32-bit bitmap with alpha. Pixels are premultiplied ARGB words (0xAARRGGBB), rows top-down,
// without padding: the layout layered windows and cairo image surfaces both take as they are.
class Bitmap {
 public:
  Bitmap() = default;
  // A transparent black bitmap.
  Bitmap(int width, int height) : Bitmap(width, height, kUninitialized) {
    std::fill(pixels_.begin(), pixels_.end(), 0u);
  }
  // A bitmap whose pixels the caller is about to write, every one of them.
  enum UninitializedTag { kUninitialized };
  Bitmap(int width, int height, UninitializedTag)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  uint32_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void SetPixel(int x, int y, uint32_t argb) { pixels_[static_cast<size_t>(y) * width_ + x] = argb; }
  const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const std::vector<uint32_t, DefaultInitAllocator<uint32_t>>& Pixels() const { return pixels_; }
  uint32_t* Data() { return pixels_.data(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t, DefaultInitAllocator<uint32_t>> pixels_;
};

}  // namespace mc
