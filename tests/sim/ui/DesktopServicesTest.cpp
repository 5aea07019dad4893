/*
 * Exercises the simulated desktop's pop-up menus and notification area icons through the same
 * calls the program uses. Menu answers are queued before the menu is shown, because tracking a
 * menu returns the choice at once; an answer that is absent or does not fit becomes a recorded
 * failure. Icon events travel from the simulated tray to the owner window as a posted message,
 * which the test window decodes and stores.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "backends/sim/SimPlatform.h"
#include "platform/PopupMenu.h"
#include "sim/ui/UiTestSupport.h"
#include "toolkit/TrayIcon.h"

namespace mc {
namespace {

using test::HostWindow;

// Handed over in the icon's settings and expected back as the message number of each notification.
constexpr unsigned kTrayMessage = 2025;

// Keeps the notifications it gets: message, icon id, mouse message.
class NotifiedWindow : public HostWindow {
 public:
  using HostWindow::HostWindow;
  std::vector<std::tuple<unsigned, uint64_t, MessageKind>> notified;

 protected:
  void OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam) override {
    // The icon id travels in wParam and the mouse message in lParam, which has to be decoded
    // before it can be compared.
    notified.emplace_back(message, wParam, TrayMouseMessage(lParam));
  }
};

// Builds a new menu per call, so comparing the items later checks their content and not their
// identity.
PopupMenu TwoItems() {
  PopupMenu menu;
  menu.AppendItem(2035, "\xcb\xa2\xd0\xc2");  // GBK text, as configurations hold it
  menu.AppendItem(2037, "full");
  return menu;
}

TEST(PopupMenus, AnswerTheQueuedChoiceAndRecordEveryMenuShown) {
  SimPlatform platform;
  HostWindow owner(platform);
  ASSERT_TRUE(owner.CreateAt(Rect{0, 0, 100, 100}));
  platform.Menus().QueueChoice(2037);
  // Answers are used up in the order they were queued: the first menu gets 2037, the second 0.
  platform.Menus().QueueChoice(0);  // the user clicks elsewhere

  EXPECT_EQ(platform.TrackPopupMenu(TwoItems(), Point{40, 61}, owner), 2037);
  EXPECT_EQ(platform.TrackPopupMenu(TwoItems(), Point{5, 6}, owner), 0);

  ASSERT_EQ(platform.Menus().Shown().size(), 2u);
  const SimMenus::ShownMenu& first = platform.Menus().Shown()[0];
  EXPECT_EQ(first.owner, &owner);
  EXPECT_EQ(first.position, (Point{40, 61}));
  EXPECT_EQ(first.items, TwoItems().items);
  EXPECT_EQ(first.chosen, 2037);
  EXPECT_EQ(platform.Menus().Shown()[1].chosen, 0);
  EXPECT_TRUE(platform.Failures().empty());
}

TEST(PopupMenus, AMenuNobodyAnswersOrAnsweredWithAForeignIdFailsTheTestAndIsDismissed) {
  SimPlatform platform;
  HostWindow owner(platform);
  ASSERT_TRUE(owner.CreateAt(Rect{0, 0, 100, 100}));
  // Lies between the two ids the menu does have, so only an exact match can reject it.
  platform.Menus().QueueChoice(2036);  // not an item of the menu

  // The foreign answer is used up here and reported as 0, so the next menu finds the queue empty
  // and fails for the other reason.
  EXPECT_EQ(platform.TrackPopupMenu(TwoItems(), Point{}, owner), 0);
  EXPECT_EQ(platform.TrackPopupMenu(PopupMenu{}, Point{}, owner), 0);  // an empty menu still waits

  EXPECT_EQ(platform.Failures(),
            (std::vector<std::string>{"popup menu has no item 2036", "popup menu waiting for a choice"}));
  ASSERT_EQ(platform.Menus().Shown().size(), 2u);
  EXPECT_EQ(platform.Menus().Shown()[0].chosen, 0);
}

TrayIconSettings Settings(unsigned id, std::string tip) {
  return TrayIconSettings{id, kTrayMessage, test::Solid(16, 16, 0xFF2060A0), std::move(tip)};
}

TEST(TrayIcons, MouseEventsReachTheOwnerAsItsNotificationWithIconIdAndMouseMessage) {
  SimPlatform platform;
  NotifiedWindow owner(platform);
  ASSERT_TRUE(owner.CreateAt(Rect{0, 0, 100, 100}));
  owner.ShowWindow(ShowState::kHide);  // a boss key hides the window; its icon still answers
  TrayIcon icon;
  ASSERT_TRUE(icon.Add(owner, Settings(128, "tip")));
  EXPECT_TRUE(icon.IsShown());

  for (MessageKind kind : {MessageKind::kLButtonDown, MessageKind::kLButtonUp, MessageKind::kLButtonDblClk,
                           MessageKind::kRButtonDown, MessageKind::kRButtonUp}) {
    EXPECT_TRUE(platform.Tray().Mouse(owner, 128, kind));
  }
  // Nothing is posted for an unknown id, so the list below holds just the five events of icon 128.
  EXPECT_FALSE(platform.Tray().Mouse(owner, 129, MessageKind::kLButtonUp));  // no such icon
  using N = std::tuple<unsigned, uint64_t, MessageKind>;
  EXPECT_EQ(owner.notified, (std::vector<N>{{kTrayMessage, 128, MessageKind::kLButtonDown},
                                            {kTrayMessage, 128, MessageKind::kLButtonUp},
                                            {kTrayMessage, 128, MessageKind::kLButtonDblClk},
                                            {kTrayMessage, 128, MessageKind::kRButtonDown},
                                            {kTrayMessage, 128, MessageKind::kRButtonUp}}));
  // Nothing beyond the mouse messages comes out of a stray third parameter.
  EXPECT_EQ(TrayMouseMessage(uint64_t{1} << 40), MessageKind::kOther);
}

TEST(TrayIcons, AreAddedOnceChangeTheirTipAndAfterDeletionHearNothing) {
  SimPlatform platform;
  NotifiedWindow owner(platform);
  TrayIcon icon;
  // The refused call leaves the icon unadded, so the same object can be added once the window
  // exists.
  EXPECT_FALSE(icon.Add(owner, Settings(128, "tip")));  // the owner has no window yet
  ASSERT_TRUE(owner.CreateAt(Rect{0, 0, 100, 100}));

  ASSERT_TRUE(icon.Add(owner, Settings(128, "first")));
  EXPECT_FALSE(icon.Add(owner, Settings(128, "second")));  // already there: stays as it was
  ASSERT_EQ(platform.Tray().Icons().size(), 1u);
  // A reference, so the later tip change and the deletion show through it. It is last read before
  // the next Add appends another record.
  const SimTray::IconRecord& record = platform.Tray().Icons()[0];
  EXPECT_EQ(record.tip, "first");
  EXPECT_EQ(record.callbackMessage, kTrayMessage);
  EXPECT_EQ(record.icon.Width(), 16);
  EXPECT_TRUE(icon.SetTip("changed"));
  EXPECT_EQ(record.tip, "changed");

  EXPECT_TRUE(icon.Delete());
  EXPECT_TRUE(record.deleted);
  // Once deleted, the icon refuses both a second deletion and a new tip.
  EXPECT_FALSE(icon.Delete());
  EXPECT_FALSE(icon.SetTip("gone"));
  EXPECT_FALSE(platform.Tray().Mouse(owner, 128, MessageKind::kLButtonUp));
  EXPECT_TRUE(owner.notified.empty());

  // The same icon comes back as a new one, and it outlives its owner's window quietly.
  ASSERT_TRUE(icon.Add(owner, Settings(128, "again")));
  // The deleted record stays in the list as history, and the new icon is appended after it.
  EXPECT_EQ(platform.Tray().Icons().size(), 2u);
  owner.DestroyWindow();
  // With the owner's window gone there is nobody to notify, so the event counts as undelivered.
  EXPECT_FALSE(platform.Tray().Mouse(owner, 128, MessageKind::kLButtonUp));
}

TEST(TrayIcons, WithoutANotificationAreaAnIconIsAddedButNotShownUntilOneRuns) {
  SimPlatform platform;
  NotifiedWindow owner(platform);
  ASSERT_TRUE(owner.CreateAt(Rect{0, 0, 100, 100}));
  platform.Tray().SetAreaRunning(false);
  EXPECT_FALSE(platform.HasNotificationArea());

  TrayIcon icon;
  // Being added and being shown are separate states: without a notification area Add still
  // succeeds, and the icon waits.
  ASSERT_TRUE(icon.Add(owner, Settings(128, "tip")));
  EXPECT_TRUE(icon.IsAdded());
  EXPECT_FALSE(icon.IsShown());
  EXPECT_FALSE(platform.Tray().Mouse(owner, 128, MessageKind::kLButtonUp));  // nothing to click

  platform.Tray().SetAreaRunning(true);
  EXPECT_TRUE(platform.HasNotificationArea());
  // No second Add was needed: the waiting icon appears as soon as the area runs.
  EXPECT_TRUE(icon.IsShown());
  EXPECT_TRUE(platform.Tray().Mouse(owner, 128, MessageKind::kLButtonUp));
  EXPECT_EQ(owner.notified.size(), 1u);
}

}  // namespace
}  // namespace mc
