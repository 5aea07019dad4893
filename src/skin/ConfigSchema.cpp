/*
 * Binds each INI key to a member of its record, along with the key's kind, width and default, and
 * supplies the two conversions applied to the values. ReadSection walks a table and writes through
 * the member pointer that fits the record and kind. The tables are static locals, built on the
 * first call and shared by reference afterwards. A new setting needs a member in the record and a
 * row here.
 */
#include "skin/ConfigSchema.h"

#include <climits>

namespace mc {
namespace {

// The number pointer stays null, so a reader must check the kind before writing through either
// pointer. `missing` is kept as a bare pointer and must outlive the table, as a string literal
// does.
template <typename R>
KeyDef<R> Text(const char* key, int width, std::string R::*field, const char* missing = "") {
  return {key, KeyKind::kText, width, missing, 0, field, nullptr};
}

// The mirror of Text: the text pointer is null, and the width of 0 has no meaning for a number.
template <typename R>
KeyDef<R> Number(const char* key, int32_t R::*field, int32_t missing = 0) {
  return {key, KeyKind::kNumber, 0, "", missing, nullptr, field};
}

// 0xFFFFFF: all three colour bytes are full, so the value is the same in RGB and BGR order.
constexpr int32_t kWhite = 16777215;

}  // namespace

// The four counts need not come first, since ParseConfiguration uses them after the whole section
// is read. Rows without an explicit default give 0 or an empty text. Widths include the
// terminating zero, so 64 keeps at most 63 bytes.
const std::vector<KeyDef<Configuration>>& GlobalKeys() {
  using C = Configuration;
  static const std::vector<KeyDef<C>> keys = {
      Number<C>("linkCount", &C::linkCount),
      Number<C>("menuCount", &C::menuCount),
      Number<C>("picCount", &C::picCount),
      Number<C>("gameButtonCount", &C::gameButtonCount),
      Text<C>("gameheader", 64, &C::gameheader),
      Number<C>("top", &C::top),
      Number<C>("left", &C::left),
      Number<C>("right", &C::right),
      Number<C>("bottom", &C::bottom),
      Number<C>("topLeftImage", &C::topLeftImage),
      Number<C>("topRightImage", &C::topRightImage),
      Number<C>("bottomLeftImage", &C::bottomLeftImage),
      Number<C>("bottomRight", &C::bottomRight),
      Number<C>("topImage", &C::topImage),
      Number<C>("leftImage", &C::leftImage),
      Number<C>("logx", &C::logx),
      Number<C>("logy", &C::logy),
      Number<C>("titlex", &C::titlex),
      Number<C>("titley", &C::titley),
      Number<C>("loginDescX", &C::loginDescX),
      Number<C>("loginDescY", &C::loginDescY),
      Number<C>("loginBtnX", &C::loginBtnX),
      Number<C>("loginBtnY", &C::loginBtnY),
      Text<C>("loginUrl", 128, &C::loginUrl),
      Text<C>("loginMd5", 128, &C::loginMd5),
      Text<C>("sp", 8, &C::sp),
      Number<C>("titleWidth", &C::titleWidth),
      Number<C>("titleHeight", &C::titleHeight),
      Number<C>("htmlHeadHeight", &C::htmlHeadHeight),
      Text<C>("title", 128, &C::title),
      Text<C>("shortcutName", 128, &C::shortcutName),
      Text<C>("firstUrl", 128, &C::firstUrl),
      Text<C>("loginDesc", 128, &C::loginDesc),
      Text<C>("notityTitle", 64, &C::notityTitle),
      Text<C>("notifyCloseTitle", 64, &C::notifyCloseTitle),
      Text<C>("clearFlashTitle", 64, &C::clearFlashTitle),
      Text<C>("clearFlashMsg", 128, &C::clearFlashMsg),
      Text<C>("versionUrl", 128, &C::versionUrl),
      Text<C>("exeUrl", 128, &C::exeUrl),
      Number<C>("port", &C::port, 80),
      Text<C>("server", 64, &C::server),
      Text<C>("version", 64, &C::version),
      Text<C>("closeMsg", 64, &C::closeMsg),
      Number<C>("titleColor", &C::titleColor, kWhite),
      Number<C>("loginCenterColor", &C::loginCenterColor, kWhite),
      Number<C>("minGameWidth", &C::minGameWidth, 800),
      Number<C>("minGameHeight", &C::minGameHeight, 600),
  };
  return keys;
}

const std::vector<KeyDef<LinkEntry>>& LinkKeys() {
  using L = LinkEntry;
  // An absent url becomes "_blank", not an empty text as for the other text keys.
  static const std::vector<KeyDef<L>> keys = {
      Text<L>("url", 256, &L::url, "_blank"), Number<L>("x", &L::x),           Number<L>("y", &L::y),
      Number<L>("width", &L::width),          Number<L>("height", &L::height), Number<L>("type", &L::type),
  };
  return keys;
}

const std::vector<KeyDef<MenuEntry>>& MenuKeys() {
  using M = MenuEntry;
  static const std::vector<KeyDef<M>> keys = {Text<M>("title", 32, &M::title), Number<M>("type", &M::type),
                                              Number<M>("shortCut", &M::shortCut)};
  return keys;
}

// Must stay numbers only: for this record ReadSection writes through the number pointer without
// looking at the kind, and a text row would leave that pointer null.
const std::vector<KeyDef<PictureEntry>>& PictureKeys() {
  using P = PictureEntry;
  static const std::vector<KeyDef<P>> keys = {Number<P>("x", &P::x),
                                              Number<P>("y", &P::y),
                                              Number<P>("width", &P::width),
                                              Number<P>("height", &P::height),
                                              Number<P>("interval", &P::interval),
                                              Number<P>("count", &P::count)};
  return keys;
}

const std::vector<KeyDef<GameButtonEntry>>& GameButtonKeys() {
  using G = GameButtonEntry;
  static const std::vector<KeyDef<G>> keys = {
      Number<G>("x", &G::x),
      Number<G>("y", &G::y),
      Number<G>("type", &G::type),
      Number<G>("image", &G::image),
      Number<G>("color", &G::color, kWhite),
      Number<G>("shortCut", &G::shortCut),
      Text<G>("title", 32, &G::title),
      Text<G>("url", 256, &G::url),
      Text<G>("tips", 32, &G::tips),
  };
  return keys;
}

// For example, "  -12px" gives -12, while "px12", an empty text and null give 0.
int32_t AtoiLike(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  bool negative = false;
  // Steps past one sign of either kind; a second one ends the number, so "+-5" gives 0.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Like strtol on a 64-bit long: saturate, then keep the low 32 bits as the int result does.
  uint64_t magnitude = 0;
  bool saturated = false;
  // The negative side reaches one further, because the magnitude of LLONG_MIN is LLONG_MAX + 1.
  const uint64_t limit = static_cast<uint64_t>(LLONG_MAX) + (negative ? 1 : 0);
  for (; *p >= '0' && *p <= '9'; ++p) {
    const uint64_t digit = static_cast<uint64_t>(*p - '0');
    // Tests magnitude * 10 + digit > limit, rearranged so that nothing overflows before the test.
    // Once saturated, the remaining digits are skipped.
    if (saturated || magnitude > (limit - digit) / 10) {
      saturated = true;
      continue;
    }
    magnitude = magnitude * 10 + digit;
  }
  int64_t value;
  if (saturated)
    value = negative ? LLONG_MIN : LLONG_MAX;
  else
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  // Keeps the low 32 bits: 4294967297 gives 1 and 2147483648 gives -2147483648. A saturated value
  // gives -1 when positive and 0 when negative.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Width 32 leaves room for 31 bytes; a width of 1 or less gives an empty text. The cut counts
// bytes, not characters.
std::string CutToField(const std::string& value, int width) {
  const size_t room = width > 0 ? static_cast<size_t>(width - 1) : 0;
  return value.size() <= room ? value : value.substr(0, room);
}

}  // namespace mc
