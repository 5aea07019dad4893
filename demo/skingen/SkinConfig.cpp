/*
 * Parses the operator's base URL and generates the client's INI configuration from it, the sprite
 * sheet and the tables below. Every section goes through one writer that accumulates UTF-8 text
 * and checks string values against their GBK field sizes. Problems are gathered in a shared error
 * list instead of stopping the run, so one call can report several. The finished text is converted
 * to GBK as a whole at the end.
 */
#include "SkinConfig.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "Branding.h"

namespace skingen {

// Swaps red and blue to get the Windows order 0x00BBGGRR: 0xf6dca0 becomes 0xa0dcf6, written as
// 10542326. The top byte stays zero, so the result is never negative.
std::int32_t colour_value(std::uint32_t rgb) {
  const std::uint32_t r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
  return static_cast<std::int32_t>(r | (g << 8) | (b << 16));
}

// Leaves out empty on failure, since it is cleared first and assigned only after a complete
// conversion.
bool to_gbk(std::string_view utf8, std::string& out) {
  out.clear();
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // iconv wants a mutable input pointer, hence the copy of the view.
  std::string in(utf8);
  char* src = in.data();
  std::size_t src_left = in.size();
  // A GBK character takes at most two bytes and a UTF-8 one at least one, so twice the input plus
  // slack holds the result in a single call.
  std::string buf(in.size() * 2 + 16, '\0');
  char* dst = buf.data();
  std::size_t dst_left = buf.size();
  const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  // Leftover input counts as failure too, so a truncated text is never returned as valid.
  if (rc == static_cast<std::size_t>(-1) || src_left != 0) return false;
  out.assign(buf.data(), buf.size() - dst_left);
  return true;
}

bool parse_base_url(std::string_view text, BaseUrl& out, std::string& error) {
  constexpr std::string_view scheme = "http://";
  // The min keeps short input in bounds, and the lower-casing makes the scheme match in any case.
  // Once it matches, the text is known to be long enough for the substr that follows.
  std::string lower(text.substr(0, std::min(text.size(), scheme.size())));
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower != scheme) {
    error = "the base URL must begin with http:// (the update check speaks plain HTTP)";
    return false;
  }
  std::string_view rest = text.substr(scheme.size());
  // Later code appends paths such as "/api/account" to the URL, and behind a query or fragment
  // they would no longer be part of the path.
  if (rest.find_first_of("?#;") != std::string_view::npos) {
    error = "the base URL must not carry a query, a fragment or a semicolon";
    return false;
  }
  const std::size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);

  std::string_view host = authority;
  std::string_view port;
  // An IPv6 literal contains colons of its own, so the port separator is looked for only after the
  // closing bracket.
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) {
      error = "unterminated IPv6 address in the base URL";
      return false;
    }
    host = authority.substr(0, close + 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') {
        error = "unexpected text after the IPv6 address";
        return false;
      }
      port = authority.substr(close + 2);
    }
  } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
    // The first colon splits host from port, so an IPv6 address without brackets fails below, with
    // either an empty host or a bad port.
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  // Catches "user@host"; in "user:pw@host" the @ ends up in the port text and is rejected there.
  if (host.empty() || host.find('@') != std::string_view::npos) {
    error = "the base URL needs a host (and no user information)";
    return false;
  }
  out.port = 80;
  if (!port.empty()) {
    long value = 0;
    for (char c : port) {
      // Stopping once the value passes 65535 keeps long digit strings from overflowing; 99999999
      // is given up at its sixth digit. The range check below turns away 0 and five-digit values
      // that are too large.
      if (!std::isdigit(static_cast<unsigned char>(c)) || value > 65535) {
        value = -1;
        break;
      }
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) {
      error = "bad port in the base URL";
      return false;
    }
    out.port = static_cast<int>(value);
  }
  out.host = std::string(host);
  out.path = std::string(path);
  // Rebuilt from the parts, so the scheme is lower case and trailing slashes are gone; appended
  // paths begin with their own slash.
  out.url = "http://" + std::string(authority) + out.path;
  return true;
}

