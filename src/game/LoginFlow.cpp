#include "game/LoginFlow.h"

#include "game/BackgroundRequest.h"
#include "game/GameDialog.h"
#include "game/HttpText.h"
#include "game/ServerName.h"
#include "game/SignedRequest.h"
#include "json/JsonValue.h"
#include "platform/Codepage.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "skin/Configuration.h"
#include "state/AccountState.h"

namespace mc {
namespace {

// The root object of a JSON text: empty when the text is not a JSON object.
JsonObject RootObject(const std::string& text) {
  JsonValue value;
  value.ParseText(text);
  return value.AsObject();
}

// "errno" read as an integer: a string or a missing member reads as 0, success.
bool ServiceFailed(JsonObject& root) { return root["errno"].AsInteger() != 0; }

// The service's error text (UTF-8) after our prefix, as the message box shows it.
std::string ServiceError(const char* prefix, JsonObject& root) { return prefix + Utf8ToGbk(root["errmsg"].AsString()); }

}  // namespace

void StoreLoginData(AccountState& account, const std::string& loginJson) {
  JsonObject root = RootObject(loginJson);
  account.login.platform = root["platform"].AsString();
  account.login.gkey = root["gkey"].AsString();
  account.login.skey = root["skey"].AsString();
}

LoginStepResult ReadServerNameAnswer(AccountState& account, int status, const std::string& error,
                                     const std::string& body) {
  if (status != kHttpTextRequested && !error.empty()) return {false, error};
  if (body.empty()) return {};  // no answer: the server name stays
  JsonObject root = RootObject(body);
  if (ServiceFailed(root)) return {false, ServiceError("http request server name error:", root)};
  JsonObject data = root["data"].AsObject();
  SetServerName(account, data["server_name"].AsString());
  return {};
}

LoginStepResult ReadPlayerDataAnswer(AccountState& account, const std::string& body) {
  if (body.empty()) return {false, {}};
  JsonObject root = RootObject(body);
  if (ServiceFailed(root)) return {false, ServiceError("http request data error:", root)};
  JsonObject data = root["data"].AsObject();
  account.user_name = data["user_name"].AsString();
  account.gsurl = data["gsurl"].AsString();
  account.logout_url = data["logout_url"].AsString();
  // One entry per element, in order; an element without both texts keeps its place, empty.
  const JsonArray& servers = data["allserver"].AsArray();
  account.serverList.assign(servers.Count(), ServerEntry{});
  for (size_t i = 0; i < servers.Count(); ++i) {
    JsonObject server = servers[i].AsObject();
    std::string name = server["server_name"].AsString();
    std::string url = server["server_url"].AsString();
    if (!name.empty() && !url.empty()) account.serverList[i] = ServerEntry{std::move(name), std::move(url)};
  }
  return {};
}

LoginFlow::LoginFlow(CGameDialog& game, const GameContext& context, std::function<void()> finished)
    : game_(game), context_(context), finished_(std::move(finished)) {}

LoginFlow::~LoginFlow() {
  if (request_) request_->Abandon();
}

void LoginFlow::Start(const std::string& loginJsonGbk) {
  StoreLoginData(context_.account, loginJsonGbk);
  Ask(Stage::kServerName, kServerNameType);
}

// The URL is signed here, on the window's thread, from the login state as it is now; the
// other thread only fetches it.
void LoginFlow::Ask(Stage stage, const char* type) {
  stage_ = stage;
  const Configuration& config = context_.config;
  std::string url = SignedRequestUrl(config.loginUrl, config.loginMd5, context_.account.login, type);
  request_ = BackgroundRequest::Start(game_.GetPlatform(), game_.GetSafeHandle(), kAnswerMessage, ++asked_,
                                      std::move(url), AccountRequestOptions());
}

bool LoginFlow::OnPostedMessage(unsigned message, uint64_t wParam, uint64_t) {
  if (message != kAnswerMessage) return false;
  if (!request_ || wParam != asked_) return true;  // the answer of a request given up
  std::optional<BackgroundRequest::Outcome> outcome = request_->Take();
  if (!outcome) return true;
  request_.reset();
  Continue(stage_, outcome->status, outcome->error, outcome->body);
  return true;
}

void LoginFlow::Continue(Stage answered, int status, const std::string& error, const std::string& body) {
  AccountState& account = context_.account;
  const LoginStepResult result = answered == Stage::kServerName ? ReadServerNameAnswer(account, status, error, body)
                                                                : ReadPlayerDataAnswer(account, body);
  if (!result.messageGbk.empty()) ShowMessage(result.messageGbk);
  if (!result.goOn) return Finish();
  if (answered == Stage::kServerName) return Ask(Stage::kPlayerData, kPlayerDataType);
  BringWindowsUpToDate();
  Finish();
}

void LoginFlow::ShowMessage(const std::string& textGbk) {
  Platform& platform = game_.GetPlatform();
  platform.MessageBox(&game_, textGbk, platform.ApplicationName(), kMbOk);
}

void LoginFlow::BringWindowsUpToDate() {
  if (LoginDlg* bar = game_.AccountBar()) bar->RefreshAccountBar();
  game_.OpenChatWindow();  // made hidden on the new gsurl, in place of an earlier one
  // The frame first, then the layout: the welcome line shows the new name and the account-bar
  // toggle moves behind it.
  game_.Invalidate(true);
  game_.UpdateWindow();
  game_.LayoutControls();
}

void LoginFlow::Finish() {
  stage_ = Stage::kIdle;
  if (finished_) finished_();
}

}  // namespace mc
