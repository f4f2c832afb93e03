// The module `Data/Scp/logic/frame`: publishes the dispatcher, the handler registration,
// `api_call_function` and the listener lists by name, and handles the message module "CommonMsg".
#pragma once

#include "core/msg.h"
#include "core/runtime.h"

namespace fl::core {

class Frame : public Module {
 public:
  explicit Frame(Runtime& rt) : rt_(rt) {}
  void load() override;

 private:
  void on_common_msg(const Msg& msg);

  Runtime& rt_;
};

}  // namespace fl::core
