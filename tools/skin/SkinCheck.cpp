// The skin tool's check: every problem the client would meet with a skin, found with the
// client's own code wherever the client decides (configuration, pictures, rectangles, names).
#include <ostream>
#include <set>
#include <unordered_map>

#include "platform/Codepage.h"
#include "skin/ConfigSchema.h"
#include "skin/ControlBounds.h"
#include "skin/IniFile.h"
#include "skin/PictureBudget.h"
#include "skin/ShortcutName.h"
#include "skin/SkinImages.h"
#include "tools/skin/PrintableText.h"
#include "tools/skin/SkinTool.h"

namespace mc::tool {
namespace {

// Pictures every skin must hold whatever its links say.
constexpr const char* kRequiredImages[] = {
    "config/main1.png",
    "config/style.png",
    "config/login_d.png",
    "config/login_n.png",
    "config/mm_d.png",
    "config/mm_n.png",
    "config/logo.png",
    "config/7_d.png",
    "config/7_n.png",
    "config/unregister_d.png",
    "config/unregister_n.png",
    "config/change_server_d.png",
    "config/change_server_n.png",
    "config/login_bg.png",
};

// Link types 1 to 3 are buttons, whose size comes from their picture; type 4 is a page, which
// carries its own width and height. Links of other types are passed over by both the picture and
// the rectangle checks.
constexpr int kFirstButtonType = 1, kLastButtonType = 3, kPageType = 4;

// The middle of a sentence: callers put the configured rectangle before it and the rectangle the
// client makes after it.
const std::string kBeyondScreen = " is not within what a screen shows (sides 0.." + std::to_string(kMaxControlSide) +
                                  ", corner within " + std::to_string(kMaxControlOffset) +
                                  " either way): the client makes it ";

// Converts before escaping, since the escaping expects UTF-8 and would write raw GBK bytes out as
// \xNN.
std::string Utf8(const std::string& gbk) { return EscapeForTerminal(GbkToUtf8(gbk)); }

// Takes 64-bit values so that numbers from the configuration and from a computed rectangle both
// fit without narrowing.
std::string RectText(int64_t x, int64_t y, int64_t width, int64_t height) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) + " x " +
         std::to_string(height) + ")";
}

// Collects the findings of one check run. Pictures() has to run before LinkRectangles() and
// Sprites(): it fills sizes_ and style_, and without them those two silently skip the button
// rectangles and the sprite rectangles.
class Checker {
 public:
  // Keeps references only, so the skin, the configuration and the stream must outlive the checker.
  // The configuration may still be empty here, as long as it is filled before the checks that read
  // it.
  Checker(const OpenedSkin& skin, const Configuration& config, std::ostream& out)
      : skin_(skin), config_(config), out_(out) {}

  int Problems() const { return problems_; }

  // Each call writes one line and adds one to the count that Check returns, so a finding should be
  // reported by a single call.
  void Problem(const std::string& what) {
    out_ << "error: " << what << '\n';
    ++problems_;
  }

  // The pictures in the order the client loads them (the launcher's first), each decoded as
  // the client decodes it, against one picture budget.
  void Pictures() {
    // The order matters because the pictures draw on one budget: which picture is reported as not
    // fitting depends on what was decoded before it.
    std::vector<std::string> order{entry::kLauncherBackground};
    for (size_t i = 0; i < config_.links.size(); ++i) {
      const int type = config_.links[i].type;
      if (type < kFirstButtonType || type > kLastButtonType) continue;
      // Links are numbered from 1 in picture names while the vector counts from 0, hence i + 1.
      // Each button contributes two pictures.
      order.push_back(LinkImageName(static_cast<int>(i + 1), false));
      order.push_back(LinkImageName(static_cast<int>(i + 1), true));
    }
    order.insert(order.end(), std::begin(kRequiredImages), std::end(kRequiredImages));
    std::set<std::string> seen;
    PictureBudget budget;
    for (const std::string& name : order) {
      // A name that occurs twice in the list is read, charged to the budget and reported once.
      if (!seen.insert(name).second) continue;
      ZipArchive::ReadError readError = ZipArchive::ReadError::kNone;
      const auto bytes = skin_.archive->Read(name, &readError);
      if (!bytes) {
        Problem(name + (readError == ZipArchive::ReadError::kNotFound ? " is missing"
                                                                      : " cannot be read (corrupt or too large)"));
        // Later pictures are still checked, so one run reports all the missing ones.
        continue;
      }
      PictureError error = PictureError::kNone;
      auto bitmap = DecodeSkinPicture(name, *bytes, budget, &error);
      // Running out of budget is told apart from a picture that does not decode, because the file
      // itself may be sound and the remedy lies in the pictures before it.
      if (error == PictureError::kOverBudget) {
        Problem(name + " does not fit the client's budget of " + std::to_string(PictureBudget::kMaxPixels >> 20) +
                " Mi decoded pixels, " + std::to_string(budget.Spent()) +
                " of which the pictures before it take: the client cannot load it");
      } else if (!bitmap) {
        Problem(name + " is not a PNG that decodes");
      } else {
        // The size has to be recorded before the bitmap is moved into style_ on the next line.
        // Pictures that failed get no entry, which LinkRectangles relies on.
        sizes_[name] = {bitmap->Width(), bitmap->Height()};
        if (name == entry::kStyleSheet) style_ = std::move(bitmap);
      }
    }
  }

