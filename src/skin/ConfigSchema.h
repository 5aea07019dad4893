#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "skin/Configuration.h"

namespace mc {

// The keys of config/cg.txt with their kinds, field widths and values for a missing key. The
// reader fills the record from these tables and the skin tool prints and checks it from the
// same tables, so both always agree on what a key means.

enum class KeyKind { kText, kNumber };

template <typename Record>
struct KeyDef {
  const char* key;
  KeyKind kind;
  int width;                // texts: field width counting the terminating zero
  const char* missingText;  // texts: value when the key is absent
  int32_t missingNumber;    // numbers: value when the key is absent
  std::string Record::*text;
  int32_t Record::*number;
};

const std::vector<KeyDef<Configuration>>& GlobalKeys();
const std::vector<KeyDef<LinkEntry>>& LinkKeys();
const std::vector<KeyDef<MenuEntry>>& MenuKeys();
const std::vector<KeyDef<PictureEntry>>& PictureKeys();
const std::vector<KeyDef<GameButtonEntry>>& GameButtonKeys();

// Numbers convert as atoi does: leading blanks, a sign, digits up to the first other character;
// no digits give 0. Values beyond 32 bits wrap as the C library's conversion does on a 32-bit
// int, without undefined behaviour.
int32_t AtoiLike(const char* text);

// `value` cut to fit a field of `width` bytes with its terminating zero.
std::string CutToField(const std::string& value, int width);

}  // namespace mc
