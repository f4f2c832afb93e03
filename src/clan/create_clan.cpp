/*
 * Builds the clan founding window and drives it from button clicks to server replies. A click on
 * create checks both texts and asks the server for an id; the reply handler then reads the edit
 * boxes again and sends the texts with that id. No copy is kept in between, so the boxes
 * themselves carry the state from one request to the next. load() has to run first, since the
 * other methods use the window and controls it stores.
 */
#include "clan/create_clan.h"

#include "clan/clan_list.h"
#include "core/ui_kit.h"

namespace fl::clan {

// The result is a view into the caller's text, so that text must outlive it.
std::string_view trim1(std::string_view text) noexcept {
  constexpr std::string_view kBlank = " \t\n\r\v\f";
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  // A non-blank character exists here, so the backward search cannot fail: "  ab " gives first 2
  // and last 3, hence length 2.
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// ---- loading --------------------------------------------------------------------------------------

void CreateClan::load() {
  client_ = rt().module<ClanClient>();
  if (!client_) throw ScriptError("createClan: the clan client is not loaded");
  wnd_ = create_window(kClanLayout, kWndID);
  host::IWindow& w = *wnd_;
  name_ = need<host::IEdit>(w, "create_clan_name");
  tenet_ = need<host::IEdit>(w, "create_clan_tenet");
  bind(*need<host::IButton>(w, "create_clan_btn_create"), host::XWIN_EVENT_CLICK, "OnCreateClan");
  bind(*need<host::IButton>(w, "create_clan_btn_cancel"), host::XWIN_EVENT_CLICK, "OnCreateClanCancel");
  bind(*need<host::IButton>(w, "create_clan_btn_close"), host::XWIN_EVENT_CLICK, "OnCreateClanCancel");
  bind(w, host::XWIN_EVENT_SHOW, "clanWndOnshow");
  global_action("clanWndOnshow", [this] { clanWndOnshow(); });
  global_action("OnCreateClan", [this] { OnCreateClan(); });
  global_action("OnCreateClanCancel", [this] { OnCreateClanCancel(); });
  w.SetVisible(false);
}

// ---- the replies ----------------------------------------------------------------------------------

void CreateClan::CreateClanByClanID(const core::Msg& msg) {
  // A missing clanID becomes 0 and so takes the same failure path as an explicit 0.
  const std::int64_t clan = core::optional_field<std::int64_t>(msg, "clanID").value_or(0);
  if (clan == 0) {
    core::notice_box(host(), "创建失败。");
    return;
  }
  // What the boxes hold now is what founds the clan, trimmed as step one judged it.
  const std::string name = name_->getText();
  const std::string tenet = tenet_->getText();
  send(kClanModule, "createClan", {{"clanName", trim1(name)}, {"clanTenet", trim1(tenet)}, {"clanID", clan}});
}

void CreateClan::createClanSuccess() {
  wnd_->SetVisible(false);
  // The clan list module may be absent, in which case only this window is hidden.
  if (ClanList* list = rt().module<ClanList>()) list->window().SetVisible(false);
  clear_inputs();
  client_->updateClanMemberListUI();
}

void CreateClan::show_on_top() {
  if (wnd_->IsVisible()) wnd_->SetVisible(false);
  wnd_->SetVisible(true);
}

void CreateClan::hide() {
  if (wnd_->IsVisible()) wnd_->SetVisible(false);
}

// ---- the window's own events ----------------------------------------------------------------------

void CreateClan::clanWndOnshow() {
  clear_inputs();
}

void CreateClan::OnCreateClan() {
  const std::string name_text = name_->getText();
  const std::string tenet_text = tenet_->getText();
  const std::string_view name = trim1(name_text);
  const std::string_view tenet = trim1(tenet_text);
  // Without a hero the click ends silently, before any notice or request.
  if (!host().core().getHero()) return;
  // The name is judged first, so one click raises at most one notice.
  if (!usable(*name_, name, "请输入公会名称", "公会名称包含非法字符，请修改后重试！")) return;
  if (!usable(*tenet_, tenet, "请输入公会宗旨", "公会宗旨包含非法字符，请修改后重试！")) return;
  send(kClanModule, "getClanID");
}

void CreateClan::OnCreateClanCancel() {
  wnd_->SetVisible(false);
}

// ---- helpers --------------------------------------------------------------------------------------

bool CreateClan::usable(host::IEdit& edit, std::string_view text, std::string_view empty,
                        std::string_view refused) {
  if (text.empty()) {
    core::notice_box(host(), empty);
    // The trimmed text is empty but the box may still hold blanks; this removes them. A text the
    // filter refuses stays in place for editing.
    edit.setText("");
    return false;
  }
  if (!host().g_pGlobal().GetKeywordFilter().IsLegalString(text)) {
    core::notice_box(host(), refused);
    return false;
  }
  return true;
}

void CreateClan::clear_inputs() {
  name_->setText("");
  tenet_->setText("");
}

}  // namespace fl::clan
