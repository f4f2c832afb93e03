// The module `Data/Scp/logic/window/activity/activity_richang_wnd`: the daily activities tab of the
// activity centre (window 876, tab 2). One row per daily activity with its name, recommended level,
// experience and goods stars, today's count against the daily cap, its reward text and a join
// button; the demon-slayer row also offers the demon-slayer token in the bag while the hero has no
// demon-slayer task.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::activity {

class ActivityClient;
struct ActivityInfo;

/// The daily activities tab: its rows, joining by teleport and the demon-slayer token.
class ActivityRiChangWnd : public core::Module {
 public:
  /// The activity type of daily activities.
  static constexpr std::int64_t kDailyType = 2;
  /// The demon-slayer task's activity (`chumoActivityID`); its task is the hub's `chumo_taskID`.
  static constexpr std::int64_t chumoActivityID = 16;
  /// The demon-slayer tokens (`chumoling_goodsid`), in the order they are looked at.
  static constexpr std::array<host::GoodsId, 5> chumoling_goodsid = {21005, 21004, 21003, 21002, 21001};
  /// The bag window (`wndid_packet`).
  static constexpr host::WindowId wndid_packet = 81;
  /// The notice when the bag holds no demon-slayer token.
  static constexpr std::string_view kNoToken = "您当前没有除魔令，可通过参加副本获得！";

  using Module::Module;
  /// Publishes the handlers and gives the hub the tab's init.
  void load() override;

  /// The tab's init: binds the show handler and every row's join and use buttons.
  void activityRiChangWndInit(host::IWindow& wnd);
  /// The tab's show handler: draws every row from the daily records and the hero's counts.
  void OnActivityRiChangShow();
  /// A use button's click: opens the bag on the demon-slayer token of the row, if the bag has one.
  void OnActivityUse(const host::IWindow& button);

  /// The sorted daily records, or null before the first show.
  const std::vector<const ActivityInfo*>* activityList() const noexcept {
    return activityList_ ? &*activityList_ : nullptr;
  }
  /// The token the use button selects: of those the bag holds, the last in the order above.
  std::optional<host::GoodsId> chosen_token() const;

 private:
  struct Row {
    core::Ref<host::IWindow> panel;
    core::Ref<host::ILabel> head_title;
    core::Ref<host::IHtml> recommend_level;
    std::vector<core::Ref<host::IWindow>> exp_stars;  // each panel's "star" of "exp_star_panelmgr"
    std::vector<core::Ref<host::IWindow>> goods_stars;
    core::Ref<host::ILabel> join_count;
    core::Ref<host::IHtml> reward_des;
    core::Ref<host::IButton> join;
    core::Ref<host::IButton> btn_use;
    std::int64_t activity_id = 0;
  };

  std::vector<core::Ref<host::IWindow>> stars_of(host::IWindow& panel, std::string_view manager) const;
  static void show_stars(const std::vector<core::Ref<host::IWindow>>& stars, std::int64_t n);
  void draw_row(Row& row, const ActivityInfo& record, const host::IHero& hero, std::int64_t hero_level);

  ActivityClient* hub_ = nullptr;
  std::vector<Row> richangPanelList_;
  std::optional<std::vector<const ActivityInfo*>> activityList_;  // built at the first show
};

}  // namespace fl::activity
