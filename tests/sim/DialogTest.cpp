/*
 * Runs modal dialogs and message boxes on a simulated platform, where the test plays the user.
 * Functions queued with Script run inside the loop that DoModal starts, so they must be queued
 * before that call, which returns only once the dialog has ended. Message box answers are queued
 * in the same way. A dialog or question left without input shows up in Failures() instead of
 * blocking the test.
 */
#include <gtest/gtest.h>

#include "backends/sim/SimPlatform.h"
#include "toolkit/Dialog.h"

namespace mc {
namespace {

// Counts each hook, then forwards to Dialog, so the handling under test still runs.
class CountingDialog : public Dialog {
 public:
  explicit CountingDialog(Platform& platform)
      : Dialog(platform, WindowParams{WindowKind::kTopLevel, "t", {0, 0, 200, 100}}) {}
  int inits = 0;
  int oks = 0;
  int cancels = 0;

 protected:
  bool OnInitDialog() override {
    ++inits;
    return Dialog::OnInitDialog();
  }
  void OnOK() override {
    ++oks;
    Dialog::OnOK();
  }
  void OnCancel() override {
    ++cancels;
    Dialog::OnCancel();
  }
};

TEST(SimDialog, ModalRunEndsWithTheResultAndDestroysTheWindow) {
  SimPlatform platform;
  CountingDialog dialog(platform);
  platform.Script([&] {
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_EQ(platform.LiveWindows().size(), 1u);
    dialog.EndDialog(42);
  });
  EXPECT_EQ(dialog.DoModal(), 42);
  EXPECT_EQ(dialog.inits, 1);
  EXPECT_FALSE(dialog.IsCreated());
  EXPECT_TRUE(platform.LiveWindows().empty());
  EXPECT_TRUE(platform.Failures().empty());
}

TEST(SimDialog, EnterAndEscapeAreOkAndCancelAndClosingIsCancel) {
  const std::vector<std::tuple<const char*, Message, int>> cases = {
      {"enter", Message{MessageKind::kKeyDown, kVkReturn}, kIdOk},
      {"escape", Message{MessageKind::kKeyDown, kVkEscape}, kIdCancel},
  };
  for (const auto& [what, msg, expected] : cases) {
    SimPlatform platform;
    CountingDialog dialog(platform);
    // The init-capture copies msg because a lambda cannot implicitly capture a structured binding
    // before C++20.
    platform.Script([&, m = msg] { EXPECT_TRUE(platform.Desktop().PreTranslate(dialog, m)); });
    EXPECT_EQ(dialog.DoModal(), expected) << what;
  }
  SimPlatform platform;
  CountingDialog dialog(platform);
  // The dialog does not consume an ordinary key, so it stays open for the close request queued
  // next.
  platform.Script([&] { EXPECT_FALSE(platform.Desktop().PreTranslate(dialog, Message{MessageKind::kKeyDown, 'A'})); });
  platform.Script([&] { platform.Desktop().RequestClose(dialog); });
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  EXPECT_EQ(dialog.cancels, 1);
}

// A control that takes every key, as a web page does.
class KeyHungryChild : public Window {
 public:
  using Window::Window;
  bool WantsAllKeys() const override { return true; }
};

TEST(SimDialog, KeysForAControlThatWantsThemAllPassTheDialogAndItsOwners) {
  SimPlatform platform;
  CountingDialog dialog(platform);
  KeyHungryChild page(platform);
  platform.Script([&] {
    // A failed ASSERT leaves only this lambda. The dialog would then stay open with nothing
    // scripted, and DoModal would give -1.
    ASSERT_TRUE(page.Create(WindowParams{WindowKind::kChild, "", {10, 10, 50, 50}, 150, true}, &dialog));
    for (unsigned key : {unsigned{kVkEscape}, unsigned{kVkReturn}, unsigned{'A'}}) {
      Message msg{MessageKind::kKeyDown, key};
      msg.flags = 0x4;  // Shift held
      msg.window = &page;
      EXPECT_FALSE(platform.Desktop().SendInput(page, msg)) << key << ": the key goes on to the page";
    }
    EXPECT_EQ(dialog.cancels + dialog.oks, 0);
    // This Escape also ends the modal run. The final count of 1 shows that the page's Escape was
    // not counted.
    Message escape{MessageKind::kKeyDown, kVkEscape};
    escape.window = &dialog;
    EXPECT_TRUE(platform.Desktop().SendInput(dialog, escape)) << "the dialog's own Escape still cancels";
  });
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  EXPECT_EQ(dialog.cancels, 1);
}

TEST(SimDialog, AnIdleModalLoopIsAFailureNotAHang) {
  SimPlatform platform;
  CountingDialog dialog(platform);
  EXPECT_EQ(dialog.DoModal(), -1);
  // ASSERT, because the next line indexes the first entry.
  ASSERT_EQ(platform.Failures().size(), 1u);
  EXPECT_EQ(platform.Failures()[0], "modal loop idle with nothing scripted");
}

TEST(SimMessageBox, AnswersComeFromTheTestAndUnansweredQuestionsAreFailures) {
  SimPlatform platform;
  platform.QueueMessageBoxAnswer(kIdCancel);
  EXPECT_EQ(platform.MessageBox(nullptr, "q", "c", kMbOkCancel), kIdCancel);
  // An OK-only box needs no queued answer and records no failure.
  EXPECT_EQ(platform.MessageBox(nullptr, "note", "c", kMbOk), kIdOk);
  EXPECT_TRUE(platform.Failures().empty());
  // The one queued answer is used up, so this question falls back to cancel and records a failure.
  EXPECT_EQ(platform.MessageBox(nullptr, "q2", "c", kMbOkCancel), kIdCancel);
  EXPECT_EQ(platform.Failures().size(), 1u);
  EXPECT_EQ(platform.MessageBoxes().size(), 3u);
}

}  // namespace
}  // namespace mc
