/*
 * Gives the UTF-8 message constants their GBK form for display.
 */
#include "res/Texts.h"

#include "platform/Codepage.h"

namespace mc::text {

std::string Gbk(std::string_view utf8) { return Utf8ToGbk(utf8); }

}  // namespace mc::text
