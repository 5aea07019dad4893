#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/GameContext.h"
#include "platform/Bitmap.h"
#include "toolkit/Dialog.h"
#include "ui/SkinButton.h"

namespace mc {

class BackgroundRequest;
class ComboBox;
class Edit;

// What the account bar asks of the game window it lies in.
class AccountBarHost {
 public:
  virtual ~AccountBarHost() = default;
  // Loads `urlUtf8` in the game's browser.
  virtual void NavigateGame(const std::string& urlUtf8) = 0;
  // Starts the program afresh and ends the game window.
  virtual void Restart() = 0;
};

// The account bar: a skinned panel in the game window that shows the server in play, offers
// the account's other servers in a drop-down list with a button to switch, and a logout button
// that logs out on the operator's side and starts the client afresh. The game window shows and
// hides it.
class LoginDlg : public Dialog {
 public:
  static constexpr int kServerFieldId = 1030;
  static constexpr int kServerListId = 1026;
  static constexpr int kChangeServerId = 1028;
  static constexpr int kLogoutId = 1031;
  // Posted to the bar when the operator has answered the logout (or the request has failed).
  static constexpr unsigned kLogoutAnswerMessage = 0x0400 + 1101;
  // Where the bar lies in the game window's client area.
  static constexpr Point kOrigin{70, 30};

  LoginDlg(Platform& platform, const GameContext& context, AccountBarHost& host);
  ~LoginDlg() override;

  // Creates the bar, hidden, as a child of `game`.
  bool CreateBar(Window& game);
  // Shows the account state: the server field and the list, the current server chosen.
  void RefreshAccountBar();

  Edit* ServerField() const;
  ComboBox* ServerList() const;
  CxSkinButton* LogoutButton() const { return logout_.get(); }
  CxSkinButton* ChangeServerButton() const { return changeServer_.get(); }
  const std::optional<Bitmap>& Background() const { return background_; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int notifyCode) override;
  // The bar has no confirm or cancel step: Enter and Escape never close it.
  void OnOK() override {}
  void OnCancel() override {}
  void OnPaint(Canvas& canvas) override;
  Colour OnCtlColor(Canvas* canvas, Window* child, CtlColor kind) override;
  void OnPostedMessage(unsigned message, uint64_t wParam, uint64_t lParam) override;

 private:
  // Each stops the initialisation when it fails.
  bool CreateLogoutButton();
  bool CreateChangeServerButton();
  bool LoadBackground();
  void ChangeServer();
  void Logout();

  GameContext context_;
  AccountBarHost& host_;
  std::unique_ptr<CxSkinButton> logout_;
  std::unique_ptr<CxSkinButton> changeServer_;
  std::optional<Bitmap> background_;
  std::shared_ptr<BackgroundRequest> logoutRequest_;  // while the operator hears of a logout
};

// A name from the account service (UTF-8) as the bar shows it: GBK, or empty when the bytes
// are not valid UTF-8.
std::string ServiceNameForDisplay(const std::string& utf8);

}  // namespace mc