  // Link rectangles beyond what a screen shows are cut by the client.
  void LinkRectangles() {
    for (size_t i = 0; i < config_.links.size(); ++i) {
      const LinkEntry& link = config_.links[i];
      const std::string section = "[link" + std::to_string(i + 1) + "] ";
      if (link.type == kPageType) {
        // ControlRect applies the client's limits. Comparing its result with the configured
        // rectangle finds a change in position or size without repeating the limits here.
        const Rect made = ControlRect(link.x, link.y, link.width, link.height);
        if (made != Rect::At({link.x, link.y}, {link.width, link.height}))
          Problem(section + "page rectangle " + RectText(link.x, link.y, link.width, link.height) + kBeyondScreen +
                  RectText(made.left, made.top, made.Width(), made.Height()));
      } else if (link.type >= kFirstButtonType && link.type <= kLastButtonType) {
        const auto size = sizes_.find(LinkImageName(static_cast<int>(i + 1), false));
        // No size means that Pictures has already reported this picture, so a second error for the
        // same cause is avoided.
        if (size == sizes_.end()) continue;
        const auto [width, height] = size->second;
        const Rect made = ControlRect(link.x, link.y, width, height);
        if (made.left != link.x || made.top != link.y || made.Width() != width || made.Height() != height)
          Problem(section + "button " + RectText(link.x, link.y, width, height) + kBeyondScreen +
                  RectText(made.left, made.top, made.Width(), made.Height()));
      }
    }
  }

  // Picture numbers and sprite rectangles.
  void Sprites() {
    // Picture numbers count from 1, so 0 is out of range, and with a picCount of 0 no number
    // passes.
    auto checkPictureNumber = [&](const std::string& where, int32_t number) {
      if (number < 1 || number > config_.picCount)
        Problem(where + "=" + std::to_string(number) + " is outside 1.." + std::to_string(config_.picCount));
    };
    for (size_t i = 0; i < config_.edgeImages.size(); ++i)
      checkPictureNumber("[global] edgeImage" + std::to_string(i + 1), config_.edgeImages[i]);
    for (size_t i = 0; i < config_.gameButtons.size(); ++i)
      checkPictureNumber("[gamebutton" + std::to_string(i + 1) + "] image", config_.gameButtons[i].image);
    // The numbers above need only the configuration; the rectangles below are measured against the
    // decoded style sheet and cannot be checked without it.
    if (!style_) return;
    // A button's rectangle is its normal picture; pressed and hover pictures sit below it.
    std::vector<int> stackedPictures(config_.pictures.size(), 1);
    // One use by a game button is enough to make a picture count as three stacked ones. The bounds
    // test is needed because numbers found out of range above are only reported, and would index
    // outside the vector.
    for (const auto& button : config_.gameButtons)
      if (button.image >= 1 && button.image <= static_cast<int>(config_.pictures.size()))
        stackedPictures[button.image - 1] = 3;
    for (size_t i = 0; i < config_.pictures.size(); ++i) {
      const PictureEntry& p = config_.pictures[i];
      const std::string section = "[gamePic" + std::to_string(i + 1) + "] rectangle ";
      if (p.width > kMaxControlSide || p.height > kMaxControlSide) {
        Problem(section + RectText(p.x, p.y, p.width, p.height) + " has a side longer than " +
                std::to_string(kMaxControlSide) + ": the client cuts out nothing");
        // Leaves out the style sheet test, so an oversized picture gives one error and not two.
        continue;
      }
      // For a button the stack ends after three heights and the two gaps between them. With y 10,
      // height 20 and interval 2 the pictures span 10..30, 32..52 and 54..74, and 10 + 3 * 22 - 2
      // gives 74. The product is taken in 64 bits so that large configured values cannot overflow.
      const int64_t bottom = p.y + static_cast<int64_t>(stackedPictures[i]) * (int64_t{p.height} + p.interval) -
                             (stackedPictures[i] > 1 ? p.interval : 0);
      // The widened sum keeps a huge x from wrapping round to a small right edge that would pass.
      if (p.x < 0 || p.y < 0 || p.width <= 0 || p.height <= 0 || int64_t{p.x} + p.width > style_->Width() ||
          bottom > style_->Height()) {
        Problem("[gamePic" + std::to_string(i + 1) + "] rectangle (" + std::to_string(p.x) + ", " +
                std::to_string(p.y) + ", " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                (stackedPictures[i] > 1 ? ", three stacked pictures" : "") + ") is not inside config/style.png (" +
                std::to_string(style_->Width()) + " x " + std::to_string(style_->Height()) + ")");
      }
    }
  }

