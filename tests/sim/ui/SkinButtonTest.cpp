/*
 * Tests the picture button inside a host window by moving and clicking the simulated mouse, then
 * looking at four results: the pixel shown, the addresses opened, the commands the host received,
 * and the button's own state. A press opens the linked address at once, while the command goes out
 * only on a release over the button, so the two can differ. Painting is checked through the
 * recorded drawing operations where a single pixel would not tell enough.
 */
#include <gtest/gtest.h>

#include "backends/sim/SimPlatform.h"
#include "platform/Canvas.h"
#include "sim/ui/UiTestSupport.h"
#include "ui/SkinButton.h"

namespace mc {
namespace {

using test::HostWindow;
using test::ShownPixel;
using test::Solid;

// Three plainly different colours, so that one pixel is enough to tell which picture is on show.
constexpr uint32_t kNormal = 0xFFCC0000;
constexpr uint32_t kPushed = 0xFF0000CC;
constexpr uint32_t kHover = 0xFF00CC00;
constexpr int kId = 201;

// A host window at (100, 100) with a 40 x 20 skin button at (10, 10) of its client area.
class SkinButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateAt(Rect{100, 100, 400, 300}));
    ASSERT_TRUE(button.Create("", kStyleChild | kStyleVisible, Rect{10, 10, 50, 30}, &host, kId));
    // The pictures have the button's exact size of 40 x 20. There is no hover picture by default;
    // the hover test adds one.
    button.SetStateBitmaps(Solid(40, 20, kNormal), Solid(40, 20, kPushed), std::nullopt);
  }

  // The middle of the button, in screen coordinates as the desktop's mouse calls expect.
  Point OnButton() const { return button.ClientToScreen(Point{20, 10}); }
  // Far outside the button's 10 to 50 by 10 to 30, but still inside the host.
  Point OffButton() const { return host.ClientToScreen(Point{200, 150}); }
  uint32_t Shown() { return ShownPixel(platform, button, Point{20, 10}); }
  SimDesktop& Desktop() { return platform.Desktop(); }

  // Declared first, so that it is built before the windows that refer to it and destroyed after
  // them.
  SimPlatform platform;
  HostWindow host{platform};
  CxSkinButton button{platform};
};

TEST_F(SkinButtonTest, PressOpensTheAddressAndHoldingFollowsThePointerAndReleasingOffSendsNoCommand) {
  button.SetLinkUrl("http://example.test/a");
  EXPECT_EQ(Shown(), kNormal);

  Desktop().MouseDown(OnButton());
  EXPECT_EQ(Desktop().ShellOpens(), std::vector<std::string>{"http://example.test/a"}) << "opened on the press";
  EXPECT_TRUE(button.IsPressed());
  EXPECT_TRUE(button.HasCapture());
  EXPECT_EQ(Shown(), kPushed);

  // The capture keeps the moves coming to the button although the pointer has left it.
  Desktop().MouseMove(OffButton());
  EXPECT_EQ(Shown(), kNormal) << "moved off while held";
  Desktop().MouseMove(OnButton());
  EXPECT_EQ(Shown(), kPushed) << "moved back while held";
  Desktop().MouseMove(OffButton());
  Desktop().MouseUp(OffButton());

  EXPECT_TRUE(host.commands.empty());
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(platform.GetCapture(), nullptr);
  EXPECT_EQ(Shown(), kNormal);
  // Releasing off the button withholds the command, but the address was already opened by the
  // press.
  EXPECT_EQ(Desktop().ShellOpens().size(), 1u);

  Desktop().Click(OnButton());
  // A single entry shows that the abandoned press sent nothing and that the full click sent its
  // command once.
  EXPECT_EQ(host.commands, (std::vector<std::pair<int, int>>{{kId, kButtonClicked}}));
}

TEST_F(SkinButtonTest, OnlyWebAndMailAddressesAreOpenedAndSemicolonsBecomeAmpersands) {
  // Given address and what should be opened, where an empty second part means nothing at all. The
  // scheme is matched without regard to case, yet the address is passed on with its capitals
  // intact.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"http://pay.test/?a=1;b=2;c=3;d", "http://pay.test/?a=1&b=2&c=3&d"},
      {"HTTPS://Pay.Test/x", "HTTPS://Pay.Test/x"},
      {"mailto:help@pay.test", "mailto:help@pay.test"},
      {"", ""},
      {"file:///bin/sh", ""},
      {"/usr/bin/xterm", ""},
      {"javascript:alert(1)", ""},
      {"_blank", ""},
  };
  for (const auto& [given, opened] : cases) {
    // A new platform per case, hiding the fixture's members of the same names, so that opened
    // addresses and commands do not carry over.
    SimPlatform platform;
    HostWindow host(platform);
    CxSkinButton button(platform);
    ASSERT_TRUE(host.CreateAt(Rect{0, 0, 200, 100}));
    ASSERT_TRUE(button.Create("", kStyleChild | kStyleVisible, Rect{0, 0, 40, 20}, &host, kId));
    button.SetLinkUrl(given);
    platform.Desktop().Click(button.ClientToScreen(Point{5, 5}));
    const std::vector<std::string> expected = opened.empty() ? std::vector<std::string>{} : std::vector{opened};
    EXPECT_EQ(platform.Desktop().ShellOpens(), expected) << given;
    EXPECT_EQ(host.commands.size(), 1u) << "the click still reaches the parent: " << given;
  }
}

