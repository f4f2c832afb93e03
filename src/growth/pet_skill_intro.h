// The module `Data/Scp/logic/window/pet_skill_intro`: the pet skill-book intro window 1092, two
// pages of pet skill books, each book one line with its name and description from the host's goods
// configuration, and the button "去蟠桃园" to the shop main window, whose first tab is the peach
// garden where such books are won. The host shows the window; the module fills the list at load
// and at each click of a page button, never at a show, so a shown window keeps the page last
// chosen. It has no message module and keeps nothing beyond its window and controls.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/module.h"
#include "fl/host/host.h"
#include "fl/value.h"

namespace fl::growth {

/// The pet skill-book intro window.
class PetSkillIntro : public core::Module {
 public:
  static constexpr host::WindowId kWnd = 1092;
  static constexpr std::string_view kLayout = "Data/Scp/Windows/Windows_PetMain.scp";
  /// The shop main window, which opens on the peach garden.
  static constexpr host::WindowId kShopMainWnd = 1032;

  /// The books of a page (`pet_skill_goods_cfg`), in display order; none for a page other than 0
  /// or 1.
  static std::span<const host::GoodsId> page_books(std::int64_t page) noexcept;

  using Module::Module;
  /// Builds the window, binds its buttons, fills the list with page 0 and publishes
  /// `pet_skill_intro_refresh`.
  void load() override;

  /// Fills the list with a page's books; a page other than 0 or 1 leaves it as it was.
  void refresh(std::int64_t page);

 private:
  void on_page_button(std::int64_t tag);
  void no_page(std::string_view page) const;

  core::Ref<host::IWindow> wnd_;
  core::Ref<host::IFlipPage> flip_;  // "切换页"
  core::Ref<host::IHtml> desc_;      // "技能描述", on the panel "技能书描述页"
  std::string markup_;               // the list's markup, reused at each fill
};

}  // namespace fl::growth
