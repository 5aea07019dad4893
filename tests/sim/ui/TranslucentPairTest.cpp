/*
 * Tests a pair of windows that act as one: a layered window that shows a picture with per-pixel
 * alpha, and an owned companion dialog over it that carries the controls and whose background is a
 * transparent key colour. The dialog creates its companion while it is being created itself, and
 * from then on moves, minimises and closes together with it. Tests run the pair modally, so what
 * the user does is queued as scripts before the modal call and runs inside it. Small subclasses
 * record the order of creation and the commands received.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backends/sim/SimPlatform.h"
#include "platform/Canvas.h"
#include "res/DialogTemplates.h"
#include "sim/ui/UiTestSupport.h"
#include "ui/SkinButton.h"
#include "ui/StandardDialog.h"
#include "ui/TranslucentDialog.h"

namespace mc {
namespace {

using test::HostWindow;
using test::Solid;

// The companion's see-through colour. The controls must not paint with it, or they would turn into
// holes that clicks fall through.
constexpr Colour kKey{0, 255, 0};
constexpr uint32_t kOpaque = 0xFF3060C0;
constexpr int kWidth = 200;
constexpr int kHeight = 100;
constexpr int kMargin = 20;  // fully transparent all round
constexpr int kButtonId = 201;

// The picture: a transparent margin around an opaque middle, with a half-transparent strip.
Bitmap Background() {
  // Pixels not set below keep the new bitmap's initial value, and the tests rely on that being
  // fully transparent for the margin.
  Bitmap b(kWidth, kHeight);
  for (int y = kMargin; y < kHeight - kMargin; ++y) {
    for (int x = kMargin; x < kWidth - kMargin; ++x) b.SetPixel(x, y, kOpaque);
  }
  // Has to come after the opaque fill, because it overwrites that fill's leftmost column, x = 20.
  for (int y = kMargin; y < kHeight - kMargin; ++y) b.SetPixel(kMargin, y, 0x80102030);
  return b;
}

// A child that asks its parent for its colours, as static controls do.
class Label : public Window {
 public:
  using Window::Window;

 protected:
  bool OnEraseBkgnd(Canvas& canvas) override {
    // The colour comes from the parent at each erase, so the label needs a parent that answers for
    // static controls.
    canvas.FillRect(GetClientRect(), GetParent()->CtlColorFor(&canvas, *this, CtlColor::kStatic));
    return true;
  }
};

class KeyedCompanion : public CStandardDialog {
 public:
  // The log belongs to the translucent dialog and is held by reference, so that both windows write
  // into one sequence.
  KeyedCompanion(Platform& platform, Window* parent, std::vector<std::string>& log)
      : CStandardDialog(platform, res::LauncherCompanionTemplate(), parent, kKey),
        log_(log),
        button_(platform),
        label_(platform) {}
  std::vector<int> commands;
  CxSkinButton& Button() { return button_; }
  Label& StaticLabel() { return label_; }

 protected:
  bool OnInitDialog() override {
    // The base is initialised first, and only then are the children created in the finished
    // window.
    CStandardDialog::OnInitDialog();
    log_.push_back("companion init");
    // Both children lie within the picture's opaque middle and keep clear of (5, 5) and (100, 50),
    // where the tests need bare key colour.
    button_.Create("", kStyleChild | kStyleVisible, Rect{150, 60, 170, 70}, this, kButtonId);
    button_.SetStateBitmaps(Solid(20, 10, 0xFFCC0000), Solid(20, 10, 0xFF0000CC), std::nullopt);
    WindowParams label;
    label.kind = WindowKind::kChild;
    label.rect = Rect{30, 60, 60, 70};
    label.visible = true;
    label_.Create(label, this);
    return true;
  }
  bool OnCommand(int id, int notifyCode) override {
    // Recorded before the base sees it, because the base closes the dialog on confirm and cancel.
    commands.push_back(id);
    return CStandardDialog::OnCommand(id, notifyCode);
  }

 private:
  std::vector<std::string>& log_;
  CxSkinButton button_;
  Label label_;
};

class Translucent : public CTranslucentDialog {
 public:
  Translucent(Platform& platform, Bitmap background, bool withCompanion = true)
      : CTranslucentDialog(platform, std::move(background)), withCompanion_(withCompanion) {}
  std::vector<std::string> log;
  // Does not own the companion; ownership passes to the base class with the returned pointer. It
  // stays null when the dialog was made without one.
  KeyedCompanion* keyed = nullptr;

 protected:
  std::unique_ptr<CStandardDialog> CreateCompanion() override {
    log.push_back("create companion");
    if (!withCompanion_) return nullptr;
    auto made = std::make_unique<KeyedCompanion>(GetPlatform(), this, log);
    // Links the companion back to this dialog, so that closing the companion can close the pair.
    made->SetTranslucentOwner(this);
    keyed = made.get();
    return made;
  }
  void PrepareElements() override { log.push_back("prepare elements"); }
  bool OnInitDialog() override {
    // Logged ahead of the base call, so that steps the base takes from there on come later in the
    // log.
    log.push_back("translucent init");
    return CTranslucentDialog::OnInitDialog();
  }

 private:
  bool withCompanion_;
};

// Draws a square of one colour over the background.
class Square : public RenderElement {
 public:
  // Covers 40 to 50 on both axes, inside the opaque middle, so that a drawn pixel differs clearly
  // from the picture.
  void Draw(Canvas& canvas) override { canvas.FillRect(Rect{40, 40, 50, 50}, Colour{255, 255, 0}); }
};

class TranslucentPairTest : public ::testing::Test {
 protected:
  // Runs the pair modally; `during` is what the user does while it is up.
  int Run(Translucent& dialog, std::function<void()> during) {
    platform.Script(std::move(during));
    // Runs after the user's script and ends the modal loop, so the script itself must leave the
    // dialog open.
    platform.Script([&] { dialog.EndDialog(kIdCancel); });
    const int result = dialog.DoModal();
    EXPECT_TRUE(platform.Failures().empty());
    return result;
  }
  SimWindowPeer& PeerOf(const Window& window) { return *platform.PeerOf(window); }

  SimPlatform platform;
};

TEST_F(TranslucentPairTest, CreationCentresThePictureSizedWindowAndPutsTheCompanionOverItsClientArea) {
  struct Case {
    Rect workArea;
    Rect captionFrame;
    Point expected;
  };
  // The caption frame adds 3 + 3 to the width of 200 and 26 + 3 to the height of 100. The work
  // area's origin is added last, which moves the second case by (100, 40) from the first. In the
  // third, 1081 / 2 gives 540 and 661 / 2 gives 330.
  const std::vector<Case> cases = {
      // Centred as the captioned window would be: (1280 - 206) / 2, (760 - 129) / 2.
      {Rect{0, 0, 1280, 760}, Rect{3, 26, 3, 3}, Point{537, 315}},
      {Rect{100, 40, 1380, 800}, Rect{3, 26, 3, 3}, Point{637, 355}},
      // No frame, and an odd remainder that the division drops.
      {Rect{0, 0, 1281, 761}, Rect{0, 0, 0, 0}, Point{540, 330}},
      // A work area smaller than the window: the offset is negative and truncates toward zero.
      {Rect{0, 0, 150, 60}, Rect{0, 0, 0, 0}, Point{-25, -20}},
  };
  for (const Case& c : cases) {
    // Work area and frame must be in place before the dialog is created, as its position is
    // computed then, so each case has its own platform.
    SimPlatform platform;
    platform.Desktop().SetWorkArea(c.workArea);
    platform.Desktop().SetCaptionFrame(c.captionFrame);
    Translucent dialog(platform, Background());
    platform.Script([&] {
      // The captioned size counts only for centring; the window itself has just the picture's
      // size.
      const Rect expected = Rect::At(c.expected, Size{kWidth, kHeight});
      EXPECT_EQ(dialog.GetWindowRect(), expected);
      ASSERT_NE(dialog.keyed, nullptr);
      EXPECT_EQ(dialog.keyed->GetWindowRect(), expected);
      EXPECT_EQ(dialog.keyed->GetParent(), &dialog);
      EXPECT_TRUE(dialog.keyed->IsWindowVisible());
      dialog.EndDialog(kIdCancel);
    });
    dialog.DoModal();
    EXPECT_TRUE(platform.Failures().empty());
  }
}

TEST_F(TranslucentPairTest, TheWindowBecomesALayeredPopupShowingThePictureAboveWhichTheCompanionStays) {
  Translucent dialog(platform, Background());
  Run(dialog, [&] {
    // The companion is complete before the dialog's own initialisation begins, so that code can
    // already rely on it.
    EXPECT_EQ(dialog.log,
              (std::vector<std::string>{"create companion", "companion init", "translucent init", "prepare elements"}));
    EXPECT_EQ(dialog.GetStyle() & kStyleCaption, 0u);
    EXPECT_NE(dialog.GetStyle() & kStylePopup, 0u);
    EXPECT_NE(dialog.GetExStyle() & kExStyleLayered, 0u);
    EXPECT_NE(dialog.GetExStyle() & kExStyleAppWindow, 0u);

    const SimWindowPeer& peer = PeerOf(dialog);
    // Creating the window puts the picture up exactly once.
    ASSERT_EQ(peer.LayerUpdateCount(), 1);
    const auto& layer = *peer.Layer();
    EXPECT_EQ(layer.origin, dialog.GetWindowRect().TopLeft());
    // Constant alpha is full at 255, so transparency comes only from the picture's own pixels.
    EXPECT_EQ(layer.blend, (BlendFunction{0, 0, 255, kAlphaFormatSource}));
    EXPECT_EQ(layer.layer.Pixels(), Background().Pixels());

    const SimWindowPeer& companion = PeerOf(*dialog.keyed);
    EXPECT_EQ(companion.ColourKey(), kKey);
    // The companion is keyed by colour alone, with no overall alpha, unlike the picture window
    // below it.
    EXPECT_EQ(companion.LayeredFlags(), static_cast<unsigned>(kLayeredColourKey));
    const std::vector<Window*>& z = platform.ZOrder();
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0], dialog.keyed) << "the owned companion stays above";
    EXPECT_EQ(z[1], &dialog);
  });
}

TEST_F(TranslucentPairTest, ClicksFallThroughTransparentPixelsAndKeyColourAndPressingThePictureDragsThePair) {
  HostWindow below(platform);
  ASSERT_TRUE(below.CreateAt(Rect{0, 0, 1280, 760}));
  Translucent dialog(platform, Background());
  SimDesktop& desktop = platform.Desktop();
  Run(dialog, [&] {
    const Rect start = dialog.GetWindowRect();
    // Within the 20-pixel margin, where the picture has zero alpha and the companion shows key
    // colour, so neither window takes the click.
    const Point margin = dialog.ClientToScreen(Point{5, 5});
    desktop.Click(margin);
    EXPECT_EQ(below.presses, std::vector<Point>{margin}) << "a transparent pixel lets the click through";
    EXPECT_EQ(dialog.GetWindowRect(), start);

    // The strip's column, with alpha 0x80: any alpha above zero is enough to catch a click here.
    desktop.Click(dialog.ClientToScreen(Point{kMargin, 50}));
    EXPECT_EQ(below.presses.size(), 1u) << "a half-transparent pixel takes the click";
    EXPECT_EQ(dialog.GetWindowRect(), start) << "a press without a move moves nothing";
    // Taken after that click, whose press may count as a drag too, so that the next check measures
    // just the one below.
    const int drags = PeerOf(dialog).MoveDragCount();

    // The companion is key colour here: the press reaches the picture and drags both windows.
    const Point grip = dialog.ClientToScreen(Point{100, 50});
    EXPECT_EQ(platform.WindowFromPoint(grip), &dialog);
    desktop.MouseDown(grip);
    EXPECT_TRUE(desktop.MoveDragActive());
    desktop.MouseMove(grip + Point{30, 40});
    // The offset counts from where the press began, not from the previous move: the pair ends at
    // (-70, 25) and not at the sum (-40, 65).
    desktop.MouseMove(grip + Point{-70, 25});
    desktop.MouseUp(grip + Point{-70, 25});
    EXPECT_EQ(dialog.GetWindowRect(), start.Offset(-70, 25));
    EXPECT_EQ(dialog.keyed->GetWindowRect(), dialog.GetWindowRect());
    EXPECT_EQ(PeerOf(dialog).MoveDragCount(), drags + 1);

    // The button and the label are not key colour: they take their clicks and nothing moves.
    const Rect moved = dialog.GetWindowRect();
    desktop.Click(dialog.keyed->Button().ClientToScreen(Point{5, 5}));
    EXPECT_EQ(dialog.keyed->commands, std::vector<int>{kButtonId});
    EXPECT_EQ(platform.WindowFromPoint(dialog.keyed->StaticLabel().ClientToScreen(Point{1, 1})),
              &dialog.keyed->StaticLabel());
    EXPECT_EQ(dialog.GetWindowRect(), moved);
    EXPECT_EQ(PeerOf(dialog).MoveDragCount(), drags + 1);
  });
}

TEST_F(TranslucentPairTest, WithoutDragThePressDoesNotMoveTheWindow) {
  Translucent dialog(platform, Background());
  // The picture still takes the press; only the move that would follow is switched off.
  dialog.SetDragEnabled(false);
  Run(dialog, [&] {
    const Rect start = dialog.GetWindowRect();
    const Point grip = dialog.ClientToScreen(Point{100, 50});
    platform.Desktop().MouseDown(grip);
    platform.Desktop().MouseMove(grip + Point{30, 30});
    platform.Desktop().MouseUp(grip + Point{30, 30});
    EXPECT_EQ(dialog.GetWindowRect(), start);
  });
}

TEST_F(TranslucentPairTest, OnlyTheDialogsOwnBackgroundIsKeyColour) {
  Translucent dialog(platform, Background());
  Run(dialog, [&] {
    KeyedCompanion& companion = *dialog.keyed;
    // Only the dialog kind yields the key colour. The other kinds get ordinary system colours,
    // which keeps controls visible and clickable.
    EXPECT_EQ(companion.CtlColorFor(nullptr, companion, CtlColor::kDialog), kKey);
    const Colour face = platform.GetSysColour(SysColour::kButtonFace);
    const Colour window = platform.GetSysColour(SysColour::kWindow);
    for (const auto& [kind, expected] : {std::pair{CtlColor::kStatic, face}, std::pair{CtlColor::kButton, face},
                                         std::pair{CtlColor::kMessageBox, face}, std::pair{CtlColor::kEdit, window}}) {
      EXPECT_EQ(companion.CtlColorFor(nullptr, companion.StaticLabel(), kind), expected);
    }
    // The same rule on real pixels: bare background shows the key, and the label shows button face
    // through its own erase.
    EXPECT_EQ(test::ShownPixel(platform, companion, Point{5, 5}), kKey.ToArgb());
    EXPECT_EQ(test::ShownPixel(platform, companion.StaticLabel(), Point{1, 1}),
              platform.GetSysColour(SysColour::kButtonFace).ToArgb());
  });
}

TEST_F(TranslucentPairTest, MinimisingReportsAnEmptyClientToTheCompanionAndRestoringTheRealOne) {
  Translucent dialog(platform, Background());
  Run(dialog, [&] {
    dialog.ShowWindow(ShowState::kMinimize);
    // The companion shrinks to nothing but keeps the dialog's corner, so its size can be restored
    // without being remembered here.
    EXPECT_EQ(dialog.keyed->GetWindowRect().GetSize(), (Size{0, 0}));
    EXPECT_EQ(dialog.keyed->GetWindowRect().TopLeft(), dialog.GetWindowRect().TopLeft());
    dialog.ShowWindow(ShowState::kRestore);
    EXPECT_EQ(dialog.keyed->GetWindowRect(), dialog.GetWindowRect());
  });
}

TEST_F(TranslucentPairTest, TheCompanionsConfirmAndCancelCloseBothWindows) {
  for (const int command : {kIdOk, kIdCancel}) {
    SimPlatform platform;
    Translucent dialog(platform, Background());
    platform.Script([&] {
      // Sent as a command to the companion, whose closing then has to bring the translucent window
      // down as well.
      dialog.keyed->SendCommand(command, 0);
      EXPECT_FALSE(dialog.keyed->IsWindowVisible());
      // The two results differ: the companion keeps the command it was closed with, while the
      // dialog's modal call reports cancel for both.
      EXPECT_EQ(dialog.keyed->ModalResult(), command);
    });
    EXPECT_EQ(dialog.DoModal(), kIdCancel) << "the translucent window closes as from its system menu";
    EXPECT_TRUE(platform.Failures().empty());
    EXPECT_TRUE(platform.LiveWindows().empty()) << "both windows are gone";
    EXPECT_NE(dialog.Companion(), nullptr) << "the object lives as long as the dialog";
  }
}

TEST_F(TranslucentPairTest, RenderingAgainGivesTheSamePictureAndNothingWhileSuspended) {
  // Both squares are declared before the dialog, which only gets pointers to them, so they outlive
  // it.
  Square square;
  Square hidden;
  hidden.visible = false;
  Translucent dialog(platform, Background());
  Run(dialog, [&] {
    SimWindowPeer& peer = PeerOf(dialog);
    // A copy, because the next render replaces the layer it is compared with.
    const Bitmap first = peer.Layer()->layer;
    // Rendering starts from the untouched background, so repeating it does not blend the
    // half-transparent strip twice.
    dialog.RequestRender(nullptr);
    ASSERT_EQ(peer.LayerUpdateCount(), 2);
    EXPECT_EQ(peer.Layer()->layer.Pixels(), first.Pixels());

    dialog.RenderElements() = {&square, &hidden};
    dialog.SetRenderSuspended(true);
    dialog.RequestRender(nullptr);
    // The request is dropped while suspended, and the screen keeps the earlier picture without the
    // new elements.
    EXPECT_EQ(peer.LayerUpdateCount(), 2);
    EXPECT_EQ(peer.Layer()->layer.Pixels(), first.Pixels());

    dialog.SetRenderSuspended(false);
    dialog.RequestRender(nullptr);
    // Exactly one more: lifting the suspension does not catch up on the dropped request.
    EXPECT_EQ(peer.LayerUpdateCount(), 3);
    EXPECT_EQ(peer.Layer()->layer.Pixel(45, 45), 0xFFFFFF00u) << "the visible element is drawn";
    EXPECT_EQ(peer.Layer()->layer.Pixel(60, 45), kOpaque);
  });
}

TEST_F(TranslucentPairTest, AWindowWithoutCompanionOrPictureStillRuns) {
  Translucent alone(platform, Background(), false);
  Run(alone, [&] {
    EXPECT_EQ(alone.Companion(), nullptr);
    EXPECT_EQ(platform.LiveWindows().size(), 1u);
    // Moving normally carries the companion along, so this shows that the step copes with there
    // being none.
    alone.MoveWindow(Rect{10, 10, 10 + kWidth, 10 + kHeight});
  });

  SimPlatform other;
  Translucent empty(other, Bitmap{});
  other.Script([&] {
    // The companion is still created and shown, and the modal run ends normally with the result it
    // is given.
    EXPECT_EQ(other.PeerOf(empty)->LayerUpdateCount(), 0) << "an empty picture gives no layer";
    EXPECT_TRUE(empty.keyed->IsWindowVisible());
    empty.EndDialog(kIdOk);
  });
  EXPECT_EQ(empty.DoModal(), kIdOk);
}

}  // namespace
}  // namespace mc
