#include "core/message_ask_box.h"

#include "fl/host/host.h"

namespace fl::core {

namespace {
std::string flag_text(const Value& flag) {
  return flag.is_nil() ? std::string() : to_text(flag);
}
}  // namespace

void MsgAskBox::load() {
  rt_.set_global_function("MsgAskBox.ShowAskBox", [this](Args a) {
    const std::string* msg = a[0].if_text();
    ShowAskBox(msg ? std::string_view(*msg) : std::string_view(), a[1], a[2], a[3]);
    return Value();
  });
}

host::IWindow& MsgAskBox::box_window() {
  host::IHost& host = rt_.host();
  if (!box_) {
    box_ = host.core().createWindow(kLayout, kWndID);
    if (!box_) throw ScriptError("MsgAskBox: window 792 could not be built from " + std::string(kLayout));
  }
  // The window is kept once built; a layout that lacks a control fails each question until fixed.
  if (!wired_) {
    Controls c = controls(*box_);
    c.button1->SetClickEventHandler2(Function([this, b = c.button1](Args) {
      on_answer(b, 1);
      return Value();
    }));
    c.button2->SetClickEventHandler2(Function([this, b = c.button2](Args) {
      on_answer(b, 2);
      return Value();
    }));
    host.XWinUtil().AlignWindow(&host.WndSystem().GetGameDesktop(), box_, host::enXUAlign_X_CENTER,
                                host::enXUAlign_Y_CENTER, 0, 0);
    wired_ = true;
  }
  return *box_;
}

MsgAskBox::Controls MsgAskBox::controls(host::IWindow& box) {
  auto need = [](auto* control, std::string_view name) {
    if (!control) throw ScriptError("MsgAskBox: window 792 has no control " + std::string(name));
    return control;
  };
  return Controls{need(box.GetButton(kButton1), kButton1), need(box.GetButton(kButton2), kButton2),
                  need(box.GetCheckBox(kTick), kTick), need(box.GetHtml(kQuestion), kQuestion)};
}

void MsgAskBox::ShowAskBox(std::string_view msg, const Value& flag, const Value& callback,
                           const Value& use_data) {
  if (msg.empty()) return;
  const std::string msg_flag = flag_text(flag);

  if (!msg_flag.empty()) {
    auto remembered = NoNeedShow_.find(msg_flag);
    if (remembered != NoNeedShow_.end()) {
      // The remembered callback answers with the remembered button and this call's user data.
      const AskBoxData answer = remembered->second;
      if (!answer.callback.is_nil()) rt_.call_function(answer.callback, {answer.nIndex, use_data});
      return;
    }
  }

  host::IWindow& box = box_window();
  Controls c = controls(box);
  // A new question replaces the current one; the replaced question is never answered.
  current_[kWndID] = AskBoxData{kWndID, &box, std::string(msg), callback, use_data, msg_flag, 0};

  c.button1->SetTag1(kWndID);
  c.button2->SetTag1(kWndID);
  c.tick->SetState(false);
  c.question->Clear();
  c.question->ParseContext(msg);
  box.SetVisible(true);
}

void MsgAskBox::on_answer(host::IButton* button, int index) {
  auto it = current_.find(button->GetTag1());
  if (it == current_.end()) return;  // answered already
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
  if (!question.callback.is_nil()) rt_.call_function(question.callback, {index, question.useData});
  // Hidden again after the callback, so a question asked from inside it does not stay on screen.
  question.boxWnd->SetVisible(false);
}

int MsgAskBox::remembered_answer(std::string_view flag) const {
  auto it = NoNeedShow_.find(std::string(flag));
  return it == NoNeedShow_.end() ? 0 : it->second.nIndex;
}

}  // namespace fl::core
