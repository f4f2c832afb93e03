// The module `Data/Scp/logic/frame`: publishes the dispatcher, the handler registration,
// `api_call_function` and the listener lists by name, and handles the message module "CommonMsg".
#pragma once

#include "core/module.h"

namespace fl::base {

class Frame : public core::Module {
 public:
  using core::Module::Module;
  void load() override;

  static const core::Route<Frame> kRoutes[];

 private:
  void on_open_wnd(const core::Msg& msg);
};

}  // namespace fl::base
