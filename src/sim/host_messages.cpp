// What the layer tells the simulated host and the player: traces, notices, message boxes, the
// script messages it sends, the event server's listeners, and the requests the host only notes.
#include "sim/sim_host.h"

#include <algorithm>

#include <boost/json.hpp>

#include "sim/host_call.h"
#include "sim/json_read.h"

namespace fl::sim {

namespace json = boost::json;

// ---- logging, notices, boxes --------------------------------------------------------------------

void SimHost::API_Trace(std::string_view text) {
  FL_HOST_CALL("global", text);
  if (transcript_.recording()) transcript_.add("trace", std::string(text));
}

void SimHost::API_TraceError(std::string_view text) {
  FL_HOST_CALL("global", text);
  if (transcript_.recording()) transcript_.add("error", std::string(text));
}

// Unlike the API calls around it, this makes no host-call record; it only writes a transcript line
// of the form "entry: error", under the kind "failure" where API_TraceError uses "error".
void SimHost::ReportScriptFailure(std::string_view entry, std::string_view error) {
  if (transcript_.recording()) transcript_.add("failure", std::string(entry) + ": " + std::string(error));
}

void SimHost::API_ShowSystemMessage(host::enSysMsgDisplayType type, std::string_view text) {
  FL_HOST_CALL("global", type, text);
  // Only the transcript line depends on recording; the host call above has gone through either
  // way.
  if (!transcript_.recording()) return;
  // A display type the host does not know is printed by its number, as the layer passed it.
  const std::string how = type == host::enSysMsgDisplayType_Float    ? "float"
                          : type == host::enSysMsgDisplayType_Pop    ? "pop"
                          : type == host::enSysMsgDisplayType_MsgBox ? "box"
                                                                     : "type " + std::to_string(type);
  transcript_.add("notice", how + " " + std::string(text));
}

// Both message box calls end here. The box is kept in boxes_ whether or not recording is on,
// because it holds the callback and its two parameters; only the transcript line below is skipped
// when recording is off.
void SimHost::open_box(std::string_view text, std::string_view callback, std::int64_t wparam,
                       std::int64_t lparam, std::string_view button1, std::string_view button2,
                       std::string_view title, int style) {
  SimBox& box = boxes_.emplace_back();
  // The size is read after the new box is added, so numbers start at 1 and box 3 stands at index
  // 2.
  box.number = static_cast<int>(boxes_.size());
  box.text = std::string(text);
  box.callback = std::string(callback);
  box.wparam = wparam;
  box.lparam = lparam;
  box.button1 = std::string(button1);
  box.button2 = std::string(button2);
  box.title = std::string(title);
  box.style = style;
  if (!transcript_.recording()) return;
  std::string line = "box " + std::to_string(box.number);
  // Title and style are printed together as soon as either is set. A box from ShowMessageBox has
  // neither, so its line goes straight from the number to the text.
  if (!box.title.empty() || style != 0) line += " \"" + box.title + "\" style " + std::to_string(style);
  line += " " + box.text;
  // "Yes" and "No" give " [Yes|No]" and "Yes" alone gives " [Yes]". With both empty, as from
  // API_ShowMessageBox, the brackets are left out.
  std::string buttons = box.button1;
  if (!box.button2.empty()) buttons += "|" + box.button2;
  if (!buttons.empty()) line += " [" + buttons + "]";
  // The word "answer" is literal, since no button has been picked yet. With callback OnBuy, wparam
  // 3 and lparam 0 the line ends in " -> OnBuy(answer, 3, 0)".
  line += box.callback.empty() ? " no callback"
                               : " -> " + box.callback + "(answer, " + std::to_string(wparam) + ", " +
                                     std::to_string(lparam) + ")";
  transcript_.add("msgbox", std::move(line));
}

void SimHost::API_ShowMessageBox(std::string_view text, std::string_view title, int style,
                                 std::string_view callback, std::int64_t wparam, std::int64_t lparam) {
  FL_HOST_CALL("global", text, title, style, callback, wparam, lparam);
  // A one-button box of style 0x0001 has no callback.
  open_box(text, style == host::MB_STYLE_ONE_BUTTON ? std::string_view() : callback, wparam, lparam, "", "",
           title, style);
}

void SimHost::ShowMessageBox(std::string_view markup, std::string_view callback, std::int64_t wparam,
                             std::int64_t lparam, std::string_view button1, std::string_view button2) {
  FL_HOST_CALL("mainUI", markup, callback, wparam, lparam, button1, button2);
  // This form has no title or style of its own; the empty title and 0 also keep the transcript
  // line short.
  open_box(markup, callback, wparam, lparam, button1, button2, "", 0);
}

void SimHost::SelectPacketItem(host::GoodsId goods) {
  FL_HOST_SEEN("mainUI", goods);
}

void SimHost::ShowCreaturePopMenu(std::int64_t actor_id, host::XPoint point) {
  FL_HOST_SEEN("mainUI", actor_id, point);
}

void SimHost::ShowHelpWnd(host::WindowId help_window, std::string_view markup, std::string_view title_image) {
  FL_HOST_SEEN("mainUI", help_window, markup, title_image);
}

// ---- the global API's requests the host only notes ----------------------------------------------

std::int64_t SimHost::LaddersMatchMaxTimesPerDay() {
  FL_HOST_CALL("global");
  const json::value* a = answer("LaddersMatchMaxTimesPerDay", "*");
  // Without an answer in the host data the limit is 5 matches a day.
  return a ? jr::to_int(*a, "answers.LaddersMatchMaxTimesPerDay") : 5;
}

void SimHost::API_ViewActorInfo(std::int64_t actor_id) {
  FL_HOST_SEEN("global", actor_id);
}

void SimHost::API_ShowHelpTips(std::string_view key, std::string_view image) {
  FL_HOST_SEEN("global", key, image);
}

void SimHost::API_ShowShiLianGuDieWnd() {
  FL_HOST_SEEN("global");
}

void SimHost::API_FlyToTask(std::int64_t task) {
  FL_HOST_SEEN("global", task);
}

void SimHost::API_ExecuteTaskAutoGo(std::int64_t task) {
  FL_HOST_SEEN("global", task);
}

void SimHost::API_MoveTo(std::int64_t map_id, host::XPoint point) {
  FL_HOST_SEEN("global", map_id, point);
}

void SimHost::API_HeroStopMove() {
  FL_HOST_SEEN("global");
}

// ---- script messages and client properties ------------------------------------------------------

// With recording off (benchmarks, fuzzing) nothing is kept, so a long run does not grow.
void SimHost::SendScriptMsg(std::string_view json_text) {
  FL_HOST_CALL("g_pGlobal", json_text);
  if (!transcript_.recording()) return;
  // The text is kept exactly as sent. It is not parsed here, so malformed JSON still reaches sent_
  // and the transcript.
  sent_.emplace_back(json_text);
  transcript_.add("send", std::string(json_text));
}

void SimHost::setProperty(std::string_view name, std::int64_t value) {
  FL_HOST_SEEN("bcl", name, value);
  // A later value for the same name replaces the earlier one. This happens with recording off too,
  // as the map grows only with the number of distinct names.
  client_props_[std::string(name)] = value;
}

// ---- the event server and the other host objects' requests --------------------------------------

void SimHost::AddLaddersMatchChallengeTimes() {
  FL_HOST_SEEN("hostActivityClient");
}

void SimHost::GetDailyOLGift() {
  FL_HOST_SEEN("hostActivityClient");
}

// onAction and onEvent feed the same list, and notify does not tell them apart: a function bound
// through both for one id is called twice.
void SimHost::onAction(host::MsgId msg_id, const Function& fn) {
  FL_HOST_CALL("eventServer", msg_id, fn);
  listen(msg_id, fn);
}

void SimHost::onEvent(host::MsgId msg_id, const Function& fn) {
  FL_HOST_CALL("eventServer", msg_id, fn);
  listen(msg_id, fn);
}

void SimHost::listen(host::MsgId msg_id, const Function& fn) {
  // Listeners of a destroyed layer are dropped here, as window bindings are at the next binding.
  std::erase_if(event_listeners_, [](const auto& listener) { return listener.second.expired(); });
  // Duplicates are kept, and the order of registration is the order in which notify calls.
  event_listeners_.emplace_back(msg_id, fn);
}

void SimHost::RemoveEventListener(host::MsgId msg_id, const Function& fn) {
  FL_HOST_CALL("eventServer", msg_id, fn);
  // Both the id and the function must match, so the same function stays bound for its other ids.
  // Only the first match goes: a listener added twice needs two removals. An unknown pair changes
  // nothing.
  auto it = std::find_if(event_listeners_.begin(), event_listeners_.end(),
                         [&](const auto& l) { return l.first == msg_id && l.second == fn; });
  if (it != event_listeners_.end()) event_listeners_.erase(it);
}

void SimHost::notify(host::MsgId id) {
  // The copy also covers removal, since erasing or adding during the loop would invalidate
  // iterators into event_listeners_. A listener removed by an earlier one is therefore still
  // called in this round, and one added now waits for the next notify.
  const auto listeners = event_listeners_;  // a listener may add another
  for (const auto& [msg, fn] : listeners)
    if (msg == id) call_layer(fn, {static_cast<host::IObject*>(&hero_), id});
}

bool SimHost::HasPlatformCenter() {
  FL_HOST_CALL("QVHelper");
  const json::value* a = answer("HasPlatformCenter", "*");
  // A host with no answer set has no platform center.
  return a ? jr::to_bool(*a, "answers.HasPlatformCenter") : false;
}

void SimHost::OpenPlatformCenter() {
  FL_HOST_SEEN("QVHelper");
}

}  // namespace fl::sim