namespace {

// Writes INI lines and checks each text against its fixed field in the
// client's configuration record (width including the terminating zero).
class IniWriter {
 public:
  // Keeps a reference to the caller's list, which must outlive the writer.
  explicit IniWriter(std::vector<std::string>& errors) : errors_(errors) {}

  void comment(std::string_view c) { line("; " + std::string(c)); }
  // Sections are separated by a blank line. The name is remembered so that text() can say where a
  // bad value sits.
  void section(std::string_view name) {
    if (!text_.empty()) line("");
    section_ = std::string(name);
    line("[" + section_ + "]");
  }
  void number(std::string_view key, long long v) { line(std::string(key) + "=" + std::to_string(v)); }
  // Writes the line even when a check fails, so the remaining values are still examined. field
  // counts GBK bytes with the terminator: "刷新页面" is 12 bytes in UTF-8 but 8 in GBK, and needs a
  // field of at least 9.
  void text(std::string_view key, std::string_view value, std::size_t field) {
    std::string gbk;
    const std::string where = "[" + section_ + "] " + std::string(key);
    if (!to_gbk(value, gbk))
      errors_.push_back(where + ": not representable in GBK");
    else if (gbk.size() + 1 > field)
      errors_.push_back(where + ": " + std::to_string(gbk.size()) + " GBK bytes, the field holds " +
                        std::to_string(field - 1));
    // A line break would start a new INI line in the middle of the value, so it is reported along
    // with leading and trailing blanks.
    if (value.find_first_of("\r\n") != std::string_view::npos ||
        (!value.empty() && (std::isspace(static_cast<unsigned char>(value.front())) ||
                            std::isspace(static_cast<unsigned char>(value.back())))))
      errors_.push_back(where + ": line breaks or surrounding blanks would be lost");
    line(std::string(key) + "=" + std::string(value));
  }
  const std::string& str() const { return text_; }

 private:
  void line(const std::string& l) { text_ += l + "\r\n"; }

  std::vector<std::string>& errors_;
  std::string text_;
  std::string section_;
};

// One title-bar button. A null path yields an empty url, while title and tips must be real strings
// because both are read unconditionally.
struct GameButton {
  int x;
  int type;
  Sprite image;
  const char* title;
  const char* path;  // appended to the base URL for kinds 1 and 12
  const char* tips;
  int short_cut;
};

// Kinds: 5 close, 6 maximise, 7 minimise, 8 boss key, 10 restore,
// 11 settings menu, 1 link, 12 customer-service link.
const GameButton kGameButtons[] = {
    {-28, 5, Sprite::Close, "", nullptr, "关闭", 0},
    {-56, 6, Sprite::Maximise, "", nullptr, "最大化", 0},
    {-56, 10, Sprite::Restore, "", nullptr, "还原", 0},
    {-84, 7, Sprite::Minimise, "", nullptr, "最小化", 0},
    {-112, 8, Sprite::BossKey, "", nullptr, "隐藏到托盘 (F9)", 9},
    {-161, 11, Sprite::Settings, "", nullptr, "设置", 0},
    {-205, 1, Sprite::TextButton, "论坛", "/forum", "游戏论坛", 0},
    {-249, 1, Sprite::TextButton, "官网", "/", "官方网站", 0},
    {-293, 12, Sprite::TextButton, "客服", "/service", "在线客服", 0},
};

struct Menu {
  const char* title;
  int type;
  int short_cut;
};

// Menu types: 1 refresh, 2 clean cache, 3 full screen, 4 version. F1 to F8
// never reach their slots in the client, so the refresh entry's F5 is inert.
const Menu kMenus[] = {
    {"刷新页面", 1, 5},
    {"清理缓存", 2, 0},
    {"全屏模式 (F11)", 3, 11},
    {"当前版本：", 4, 0},
};

// The position is part of the file format: index 0 is written as edgeImage1 and index 7 as
// edgeImage8, so reordering would put frame pieces in the wrong places.
const Sprite kEdgeSprites[8] = {
    Sprite::FrameTopLeft, Sprite::FrameTop,        Sprite::FrameTopRight, Sprite::FrameLeft,
    Sprite::FrameRight,   Sprite::FrameBottomLeft, Sprite::FrameBottom,   Sprite::FrameBottomRight,
};

// Far edges are compared with <=, so a rectangle may end exactly at w or h. Empty rectangles are
// refused.
bool inside(Rect inner, int w, int h) {
  return inner.x >= 0 && inner.y >= 0 && inner.w > 0 && inner.h > 0 && inner.right() <= w && inner.bottom() <= h;
}

}  // namespace