TEST_F(SkinButtonTest, AFailedOpenLeavesTheButtonWorking) {
  button.SetLinkUrl("http://example.test/");
  Desktop().SetShellOpenFails(true);
  Desktop().Click(OnButton());
  // The attempt is recorded even though it fails, and the command still follows on the release.
  EXPECT_EQ(Desktop().ShellOpens().size(), 1u);
  EXPECT_EQ(host.commands.size(), 1u);
  EXPECT_FALSE(button.IsPressed());
}

TEST_F(SkinButtonTest, ADoubleClickIsTwoPresses) {
  button.SetLinkUrl("http://example.test/twice");
  // Both presses go through the full path, so the address is opened twice and the host gets two
  // commands.
  Desktop().DoubleClick(OnButton());
  EXPECT_EQ(Desktop().ShellOpens(),
            (std::vector<std::string>{"http://example.test/twice", "http://example.test/twice"}));
  EXPECT_EQ(host.commands.size(), 2u);
  EXPECT_FALSE(button.IsPressed());
}

TEST_F(SkinButtonTest, HoverShowsTheHoverPictureOnlyWhenThereIsOneAndEndsWhenThePointerLeaves) {
  Desktop().MouseMove(OnButton());
  EXPECT_TRUE(button.IsHovering());
  EXPECT_EQ(Shown(), kNormal) << "no hover picture: nothing visible changes";
  Desktop().MouseMove(OffButton());
  EXPECT_FALSE(button.IsHovering());

  button.SetStateBitmaps(Solid(40, 20, kNormal), Solid(40, 20, kPushed), Solid(40, 20, kHover));
  Desktop().MouseMove(OnButton());
  EXPECT_EQ(Shown(), kHover);
  Desktop().MouseDown(OnButton());
  EXPECT_FALSE(button.IsHovering()) << "a press ends the hover";
  EXPECT_FALSE(button.IsTrackingMouseLeave());
  EXPECT_EQ(Shown(), kPushed);
  Desktop().MouseUp(OnButton());
  EXPECT_EQ(Shown(), kNormal);
  // Hovering starts on a move and not on the release, so the pointer has to shift by a pixel
  // before the hover picture returns.
  Desktop().MouseMove(OnButton() + Point{1, 0});
  EXPECT_EQ(Shown(), kHover) << "hovering again after the release";
  Desktop().MouseMove(OffButton());
  EXPECT_EQ(Shown(), kNormal);
}

TEST_F(SkinButtonTest, ADisabledButtonShowsItsNormalPictureWithAnEmbossedCaptionAndTakesNoClicks) {
  button.SetWindowText("Go");
  button.SetLinkUrl("http://example.test/");
  button.EnableWindow(false);
  // Lets the pending repaint happen, so that the recorded operations belong to the disabled state.
  platform.Desktop().Settle();

  const std::vector<DrawOp>& ops = platform.PeerOf(button)->LastPaint();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].kind, DrawOp::Kind::kBitmap);
  EXPECT_EQ(ops[0].dest, (Rect{0, 0, 40, 20}));
  EXPECT_EQ(Shown(), kNormal);
  // The caption leaves 2 pixels free on the left and right of the 40-pixel button.
  const Rect caption{2, 0, 38, 20};
  const unsigned format = kTextCenter | kTextVCenter | kTextSingleLine;
  // The highlight text is drawn first and the grey text over it, one pixel up and to the left at
  // (1, -1, 37, 19); the edge that stays visible looks embossed.
  for (const auto& [op, rect, colour] :
       {std::tuple{ops[1], caption, platform.GetSysColour(SysColour::kButtonHighlight)},
        std::tuple{ops[2], caption.Offset(-1, -1), platform.GetSysColour(SysColour::kGrayText)}}) {
    EXPECT_EQ(op.kind, DrawOp::Kind::kText);
    EXPECT_EQ(op.text.textGbk, "Go");
    EXPECT_EQ(op.text.rect, rect);
    EXPECT_EQ(op.text.colour, colour);
    EXPECT_EQ(op.text.format, format);
    EXPECT_EQ(op.text.font, platform.GetMenuFont());
    EXPECT_EQ(op.text.backgroundMode, BackgroundMode::kTransparent);
  }

  Desktop().Click(OnButton());
  EXPECT_TRUE(Desktop().ShellOpens().empty());
  EXPECT_TRUE(host.commands.empty());
}

