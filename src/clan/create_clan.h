// The module `Data/Scp/logic/window/clan/createClan`: the create clan window 1042, where the
// player names a new clan and states its tenet. Founding takes two requests: "getClanID" once
// both texts pass the checks, then "createClan" with what the two edit boxes hold when the
// server's "setClanID" arrives.
#pragma once

#include <string_view>

#include "clan/clan_client.h"
#include "core/module.h"

namespace fl::clan {

/// A text without the white space (space, tab, line feed, carriage return, vertical tab, form
/// feed) at its ends.
std::string_view trim1(std::string_view text) noexcept;

/// The create clan window 1042: a new clan's name and tenet, founded in two requests.
class CreateClan : public core::Module {
 public:
  /// The window id.
  static constexpr host::WindowId kWndID = 1042;

  using Module::Module;
  void load() override;

  /// Founding, step two (reply "setClanID").
  void CreateClanByClanID(const core::Msg& msg);
  /// Founding done (reply "createClanSuccess").
  void createClanSuccess();
  /// Shows the window, hiding it first when it is shown so it comes to the top.
  void show_on_top();
  /// Hides the window.
  void hide();

  /// The window.
  host::IWindow& window() const { return *wnd_; }

 private:
  void clanWndOnshow();
  void OnCreateClan();
  void OnCreateClanCancel();
  void clear_inputs();
  /// Whether a trimmed text is there and passes the keyword filter; refuses it with a box when
  /// not (and empties its box when it is empty).
  bool usable(host::IEdit& edit, std::string_view text, std::string_view empty, std::string_view refused);

  ClanClient* client_ = nullptr;
  core::Ref<host::IWindow> wnd_;
  core::Ref<host::IEdit> name_;
  core::Ref<host::IEdit> tenet_;
};

}  // namespace fl::clan