// Fills out even when it returns false, so the result is meant for use only on true. errors is
// appended to, not cleared.
bool make_config(const BaseUrl& base, const SpriteSheet& sheet, ConfigText& out, std::vector<std::string>& errors) {
  // Remembers the starting length so that messages already in the list do not count as failures of
  // this call.
  const std::size_t first_error = errors.size();
  const auto url = [&](const char* path) { return path ? base.url + path : std::string(); };
  const int pic_count = static_cast<int>(sheet.entries.size());
  IniWriter ini(errors);

  ini.comment(std::string(kGameName) + " 微端配置");
  ini.section("global");
  ini.number("linkCount", kLinkCount);
  ini.number("menuCount", std::size(kMenus));
  ini.number("picCount", pic_count);
  ini.number("gameButtonCount", std::size(kGameButtons));

  ini.text("title", kGameName, 128);
  ini.text("shortcutName", kGameName, 128);
  ini.text("firstUrl", "", 128);
  ini.text("gameheader", kGameMarker, 64);
  ini.number("loginCenterColor", colour_value(kLoginCenterRgb));

  ini.text("loginUrl", base.url + "/api/account", 128);
  ini.text("loginMd5", kDemoSigningKey, 128);

  ini.text("version", kClientVersion, 64);
  ini.text("server", base.host, 64);
  ini.number("port", base.port);
  // The update entries hold only the path, since server and port are written separately above;
  // loginUrl carries the full address.
  ini.text("versionUrl", base.path + "/update/version.txt", 128);
  ini.text("exeUrl", base.path + "/update/microclient", 128);

  ini.number("minGameWidth", 1000);
  ini.number("minGameHeight", 700);
  ini.number("titleColor", colour_value(kTitleRgb));
  ini.number("titlex", kTitleX);
  ini.number("titley", kTitleY);
  ini.number("logx", kLogoX);
  ini.number("logy", kLogoY);
  ini.text("loginDesc", "欢迎您，%s", 128);
  ini.number("loginDescX", kLoginDescX);
  ini.number("loginDescY", kLoginDescY);

  // Frame thickness and band height; the client derives its geometry from
  // the edge pieces, these only describe them.
  ini.number("top", kBandHeight);
  ini.number("left", kFrameSide);
  ini.number("right", kFrameSide);
  ini.number("bottom", kFrameSide);
  ini.number("titleHeight", kBandHeight);
  ini.number("htmlHeadHeight", kBandHeight);
  for (int k = 0; k < 8; ++k) ini.number("edgeImage" + std::to_string(k + 1), sheet.number(kEdgeSprites[k]));

  ini.text("notityTitle", std::string(kGameName) + "（单击恢复窗口）", 64);
  ini.text("notifyCloseTitle", "退出游戏", 64);
  ini.text("clearFlashTitle", "清理缓存", 64);
  // At 38 double-byte characters this message takes 76 GBK bytes, which is why it gets the
  // 128-byte field and not 64 like its neighbours.
  ini.text("clearFlashMsg", "清理缓存会删除浏览器保存的全部临时文件，游戏资源需要重新下载。确定要清理吗？", 128);
  ini.text("closeMsg", "确定要退出游戏吗？", 64);

  for (const LauncherLink& link : launcher_links()) {
    ini.section("link" + std::to_string(link.number));
    // Minimise and close get an explicitly empty url: a missing key reads
    // as "_blank", which the button would open in the browser when pressed.
    ini.text("url", url(link.path), 256);
    ini.number("x", link.rect.x);
    ini.number("y", link.rect.y);
    ini.number("width", link.rect.w);
    ini.number("height", link.rect.h);
    ini.number("type", link.type);
    // The link's number must lie within the linkCount written in the global section, and its
    // rectangle within the launcher window.
    if (link.number < 1 || link.number > kLinkCount || !inside(link.rect, kLauncherWidth, kLauncherHeight))
      errors.push_back("[link" + std::to_string(link.number) + "] outside the count or the launcher");
  }

  for (std::size_t i = 0; i < std::size(kMenus); ++i) {
    ini.section("menu" + std::to_string(i + 1));
    ini.text("title", kMenus[i].title, 32);
    ini.number("type", kMenus[i].type);
    ini.number("shortCut", kMenus[i].short_cut);
    if (kMenus[i].type == 4) {
      std::string gbk;
      // The version entry is measured with the version appended, because the title check above
      // sees the title alone. A failed conversion is not reported here, as both parts have already
      // been checked by text().
      if (to_gbk(std::string(kMenus[i].title) + kClientVersion, gbk) && gbk.size() > 63)
        errors.push_back("[menu" + std::to_string(i + 1) + "] title and version exceed 63 bytes");
    }
  }

  // Pictures are numbered from 1 in sheet order. An empty sheet gives picCount 0 and no sections.
  for (int i = 0; i < pic_count; ++i) {
    const SpriteEntry& e = sheet.entries[static_cast<std::size_t>(i)];
    ini.section("gamePic" + std::to_string(i + 1));
    ini.number("x", e.rect.x);
    ini.number("y", e.rect.y);
    ini.number("width", e.rect.w);
    ini.number("height", e.rect.h);
    ini.number("interval", e.interval);
    ini.number("count", e.states);
    if (!inside(e.extent(), sheet.width, sheet.height))
      errors.push_back("[gamePic" + std::to_string(i + 1) + "] lies outside config/style.png");
  }

  for (std::size_t i = 0; i < std::size(kGameButtons); ++i) {
    const GameButton& b = kGameButtons[i];
    ini.section("gamebutton" + std::to_string(i + 1));
    ini.number("x", b.x);
    ini.number("y", kTitleButtonY);
    ini.number("type", b.type);
    ini.number("image", sheet.number(b.image));
    // Buttons with a caption get the caption colour; an empty title, whose first character is the
    // terminator, gets white.
    ini.number("color", colour_value(*b.title ? kCaptionRgb : kWhiteRgb));
    ini.number("shortCut", b.short_cut);
    ini.text("title", b.title, 32);
    ini.text("url", url(b.path), 256);
    ini.text("tips", b.tips, 32);
    const SpriteEntry& pic = sheet.entry(b.image);
    // The button's top and its picture height must both fit between the band's button rows, so a
    // taller sprite can fail here without any change to the table.
    if (kTitleButtonY < kBandButtonTop || kTitleButtonY + pic.rect.h > kBandButtonBottom)
      errors.push_back("[gamebutton" + std::to_string(i + 1) + "] leaves the band's button rows");
  }

  out.utf8 = ini.str();
  // Repeats the conversion on the whole file, which also covers text that skipped the field
  // checks, such as the leading comment. If it fails, gbk is left empty.
  if (!to_gbk(out.utf8, out.gbk)) errors.push_back("cg.txt: not representable in GBK");
  return errors.size() == first_error;
}

}  // namespace skingen
