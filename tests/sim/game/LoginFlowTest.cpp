// The login the game page starts with JsCallClient(7, loginData): the service's answers read
// into the account state, the requests made off the window's thread, the commands that wait
// for it, and a window that goes while a request is under way.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backends/sim/SimComboBoxPeer.h"
#include "backends/sim/SimWindowPeer.h"
#include "game/BackgroundRequest.h"
#include "game/CommandDispatcher.h"
#include "game/HttpText.h"
#include "game/LoginFlow.h"
#include "platform/Codepage.h"
#include "platform/Md5.h"
#include "sim/game/PageCallSupport.h"
#include "toolkit/ComboBox.h"
#include "unit/support/Wine.h"

namespace mc {
namespace {

using test::AccountService;
using test::AwaitLogin;
using test::GameCg;
using test::GameEntries;
using test::GameMachine;
using test::Number;
using test::PageCalls;
using test::Text;
using Clock = std::chrono::steady_clock;

// Answers as a PHP service writes them: "\/" in addresses, "\uXXXX" for every other character.
// 南方二区 is the current server; the second of the three servers lacks its address.
const std::string kServerNameAnswer =
    R"({"errno":0,"errmsg":"","data":{"server_id":2,"server_name":"\u5357\u65b9\u4e8c\u533a"}})";
const std::string kPlayerAnswer =
    R"({"errno":0,"errmsg":"","data":{"user_name":"\u5f20\u4e09","gsurl":"http:\/\/127.0.0.1:1\/chat?u=1",)"
    R"("logout_url":"http:\/\/127.0.0.1:1\/logout","vip":3,"allserver":[)"
    R"({"server_name":"\u5317\u65b9\u4e00\u533a","server_url":"http:\/\/127.0.0.1:1\/game?server=1"},)"
    R"({"server_name":"\u897f\u90e8"},)"
    R"({"server_name":"\u5357\u65b9\u4e8c\u533a","server_url":"http:\/\/127.0.0.1:1\/game?server=2"}]}})";
const std::string kLoginData = R"({"platform":"demo","gkey":"alice","skey":"s1","extra":1})";

std::string Signed(const std::string& query, const std::string& signedText) {
  return "/api?" + query + "&sign=" + Md5Hex(signedText);
}

std::vector<TextRun> PaintedTexts(GameMachine& m) {
  m.Game().Invalidate(true);
  m.platform.Desktop().Settle();
  std::vector<TextRun> texts;
  for (const DrawOp& op : m.platform.PeerOf(m.Game())->LastPaint()) {
    if (op.kind == DrawOp::Kind::kText) texts.push_back(op.text);
  }
  return texts;
}

std::vector<std::string> ShownServers(GameMachine& m) {
  std::vector<std::string> shown;
  for (const std::string& gbk : m.platform.ComboBoxPeerOf(*m.Game().AccountBar()->ServerList())->Shown()) {
    shown.push_back(GbkToUtf8(gbk));
  }
  return shown;
}

TEST(LoginAnswers, LoginDataReplacesTheLoginStateEvenWithEmptyValues) {
  struct Case {
    std::string json;
    AccountLogin login;
  } cases[] = {
      {kLoginData, {"demo", "alice", "s1"}},
      {R"({"gkey":5,"skey":"s"})", {"", "", "s"}},
      {"[\"demo\",\"alice\"]", {"", "", ""}},
      {"not JSON", {"", "", ""}},
  };
  for (const Case& c : cases) {
    AccountState account;
    account.login = {"old", "old", "old"};
    StoreLoginData(account, c.json);
    EXPECT_EQ(account.login.platform, c.login.platform) << c.json;
    EXPECT_EQ(account.login.gkey, c.login.gkey) << c.json;
    EXPECT_EQ(account.login.skey, c.login.skey) << c.json;
  }
}

TEST(LoginAnswers, TheServerNameAnswerSetsTheNameOrEndsTheLoginWithAMessage) {
  struct Case {
    const char* what;
    int status;
    std::string error, body;
    bool goOn;
    std::string message, serverName;  // UTF-8
  } cases[] = {
      {"URL not split", kHttpTextBadUrl, "url parse error:x", "", false, "url parse error:x", "旧服"},
      {"no answer", kHttpTextRequested, "", "", true, "", "旧服"},
      {"named", kHttpTextRequested, "", kServerNameAnswer, true, "", "南方二区"},
      {"empty name", kHttpTextRequested, "", R"({"errno":0,"data":{"server_name":""}})", true, "", "not find name"},
      {"no data", kHttpTextRequested, "", R"({"errno":0})", true, "", "not find name"},
      {"not JSON", kHttpTextRequested, "", "<html>502</html>", true, "", "not find name"},
      {"errno as a string reads as 0", kHttpTextRequested, "",
       R"({"errno":"1","errmsg":"x","data":{"server_name":"A"}})", true, "", "A"},
      {"errno", kHttpTextRequested, "", R"({"errno":1001,"errmsg":"\u7b7e\u540d\u9519\u8bef","data":[]})", false,
       "http request server name error:签名错误", "旧服"},
  };
  for (const Case& c : cases) {
    AccountState account;
    account.serverName = "旧服";
    const LoginStepResult result = ReadServerNameAnswer(account, c.status, c.error, c.body);
    EXPECT_EQ(result.goOn, c.goOn) << c.what;
    EXPECT_EQ(GbkToUtf8(result.messageGbk), c.message) << c.what;
    EXPECT_EQ(account.serverName, c.serverName) << c.what;
  }
}

TEST(LoginAnswers, ThePlayerAnswerFillsTheTextsAndKeepsEveryServersPlace) {
  const ServerEntry old{"旧服", "http://old"};
  struct Case {
    const char* what;
    std::string body;
    bool goOn;
    std::string message, userName;
    std::vector<ServerEntry> servers;
  } cases[] = {
      {"no answer", "", false, "", "旧人", {old}},
      {"errno",
       R"({"errno":3,"errmsg":"\u7ef4\u62a4\u4e2d","data":{"user_name":"x"}})",
       false,
       "http request data error:维护中",
       "旧人",
       {old}},
      {"three servers, the second without an address",
       kPlayerAnswer,
       true,
       "",
       "张三",
       {{"北方一区", "http://127.0.0.1:1/game?server=1"}, {}, {"南方二区", "http://127.0.0.1:1/game?server=2"}}},
      {"no server list", R"({"errno":0,"data":{"user_name":"A"}})", true, "", "A", {}},
      {"a server list that is no array",
       R"({"errno":0,"data":{"user_name":"A","allserver":{"0":{}}}})",
       true,
       "",
       "A",
       {}},
      {"elements that are no objects or lack a name",
       R"({"data":{"allserver":[5,{"server_url":"u"},{"server_name":"B","server_url":"v"}]}})",
       true,
       "",
       "",
       {{}, {}, {"B", "v"}}},
  };
  for (const Case& c : cases) {
    AccountState account;
    account.user_name = "旧人";
    account.serverList = {old};
    const LoginStepResult result = ReadPlayerDataAnswer(account, c.body);
    EXPECT_EQ(result.goOn, c.goOn) << c.what;
    EXPECT_EQ(GbkToUtf8(result.messageGbk), c.message) << c.what;
    EXPECT_EQ(account.user_name, c.userName) << c.what;
    ASSERT_EQ(account.serverList.size(), c.servers.size()) << c.what;
    for (size_t i = 0; i < c.servers.size(); ++i) {
      EXPECT_EQ(account.serverList[i].server_name, c.servers[i].server_name) << c.what << i;
      EXPECT_EQ(account.serverList[i].server_url, c.servers[i].server_url) << c.what << i;
    }
  }
  AccountState account;
  ASSERT_TRUE(ReadPlayerDataAnswer(account, kPlayerAnswer).goOn);
  EXPECT_EQ(account.gsurl, "http://127.0.0.1:1/chat?u=1");
  EXPECT_EQ(account.logout_url, "http://127.0.0.1:1/logout");
}

// Both signed requests in order, the account state filled, and the windows brought up to date:
// the account bar lists the servers with the current one chosen, the welcome line greets the
// player.
TEST(LoginFlow, ASuccessfulLoginFillsTheAccountStateAndTheWindow) {
  AccountService service;
  service.Answer("4", kServerNameAnswer);
  service.Answer("1,2,3,4,5", kPlayerAnswer);
  GameMachine m(GameEntries(GameCg(service.ConfigLines("k3y"))));
  m.Run([&](CGameDialog& game) {
    PageCalls(m, {Number(7), Text(kLoginData)});
    EXPECT_TRUE(game.Commands().LoginRunning());
    ASSERT_TRUE(AwaitLogin(m));

    EXPECT_EQ(service.Targets(),
              (std::vector<std::string>{
                  Signed("platform=demo&gkey=alice&skey=s1&type=4", "demoalices14#k3y"),
                  Signed("platform=demo&gkey=alice&skey=s1&type=1,2,3,4,5", "demoalices11,2,3,4,5#k3y")}));
    EXPECT_EQ(m.account.serverName, "南方二区");
    EXPECT_EQ(m.account.user_name, "张三");
    EXPECT_EQ(m.account.gsurl, "http://127.0.0.1:1/chat?u=1");
    EXPECT_EQ(m.account.logout_url, "http://127.0.0.1:1/logout");
    ASSERT_EQ(m.account.serverList.size(), 3u);
    EXPECT_EQ(ShownServers(m), (std::vector<std::string>{"北方一区", "", "南方二区"}));
    EXPECT_EQ(game.AccountBar()->ServerList()->GetCurSel(), 2);
    const std::vector<TextRun> texts = PaintedTexts(m);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].textGbk, Utf8ToGbk("欢迎您，张三"));
    ASSERT_NE(m.chat.chatWindow, nullptr) << "the chat window is made";
    EXPECT_FALSE(m.chat.chatWindow->IsWindowVisible());
    EXPECT_FALSE(m.chat.chatVisible);
    EXPECT_TRUE(m.platform.MessageBoxes().empty());
  });
  EXPECT_TRUE(m.platform.Failures().empty());
}

