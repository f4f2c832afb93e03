// The module `Data/Scp/logic/frame`: publishes the dispatcher, the handler registration,
// `api_call_function` and the listener lists by name, and handles the message module "CommonMsg".
#pragma once

#include "core/module.h"

namespace fl::core {

class Frame : public Module {
 public:
  using Module::Module;
  void load() override;

  static const Route<Frame> kRoutes[];

 private:
  void on_open_wnd(const Msg& msg);
};

}  // namespace fl::core