TEST_F(SkinButtonTest, CaptionsUseTheOwnersColourAndMoveWithThePressAndMissingPicturesAreButtonFace) {
  // Gets no pictures at all, so its background has to come from a plain fill.
  CxSkinButton bare(platform);
  ASSERT_TRUE(bare.Create("Hi", kStyleChild | kStyleVisible, Rect{100, 10, 140, 30}, &host, 202));
  bare.textColour = Colour{1, 2, 3};
  const Point on = bare.ClientToScreen(Point{5, 5});

  platform.Desktop().Settle();
  // A copy, because the same variable takes the operations of the next repaint further down.
  std::vector<DrawOp> ops = platform.PeerOf(bare)->LastPaint();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, DrawOp::Kind::kFill);
  EXPECT_EQ(ops[0].colour, platform.GetSysColour(SysColour::kButtonFace));
  EXPECT_EQ(ops[1].text.rect, (Rect{2, 0, 38, 20}));
  EXPECT_EQ(ops[1].text.colour, (Colour{1, 2, 3}));

  Desktop().MouseDown(on);
  platform.Desktop().Settle();
  ops = platform.PeerOf(bare)->LastPaint();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, DrawOp::Kind::kFill) << "no pressed picture";
  // Pressed, the caption shifts one pixel right and down, from (2, 0, 38, 20) to (3, 1, 39, 21).
  EXPECT_EQ(ops[1].text.rect, (Rect{3, 1, 39, 21}));
  Desktop().MouseUp(on);
  EXPECT_EQ(host.commands, (std::vector<std::pair<int, int>>{{202, kButtonClicked}}));
}

TEST_F(SkinButtonTest, LosingTheFocusWhileHeldEndsThePressWithoutACommand) {
  Desktop().MouseDown(OnButton());
  EXPECT_EQ(platform.GetFocus(), &button);
  host.SetFocus();
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(platform.GetCapture(), nullptr);
  EXPECT_EQ(Shown(), kNormal);
  // The press ended with the focus, so this release over the button has nothing left to complete.
  Desktop().MouseUp(OnButton());
  EXPECT_TRUE(host.commands.empty());
}

TEST_F(SkinButtonTest, SetTipMakesOneTooltipThenOnlyChangesItsTextAndTheTipSeesTheMouse) {
  button.SetTip("first");
  button.SetTip("second");
  const auto& tips = Desktop().ToolTips();
  // The second call found the existing tooltip and only replaced its text.
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].parent, &button);
  EXPECT_TRUE(tips[0].active);
  ASSERT_EQ(tips[0].tools.size(), 1u);
  EXPECT_EQ(tips[0].tools[0].window, &button);
  EXPECT_EQ(tips[0].tools[0].rect, button.GetClientRect());
  EXPECT_EQ(tips[0].tools[0].text, "second");

  Desktop().MouseMove(OnButton());
  Desktop().Click(OnButton());
  std::vector<MessageKind> relayed;
  for (const Message& msg : tips[0].relayed) relayed.push_back(msg.kind);
  // Relaying does not use the messages up: the tip sees them as well as the button. The points are
  // in the button's own coordinates, as the next check shows.
  EXPECT_EQ(relayed, (std::vector{MessageKind::kMouseMove, MessageKind::kLButtonDown, MessageKind::kLButtonUp}));
  EXPECT_EQ(tips[0].relayed[0].point, (Point{20, 10}));
}

TEST_F(SkinButtonTest, WithoutATooltipWindowTheButtonWorksOn) {
  Desktop().SetToolTipsFail(true);
  button.SetTip("tip");
  // The failure is lifted only after SetTip, so the button has gone without a tooltip by the time
  // it is clicked.
  Desktop().SetToolTipsFail(false);
  Desktop().Click(OnButton());
  EXPECT_EQ(host.commands.size(), 1u);
  button.SetTip("later");
  ASSERT_EQ(Desktop().ToolTips().size(), 1u) << "a later SetTip tries again";
  EXPECT_EQ(Desktop().ToolTips()[0].tools[0].text, "later");
}

TEST_F(SkinButtonTest, ThePushButtonKeepsNoCheckMarkAndIsAlwaysOwnerDrawn) {
  // Accepted but without effect, as a push button has no check state to keep.
  button.SetCheck(1);
  EXPECT_EQ(button.GetCheck(), 0);
  EXPECT_EQ(button.GetStyle() & kButtonTypeMask, static_cast<uint32_t>(kButtonOwnerDraw));

  // The requested type and the kind the button should remember. The type bits themselves are
  // replaced by owner-drawn on creation, so the kind is the only trace of the request.
  const std::vector<std::pair<uint32_t, int>> kinds = {
      {kButtonPush, 0}, {kButtonAutoCheckBox, 2}, {kButtonAutoRadio, 4}, {kButtonCheckBox, 0}};
  for (const auto& [style, kind] : kinds) {
    CxSkinButton other(platform);
    ASSERT_TRUE(other.Create("", kStyleChild | kStyleVisible | style, Rect{0, 0, 10, 10}, &host, 300));
    EXPECT_EQ(other.ButtonKind(), kind) << style;
    EXPECT_EQ(other.GetStyle() & kButtonTypeMask, static_cast<uint32_t>(kButtonOwnerDraw)) << style;
  }
}

}  // namespace
}  // namespace mc