// Each error shows its message, owned by the game window and captioned with the program's
// name, and ends the login there: after a server-name error the second question is not asked.
TEST(LoginFlow, AnErrorShowsItsMessageAndEndsTheLogin) {
  AccountService service;
  struct Case {
    const char* what;
    std::string loginUrl;  // empty: the service's
    std::string serverNameAnswer, playerAnswer;
    std::string message;  // UTF-8
    size_t requests;
    std::string userName;
  } cases[] = {
      {"unsplittable address", "ftp://127.0.0.1/api", kServerNameAnswer, kPlayerAnswer,
       "url parse error:ftp://127.0.0.1/api?platform=demo&gkey=alice&skey=s1&type=4&sign=" + Md5Hex("demoalices14#k3y"),
       0, ""},
      {"server-name error", "", R"({"errno":1001,"errmsg":"\u7b7e\u540d\u9519\u8bef","data":[]})", kPlayerAnswer,
       "http request server name error:签名错误", 1, ""},
      {"player-data error", "", kServerNameAnswer, R"({"errno":3,"errmsg":"\u7ef4\u62a4\u4e2d"})",
       "http request data error:维护中", 2, ""},
  };
  for (const Case& c : cases) {
    service.Answer("4", c.serverNameAnswer);
    service.Answer("1,2,3,4,5", c.playerAnswer);
    const size_t before = service.Targets().size();
    const std::string config =
        c.loginUrl.empty() ? service.ConfigLines() : "loginUrl=" + c.loginUrl + "\nloginMd5=k3y\n";
    GameMachine m(GameEntries(GameCg(config)));
    m.Run([&](CGameDialog& game) {
      PageCalls(m, {Number(7), Text(kLoginData)});
      ASSERT_TRUE(AwaitLogin(m)) << c.what;
      ASSERT_EQ(m.platform.MessageBoxes().size(), 1u) << c.what;
      const SimPlatform::ShownMessageBox& box = m.platform.MessageBoxes()[0];
      EXPECT_EQ(GbkToUtf8(box.text), c.message) << c.what;
      EXPECT_EQ(box.caption, "game.client") << c.what;
      EXPECT_EQ(box.owner, &game) << c.what;
      EXPECT_EQ(box.flags, kMbOk) << c.what;
    });
    EXPECT_EQ(service.Targets().size() - before, c.requests) << c.what;
    EXPECT_EQ(m.account.login.gkey, "alice") << c.what << ": replaced before the first question";
    EXPECT_EQ(m.account.user_name, c.userName) << c.what;
  }
}

