#pragma once

#include <concepts>
#include <cstddef>
#include <string_view>

namespace mc {

// What Read() and Peek() return once the input has ended.
inline constexpr int kJsonEnd = -1;

// A byte source the reader can work on. Read() takes the next byte and returns
// it as 0..255, or kJsonEnd when the input has ended (taking nothing). Peek()
// returns what Read() would return without taking it. StepBack() puts back the
// byte taken last; the reader only steps back over bytes it has just read, and
// never over more than two in a row.
template <class S>
concept JsonByteStream = requires(S& stream) {
  { stream.Read() } -> std::same_as<int>;
  { stream.Peek() } -> std::same_as<int>;
  stream.StepBack();
};

// A stream over a byte string held by the caller; the text must outlive the
// stream. Position() tells how far the reader went.
class JsonTextStream {
 public:
  explicit JsonTextStream(std::string_view text) : text_(text) {}

  int Read() {
    if (position_ == text_.size()) return kJsonEnd;
    return static_cast<unsigned char>(text_[position_++]);
  }

  int Peek() const {
    if (position_ == text_.size()) return kJsonEnd;
    return static_cast<unsigned char>(text_[position_]);
  }

  void StepBack() {
    if (position_ > 0) --position_;
  }

  std::size_t Position() const { return position_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

}  // namespace mc