  // The desktop shortcut is named by the client's rule, which keeps it a plain file name.
  void ShortcutName() {
    const std::string& name = config_.shortcutName;
    const std::string stem = ShortcutFileStem(name);
    // The second condition matters for an empty name: its stem may equal it, yet it must still be
    // reported below.
    if (stem == name && !stem.empty()) return;
    if (name.empty()) {
      Problem("[global] shortcutName is empty: the desktop shortcut is a hidden file named by its suffix alone");
    } else if (stem.empty()) {
      Problem("[global] shortcutName \"" + Utf8(name) +
              "\" is no file name: the desktop shortcut is a hidden file named by its suffix alone");
    } else {
      Problem("[global] shortcutName \"" + Utf8(name) +
              "\" is not a plain file name: the client names the shortcut \"" + Utf8(stem) + "\"");
    }
  }

  // Texts that the client will cut, and texts that are not GBK, read again from the raw INI so
  // that the full value is known.
  template <typename Record>
  void Texts(const std::string& section, const std::vector<KeyDef<Record>>& keys) {
    // The key table drives the check, so a text key added to it is covered without a change here.
    // Number keys have no field length and are skipped.
    for (const auto& def : keys) {
      if (def.kind != KeyKind::kText) continue;
      const char* value = config_.ini->Get(section.c_str(), def.key);
      // A key that is not in the section has no text to judge.
      if (value == nullptr) continue;
      const std::string full = value;
      if (!IsValidGbk(full)) Problem("[" + section + "] " + def.key + " is not valid GBK text");
      // The width counts the terminating zero: a field of width 64 keeps 63 bytes, so a value of
      // 64 bytes is already reported. Lengths are in GBK bytes, not characters. A value can be
      // reported both here and as invalid GBK.
      if (static_cast<int>(full.size()) > def.width - 1)
        Problem("[" + section + "] " + def.key + " is " + std::to_string(full.size()) + " bytes, longer than its " +
                std::to_string(def.width - 1) + "-byte field; the client keeps \"" + Utf8(CutToField(full, def.width)) +
                "\"");
    }
  }

 private:
  const OpenedSkin& skin_;
  const Configuration& config_;
  std::ostream& out_;
  int problems_ = 0;
  std::unordered_map<std::string, std::pair<int, int>> sizes_;  // decoded pictures' sizes
  // Empty until Pictures has decoded the style sheet.
  std::optional<Bitmap> style_;
};

}  // namespace

// Returns the number of problems, 0 for a skin without findings. A damaged directory is reported
// but does not end the check, since entries may still be readable by name.
int Check(const OpenedSkin& skin, std::ostream& out) {
  Configuration config;
  Checker check(skin, config, out);
  if (!skin.archive->List())
    check.Problem("the package's central directory is damaged: the client finds no entry listed after the damage");
  bool parsed = false;
  std::string error;
  if (!LoadConfig(skin, config, &parsed, &error)) {
    check.Problem(error);
    // Everything below reads the configuration, so without one the check ends here with the
    // problems found so far.
    return check.Problems();
  }
  // A failed parse does not end the run; the remaining checks go over whatever the configuration
  // holds.
  if (!parsed) check.Problem("linkCount is missing or below 1: the client would stop at start-up");

  // Comes first because the next two checks use the sizes and the style sheet it stores.
  check.Pictures();
  check.LinkRectangles();
  check.Sprites();
  check.ShortcutName();
  check.Texts("global", GlobalKeys());
  // Section names count from 1, and the loops end at the number of parsed records, so a section
  // beyond that is not looked at.
  for (int n = 1; n <= static_cast<int>(config.links.size()); ++n) check.Texts("link" + std::to_string(n), LinkKeys());
  for (int n = 1; n <= static_cast<int>(config.menus.size()); ++n) check.Texts("menu" + std::to_string(n), MenuKeys());
  for (int n = 1; n <= static_cast<int>(config.gameButtons.size()); ++n)
    check.Texts("gamebutton" + std::to_string(n), GameButtonKeys());
  return check.Problems();
}

}  // namespace mc::tool
