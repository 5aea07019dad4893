// What the chat page reports through window.external, and the chat button that shows it: the
// agent's name, new messages, and showing and hiding the chat window.
#include <gtest/gtest.h>

#include "backends/sim/SimWindowPeer.h"
#include "sim/chat/ChatTestSupport.h"
#include "state/ChatState.h"

namespace mc {
namespace {

using test::GameCg;
using test::GameEntries;
using test::GameMachine;
using test::LoadChatPage;
using test::OpenChat;
using test::PressChatButton;

std::string PaintedTitle(GameMachine& m, const CGameChatDialog& chat) {
  m.platform.Desktop().Settle();
  for (const DrawOp& op : m.platform.PeerOf(chat)->LastPaint()) {
    if (op.kind == DrawOp::Kind::kText) return op.text.textGbk;
  }
  return "(none)";
}

// The name must fit 256 bytes of GBK with its terminating zero: 255 bytes are taken, 256 are
// not, and what is not a string is not a name. The page gets no error either way.
TEST(ChatPage, AnAgentNameIsTakenUpTo255BytesOfGbk) {
  std::u16string name255, name256;
  for (int i = 0; i < 127; ++i) name255 += u"客";  // two bytes each
  name256 = name255 + u"服";
  name255 += u"a";
  const struct {
    const char* what;
    std::vector<ScriptValue> args;
    bool taken;
  } cases[] = {
      {"256 bytes", {ScriptValue::String(name256)}, false},
      {"a number", {ScriptValue::Int32(7)}, false},
      {"no argument", {}, false},
      {"255 bytes", {ScriptValue::String(name255)}, true},
  };
  for (const auto& c : cases) {
    GameMachine m(GameEntries(GameCg()));
    m.Run([&](CGameDialog& game) {
      CGameChatDialog& chat = OpenChat(m, game);
      SimBrowserPeer& page = LoadChatPage(m, chat);
      EXPECT_EQ(page.FireScriptCall(u"getGsName", c.args), ScriptCallOutcome::kInvoked) << c.what;
      const std::string expected = c.taken ? Utf16ToGbk(name255) : "";
      EXPECT_EQ(m.chat.agentName, expected) << c.what;
      EXPECT_EQ(game.TitleBar().ChatButton()->IsWindowVisible(), c.taken) << c.what;
      EXPECT_EQ(game.TitleBar().ChatButton()->GetWindowText(), expected) << c.what;
      if (c.taken) {
        EXPECT_EQ(chat.GetWindowText(), expected + Utf8ToGbk("正在和您通话")) << c.what;
      }
    });
  }
}

// The second name replaces the first everywhere; the chat window stays hidden until the chat
// button shows it.
TEST(ChatPage, ASecondAgentNameReplacesTheFirst) {
  GameMachine m(GameEntries(GameCg()));
  m.Run([&](CGameDialog& game) {
    CGameChatDialog& chat = OpenChat(m, game);
    SimBrowserPeer& page = LoadChatPage(m, chat);
    page.FireScriptCall(u"getGsName", {ScriptValue::String(u"客服小美")});
    page.FireScriptCall(u"getGsName", {ScriptValue::String(u"客服阿强")});
    const std::string name = Utf8ToGbk("客服阿强");
    EXPECT_EQ(m.chat.agentName, name);
    EXPECT_EQ(game.TitleBar().ChatButton()->GetWindowText(), name);
    EXPECT_TRUE(game.TitleBar().ChatButton()->IsWindowVisible());
    EXPECT_EQ(chat.GetWindowText(), name + Utf8ToGbk("正在和您通话"));
    EXPECT_FALSE(chat.IsWindowVisible());
    EXPECT_FALSE(m.chat.chatVisible);

    m.ClickOn(*game.TitleBar().ChatButton());
    EXPECT_EQ(PaintedTitle(m, chat), name + Utf8ToGbk("正在和您通话"));
  });
}

// Each press of the chat button shows or hides the window; after the close button has hidden
// it, the next press shows it again.
TEST(ChatPage, TheChatButtonTogglesTheWindowAndTheCloseButtonHidesIt) {
  GameMachine m(GameEntries(GameCg()));
  m.Run([&](CGameDialog& game) {
    CGameChatDialog& chat = OpenChat(m, game);
    LoadChatPage(m, chat).FireScriptCall(u"getGsName", {ScriptValue::String(u"客服小美")});
    CxSkinButton& button = *game.TitleBar().ChatButton();
    // Presses far enough apart not to make a double click.
    const auto press = [&](Window& target) {
      m.platform.Desktop().AdvanceTime(1000);
      m.ClickOn(target);
    };
    const auto expectShown = [&](bool shown, const char* after) {
      EXPECT_EQ(chat.IsWindowVisible(), shown) << after;
      EXPECT_EQ(m.chat.chatVisible, shown) << after;
    };
    press(button);
    expectShown(true, "first press");
    EXPECT_EQ(m.platform.ZOrder().front(), &chat) << "on top of the game window";
    press(button);
    expectShown(false, "second press");
    press(button);
    expectShown(true, "third press");
    press(*chat.CloseButton());
    expectShown(false, "close button");
    press(button);
    expectShown(true, "press after closing");
  });
}

// A new message while the chat is shown still makes the button blink; a press then hides the
// chat, stops the blinking and leaves the name on the button.
TEST(ChatPage, ANewMessageBlinksTheChatButtonUntilItIsPressed) {
  GameMachine m(GameEntries(GameCg()));
  m.Run([&](CGameDialog& game) {
    CGameChatDialog& chat = OpenChat(m, game);
    SimBrowserPeer& page = LoadChatPage(m, chat);
    page.FireScriptCall(u"getGsName", {ScriptValue::String(u"客服小美")});
    const std::string name = Utf8ToGbk("客服小美");
    CxSkinButton& button = *game.TitleBar().ChatButton();
    m.ClickOn(button);
    ASSERT_TRUE(chat.IsWindowVisible());

    EXPECT_EQ(page.FireScriptCall(u"getNewMsg", {}), ScriptCallOutcome::kInvoked);
    EXPECT_TRUE(game.TitleBar().IsBlinking());
    std::vector<std::string> captions{button.GetWindowText()};
    for (int ms = 0; ms < 1200; ms += 10) {
      m.platform.Desktop().AdvanceTime(10);
      if (button.GetWindowText() != captions.back()) captions.push_back(button.GetWindowText());
    }
    EXPECT_EQ(captions, (std::vector<std::string>{name, "", name, ""}));

    m.ClickOn(button);
    EXPECT_FALSE(game.TitleBar().IsBlinking());
    EXPECT_EQ(button.GetWindowText(), name);
    EXPECT_FALSE(chat.IsWindowVisible());
  });
}

}  // namespace
}  // namespace mc
