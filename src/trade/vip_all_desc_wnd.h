// The module `Data/Scp/logic/window/vip/VipAllDescWnd`: the all-privileges window 873, which the
// VIP main window's "全部特权" button shows. Each show writes the privileges of every VIP level from
// the VIP client's gift list (vip_client.h), in list order, each under the icon of its position.
#pragma once

#include <string>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::trade {

class VipClient;

/// The all-privileges window (`VipAllDescWnd`).
class VipAllDescWnd : public core::Module {
 public:
  static constexpr host::WindowId kWndID = 873;

  using Module::Module;
  /// `init`: builds window 873 and binds its close button and its show.
  void load() override;

 private:
  void rebuild();

  VipClient* client_ = nullptr;
  core::Ref<host::IWindow> wnd_;
  core::Ref<host::IHtml> privileges_;
  std::string text_;  // the markup being written, its storage kept between shows
};

}  // namespace fl::trade
