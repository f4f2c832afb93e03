#include "base/message_ask_box.h"

#include "fl/host/host.h"

namespace fl::base {

namespace {
// The key a flag is remembered under: a number and a text of the same digits are two flags, and
// nothing (or an empty text) names no flag at all.
std::string flag_key(const Value& flag) {
  if (flag.is_nil()) return {};
  if (const std::string* text = flag.if_text()) return text->empty() ? std::string() : "text:" + *text;
  return (flag.is_number() ? std::string("number") : std::string(flag.kind_name())) + ":" + to_text(flag);
}
}  // namespace

void MsgAskBox::load() {
  global("MsgAskBox.ShowAskBox", [this](const Args& a) {
    const std::string* msg = a[0].if_text();
    ShowAskBox(msg ? std::string_view(*msg) : std::string_view(), a[1], a[2], a[3]);
  });
}

host::IWindow& MsgAskBox::box_window() {
  host::IHost& host = this->host();
  // Built at the first question, and built again when the host destroyed it: the new window has
  // none of the old one's bindings, so it is wired afresh.
  if (!box_) {
    host::IWindow* box = rt().create_window(kLayout, kWndID);
    if (!box) throw ScriptError("MsgAskBox: window 792 could not be built from " + std::string(kLayout));
    box_ = hold(*box);
    wired_ = false;
  }
  // The window is kept once built; a layout that lacks a control fails each question until fixed.
  if (!wired_) {
    Controls c = controls(*box_);
    on_click(c.button1, [this, b = c.button1](const Event&) { on_answer(*b, 1); });
    on_click(c.button2, [this, b = c.button2](const Event&) { on_answer(*b, 2); });
    host.XWinUtil().AlignWindow(&host.WndSystem().GetGameDesktop(), box_.get(), host::enXUAlign_X_CENTER,
                                host::enXUAlign_Y_CENTER, 0, 0);
    wired_ = true;
  }
  return *box_;
}

MsgAskBox::Controls MsgAskBox::controls(host::IWindow& box) {
  auto need = [this](auto* control, std::string_view name) {
    if (!control) throw ScriptError("MsgAskBox: window 792 has no control " + std::string(name));
    return hold(*control);
  };  // the ask box names itself in the fault: its callers are other features
  return Controls{need(box.GetButton(kButton1), kButton1), need(box.GetButton(kButton2), kButton2),
                  need(box.GetCheckBox(kTick), kTick), need(box.GetHtml(kQuestion), kQuestion)};
}

void MsgAskBox::ShowAskBox(std::string_view msg, const Value& flag, const Value& callback,
                           const Value& use_data) {
  if (msg.empty()) return;
  const std::string msg_flag = flag_key(flag);

  if (!msg_flag.empty()) {
    auto remembered = NoNeedShow_.find(msg_flag);
    if (remembered != NoNeedShow_.end()) {
      // The remembered callback answers with the remembered button and this call's user data.
      const AskBoxData answer = remembered->second;
      if (!answer.callback.is_nil()) rt().call_function(answer.callback, {answer.nIndex, use_data});
      return;
    }
  }

  host::IWindow& box = box_window();
  Controls c = controls(box);
  // A new question replaces the current one; the replaced question is never answered.
  current_[kWndID] = AskBoxData{kWndID, box_, std::string(msg), callback, use_data, msg_flag, 0};

  c.button1->SetTag1(kWndID);
  c.button2->SetTag1(kWndID);
  c.tick->SetState(false);
  c.question->Clear();
  c.question->ParseContext(msg);
  box.SetVisible(true);
}

void MsgAskBox::on_answer(host::IButton& button, int index) {
  auto it = current_.find(button.GetTag1());
  if (it == current_.end()) {
    // No question is open (the box was shown again by hand after its answer): its buttons have
    // nothing to answer, so the box goes away rather than stay on screen with dead buttons.
    if (box_) box_->SetVisible(false);  // the button that called is in it, so it stands
    return;
  }
  // The question is taken out before its callback runs: the callback may ask the next one.
  const AskBoxData question = std::move(it->second);
  current_.erase(it);

  host::ICheckBox* tick = question.boxWnd->GetCheckBox(kTick);
  if (tick && tick->GetState() && !question.msgFlag.empty()) {
    AskBoxData remembered = question;
    remembered.nIndex = index;
    NoNeedShow_[question.msgFlag] = std::move(remembered);
  }

  question.boxWnd->SetVisible(false);
  if (!question.callback.is_nil()) rt().call_function(question.callback, {index, question.useData});
  // Hidden again after the callback, so a question asked from inside it does not stay on screen.
  question.boxWnd->SetVisible(false);
}

int MsgAskBox::remembered_answer(const Value& flag) const {
  const std::string key = flag_key(flag);
  if (key.empty()) return 0;
  auto it = NoNeedShow_.find(key);
  return it == NoNeedShow_.end() ? 0 : it->second.nIndex;
}

}  // namespace fl::base
