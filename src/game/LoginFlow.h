#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/GameContext.h"

namespace mc {

class BackgroundRequest;
class CGameDialog;
struct AccountState;

// What reading one of the service's answers asks of the login.
struct LoginStepResult {
  bool goOn = true;
  std::string messageGbk;  // a message box to show first; empty: none
};

// The login's steps that read texts, on the account state alone.
// The page's login data (JSON) replaces platform, gkey and skey, also with empty values; a text
// that is not a JSON object gives empty values.
void StoreLoginData(AccountState& account, const std::string& loginJson);
// The answer to the server-name request ("4"), with the request's status and error text.
LoginStepResult ReadServerNameAnswer(AccountState& account, int status, const std::string& error,
                                     const std::string& body);
// The answer to the player-data request ("1,2,3,4,5"): the player's texts and the server list.
// An empty answer ends the login and changes nothing.
LoginStepResult ReadPlayerDataAnswer(AccountState& account, const std::string& body);

// The login that the game page starts with its login data: it asks the account service for the
// server name, then for the player's data and server list, and brings the account bar, the chat
// window and the welcome line up to date. The two requests run on other threads and their
// answers come back as messages to the game window, so the window goes on meanwhile; the
// account state changes only on the window's thread, step by step.
class LoginFlow {
 public:
  // The game window's message that says a request of the login has its answer.
  static constexpr unsigned kAnswerMessage = 0x0400 + 1100;
  // The request types of the two questions.
  static constexpr const char* kServerNameType = "4";
  static constexpr const char* kPlayerDataType = "1,2,3,4,5";

  // `finished` runs whenever a started login has ended, however it ended.
  LoginFlow(CGameDialog& game, const GameContext& context, std::function<void()> finished);
  // A request still under way is abandoned; nobody waits for it.
  ~LoginFlow();
  LoginFlow(const LoginFlow&) = delete;
  LoginFlow& operator=(const LoginFlow&) = delete;

  void Start(const std::string& loginJsonGbk);
  bool Running() const { return stage_ != Stage::kIdle; }
  // True when `message` was the answer of one of the login's requests.
  bool OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam);

 private:
  enum class Stage { kIdle, kServerName, kPlayerData };

  void Ask(Stage stage, const char* type);
  void Continue(Stage answered, int status, const std::string& error, const std::string& body);
  void ShowMessage(const std::string& textGbk);
  void BringWindowsUpToDate();
  void Finish();

  CGameDialog& game_;
  GameContext context_;
  std::function<void()> finished_;
  Stage stage_ = Stage::kIdle;
  uint64_t asked_ = 0;  // counts the requests made; the answer awaited carries this number
  std::shared_ptr<BackgroundRequest> request_;
};

}  // namespace mc
