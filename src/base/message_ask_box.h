// The module `Data/Scp/logic/window/MainUI/MessageAskBox`: the two-button question window with a
// do-not-ask-again tick. A question ticked before it was answered is answered at once, without the
// window, every later time it is asked under the same flag, until the process ends.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/module.h"
#include "fl/host/window.h"
#include "fl/value.h"

namespace fl::base {

class MsgAskBox : public core::Module {
 public:
  /// The ask box window and its layout.
  static constexpr host::WindowId kWndID = 792;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_Main.scp";
  /// Control names of the layout.
  static constexpr std::string_view kButton1 = "按钮1";
  static constexpr std::string_view kButton2 = "按钮2";
  static constexpr std::string_view kTick = "询问勾";
  static constexpr std::string_view kQuestion = "Html控件";

  /// One question: what was asked, whom to answer and what to pass back.
  struct AskBoxData {
    host::WindowId wndID = kWndID;
    core::Ref<host::IWindow> boxWnd;
    std::string msg;      ///< the question markup
    Value callback;       ///< a function value or a global function's name; may be nothing
    Value useData;        ///< passed back to the callback as given
    std::string msgFlag;  ///< names the question (with its kind: a number and a text are two flags)
    int nIndex = 0;       ///< the button pressed (1 or 2), for remembered answers
  };

  using core::Module::Module;
  void load() override;

  /// Asks a question, or answers it at once when an answer is remembered for its flag.
  /// `flag` is a text or a number naming the question (nothing: a question never remembered).
  void ShowAskBox(std::string_view msg, const Value& flag, const Value& callback, const Value& use_data);

  /// The remembered answer for a flag (its button), or 0.
  int remembered_answer(const Value& flag) const;

 private:
  struct Controls {
    core::Ref<host::IButton> button1;
    core::Ref<host::IButton> button2;
    core::Ref<host::ICheckBox> tick;
    core::Ref<host::IHtml> question;
  };

  host::IWindow& box_window();
  Controls controls(host::IWindow& box);
  void on_answer(host::IButton& button, int index);

  core::Ref<host::IWindow> box_;                            // built at the first question, again when gone
  bool wired_ = false;                                      // its buttons are bound and it is centred
  std::map<std::int64_t, AskBoxData> current_;              // the current question, by window id
  std::unordered_map<std::string, AskBoxData> NoNeedShow_;  // answers ticked "do not ask again"
};

}  // namespace fl::base