// A second login whose player data does not come changes the login state and the server name,
// and leaves the player's data, the account bar, the welcome line and the chat window as they
// were.
TEST(LoginFlow, ALoginWithoutPlayerDataLeavesTheWindowAsItWas) {
  AccountService service;
  service.Answer("4", kServerNameAnswer);
  service.Answer("1,2,3,4,5", kPlayerAnswer);
  GameMachine m(GameEntries(GameCg(service.ConfigLines())));
  m.Run([&](CGameDialog& game) {
    PageCalls(m, {Number(7), Text(kLoginData)});
    ASSERT_TRUE(AwaitLogin(m));
    const std::vector<std::string> shown = ShownServers(m);
    const Window* chat = m.chat.chatWindow;

    service.Answer("4", R"({"errno":0,"data":{"server_name":"\u5317\u65b9\u4e00\u533a"}})");
    service.Answer("1,2,3,4,5", "");
    PageCalls(m, {Number(7), Text("x"), Text(R"({"platform":"demo","gkey":"bob","skey":"s2"})")});
    ASSERT_TRUE(AwaitLogin(m));
    EXPECT_EQ(service.Targets().size(), 4u);
    EXPECT_EQ(m.account.login.gkey, "bob");
    EXPECT_EQ(m.account.serverName, "北方一区");
    EXPECT_EQ(m.account.user_name, "张三");
    EXPECT_EQ(m.account.serverList.size(), 3u);
    EXPECT_EQ(ShownServers(m), shown);
    EXPECT_EQ(game.AccountBar()->ServerList()->GetCurSel(), 2) << "the bar was not refreshed";
    EXPECT_EQ(PaintedTexts(m)[1].textGbk, Utf8ToGbk("欢迎您，张三"));
    EXPECT_EQ(m.chat.chatWindow, chat) << "no new chat window";
    EXPECT_TRUE(m.platform.MessageBoxes().empty());
  });
}

// While the service takes its time the window goes on, and the page's later commands wait
// for the login: they run after it, in the page's order.
TEST(LoginFlow, CommandsWaitForTheLoginBeforeThemAndTheWindowGoesOn) {
  AccountService service;
  service.Answer("4", kServerNameAnswer);
  service.Answer("1,2,3,4,5", kPlayerAnswer);
  service.Hold();
  GameMachine m(GameEntries(GameCg(service.ConfigLines())));
  const int result = m.Run([&](CGameDialog& game) {
    PageCalls(m, {Number(7), Text(kLoginData)});
    PageCalls(m, {Number(6), Text("第2区"), Text("")});
    PageCalls(m, {Number(1)});
    ASSERT_TRUE(service.AwaitRequests(1));
    m.platform.DeliverPosted();
    EXPECT_EQ(game.Commands().WaitingCommands(), 2u);
    EXPECT_EQ(GbkToUtf8(game.TitleBar().TitleText()), "苍穹之城");
    EXPECT_FALSE(game.ModalEnded());
    m.ClickOn(*game.TitleBar().AccountBarToggle());
    EXPECT_TRUE(game.AccountBar()->IsWindowVisible()) << "the window answers its buttons meanwhile";

    service.Release();
    ASSERT_TRUE(AwaitLogin(m));
    EXPECT_EQ(m.account.user_name, "张三");
    EXPECT_EQ(GbkToUtf8(game.TitleBar().TitleText()), "苍穹之城-第2区");
    EXPECT_TRUE(game.ModalEnded());
  });
  EXPECT_EQ(result, kIdOk);
  EXPECT_EQ(service.Targets().size(), 2u);
}

// Ending the window while the service holds its answer neither waits for the answer nor asks
// the second question.
TEST(LoginFlow, TheWindowEndsAtOnceWhileARequestIsUnderWay) {
  AccountService service;
  service.Answer("4", kServerNameAnswer);
  service.Hold();
  const Clock::time_point start = Clock::now();
  {
    GameMachine m(GameEntries(GameCg(service.ConfigLines())));
    m.Run([&](CGameDialog& game) {
      PageCalls(m, {Number(7), Text(kLoginData)});
      ASSERT_TRUE(service.AwaitRequests(1));
      game.EndAtOnce();
    });
  }
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(service.Targets().size(), 1u);
}

// A request whose asker has gone stops soon, though the service still holds its answer, and
// posts nothing; one that ends posts its tag, and the outcome is taken once.
TEST(BackgroundRequest, PostsItsAnswerOrNothingOnceAbandoned) {
  AccountService service;
  service.Answer("4", "{}");
  GameMachine m(GameEntries(GameCg()));
  constexpr unsigned kMessage = 0x0400 + 77;
  m.Run([&](CGameDialog& game) {
    const size_t before = m.platform.Posted().size();
    std::shared_ptr<BackgroundRequest> request = BackgroundRequest::Start(
        m.platform, game.GetSafeHandle(), kMessage, 5, service.Url() + "?type=4", AccountRequestOptions());
    ASSERT_TRUE(m.platform.WaitForPosted(before + 1, 10000));
    EXPECT_EQ(m.platform.Posted().back().message, kMessage);
    EXPECT_EQ(m.platform.Posted().back().wParam, 5u);
    std::optional<BackgroundRequest::Outcome> outcome = request->Take();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->body, "{}");
    EXPECT_FALSE(request->Take().has_value());

    // WinHTTP under Wine neither ends a waiting call when its handle is closed nor keeps its
    // receive time-out: a request held by the server is abandoned in time only on Windows.
    if (test::RunsUnderWine()) GTEST_SKIP() << "abandoning a held request is left to Windows";
    service.Hold();
    const size_t posted = m.platform.Posted().size();
    request = BackgroundRequest::Start(m.platform, game.GetSafeHandle(), kMessage, 6, service.Url() + "?type=4",
                                       AccountRequestOptions());
    ASSERT_TRUE(service.AwaitRequests(2));
    const std::weak_ptr<BackgroundRequest> watched = request;
    const Clock::time_point abandoned = Clock::now();
    request->Abandon();
    request.reset();
    // The thread lets go of the request as it ends.
    while (!watched.expired() && Clock::now() - abandoned < std::chrono::seconds(10)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(watched.expired());
    EXPECT_LT(Clock::now() - abandoned, std::chrono::seconds(5));
    EXPECT_EQ(m.platform.Posted().size(), posted);
  });
}

}  // namespace
}  // namespace mc
