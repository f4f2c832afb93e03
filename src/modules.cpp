// The module table: every module path of the layer, in the order the entry module loads them. This
// is the one file that knows every feature; the kit declares the table and includes none of them.
// A row without a loader is a module that is not built; loading it loads nothing.
#include "activity/activity_act_wnd.h"
#include "activity/activity_boss_wnd.h"
#include "activity/activity_box_cfg.h"
#include "activity/activity_box_wnd.h"
#include "activity/activity_client.h"
#include "activity/activity_config.h"
#include "activity/activity_config_api.h"
#include "activity/activity_copy_wnd.h"
#include "activity/activity_drop_box.h"
#include "activity/activity_guide_wnd.h"
#include "activity/activity_main_wnd.h"
#include "activity/activity_richang_wnd.h"
#include "activity/chumo_wnd.h"
#include "activity/drop_cfg.h"
#include "activity/festival_boss.h"
#include "activity/festival_shop.h"
#include "activity/pdream_cfg.h"
#include "activity/reward_drop_box.h"
#include "activity/snow_man.h"
#include "activity/warrior_trial.h"
#include "base/common_function.h"
#include "base/frame.h"
#include "base/main_module.h"
#include "base/message_ask_box.h"
#include "base/window_function.h"
#include "clan/clan_client.h"
#include "clan/clan_list.h"
#include "clan/clan_member.h"
#include "clan/create_clan.h"
#include "clan/marry_client.h"
#include "config/death_prompts.h"
#include "config/goods_ani_cfg.h"
#include "config/legend_weapen.h"
#include "config/misc_cfg.h"
#include "core/runtime.h"
#include "growth/colorful_gem_make.h"
#include "growth/equip_decompose.h"
#include "growth/peach_pet.h"
#include "growth/peach_wnd.h"
#include "growth/pet_pill_wash.h"
#include "growth/pet_skill_intro.h"
#include "growth/suit_upgrade.h"
#include "growth/workskill_sys.h"
#include "guide/fresh_help.h"
#include "guide/fresh_help_wnd.h"
#include "guide/leveluptip.h"
#include "guide/openfunction.h"
#include "guide/sign_wnd.h"
#include "guide/tip_wnds.h"
#include "pvp/city_defender.h"
#include "pvp/laddersmatch_client.h"
#include "pvp/pvp_act_client.h"
#include "pvp/pvp_act_landwar.h"
#include "pvp/pvp_act_landwar_rank.h"
#include "pvp/pvp_act_landwar_tip.h"
#include "pvp/pvp_act_main_wnd.h"
#include "pvp/pvp_act_zhengba.h"
#include "pvp/pvp_act_zhengba_target.h"
#include "trade/achievement.h"
#include "trade/achievement_cfg.h"
#include "trade/auction_add_sell_thing_wnd.h"
#include "trade/auction_cfg.h"
#include "trade/auction_client.h"
#include "trade/auction_main_wnd.h"
#include "trade/auction_mysell_page.h"
#include "trade/gift_extend.h"
#include "trade/honor_shop_client.h"
#include "trade/ibshop.h"
#include "trade/money_manage.h"
#include "trade/petparadise_shop.h"
#include "trade/sky_shop.h"
#include "trade/shop_special.h"
#include "trade/vip_all_desc_wnd.h"
#include "trade/vip_client.h"
#include "trade/vip_main_wnd.h"

namespace fl {

namespace {

// These two rows stand apart from kLoadOrder, so they have no place in its order and are not
// counted by the assertion below it. A row pairs a module path with the address of a loader;
// naming the loader here does not call it, so defining the table builds no module. The path and
// the class are matched only by standing in the same row: the compiler accepts a path beside the
// wrong class, so check both when a row is added or copied.
constexpr core::ModuleRow kHostLoaded[] = {
    {"Data/Scp/logic/Main", &core::load_module_class<base::MainModule>},
    {"Data/Scp/logic/misc_cfg", &core::load_module_class<config::MiscCfg>},
};

// The order of rows matters, so a new row belongs after the modules it looks up while loading. For
// example, CityDefender::load() asks the runtime for PvpActMainWnd, a sub-module of the PvP hub;
// if CityDefender stood before PvpActClient, that lookup would find no window, an error would be
// traced and its page 1079 would not be built. Similar paths are different modules:
// "logic/ActivityBox" loads ActivityBox, while "logic/window/activityBox" loads ActivityBoxWnd.
// The gift and ladder-match rows name a loader function of their own where the others use
// load_module_class, and both kinds fit the same field.
constexpr core::ModuleRow kLoadOrder[] = {
    {"Data/Scp/logic/common_function", &core::load_module_class<base::CommonFunction>},
    {"Data/Scp/logic/frame", &core::load_module_class<base::Frame>},
    {"Data/Scp/logic/window_function", &core::load_module_class<base::WindowFunction>},
    {"Data/Scp/logic/FreshHelp", &core::load_module_class<guide::FreshHelp>},
    {"Data/Scp/logic/DeathPrompts", &core::load_module_class<config::DeathPrompts>},
    {"Data/Scp/logic/PDreamCfg", &core::load_module_class<activity::PDreamCfg>},
    {"Data/Scp/logic/ActivityBox", &core::load_module_class<activity::ActivityBox>},
    {"Data/Scp/logic/Peach_Pet", &core::load_module_class<growth::PeachPet>},
    {"Data/Scp/logic/LegendWeapen", &core::load_module_class<config::LegendWeapen>},
    {"Data/Scp/logic/GoodsAniCfg", &core::load_module_class<config::GoodsAniCfg>},
    {"Data/Scp/logic/suit_upgrade", &core::load_module_class<growth::SuitUpgrade>},
    {"Data/Scp/logic/ActivityConfigAPI", &core::load_module_class<activity::ActivityConfigAPI>},
    {"Data/Scp/logic/window/ibshop", &core::load_module_class<trade::IbShop>},
    {growth::PetPillWash::kPath, &core::load_module_class<growth::PetPillWash>},
    {"Data/Scp/logic/window/chumo", &core::load_module_class<activity::ChumoWnd>},
    {"Data/Scp/logic/window/clan/clanClient", &core::load_module_class<clan::ClanClient>},
    {"Data/Scp/logic/window/auction/auction_client", &core::load_module_class<trade::AuctionClient>},
    {trade::kGiftExtendPath, &trade::load_gift_extend},
    {"Data/Scp/logic/window/FreshHelpWnd", &core::load_module_class<guide::FreshHelpWnd>},
    {"Data/Scp/logic/window/reward_drop_box", &core::load_module_class<activity::RewardAndDropBox>},
    {"Data/Scp/logic/window/peach", &core::load_module_class<growth::PeachWnd>},
    {"Data/Scp/logic/window/activityBox", &core::load_module_class<activity::ActivityBoxWnd>},
    {"Data/Scp/logic/window/sign_wnd", &core::load_module_class<guide::SignWnd>},
    {pvp::kLaddersMatchPath, &pvp::load_laddersmatch_client},
    {pvp::PvpActClient::kPath, &core::load_module_class<pvp::PvpActClient>},
    {"Data/Scp/logic/window/specialShop", &core::load_module_class<trade::SpecialShop>},
    {"Data/Scp/logic/window/tip_wnds", &core::load_module_class<guide::TipWnds>},
    {"Data/Scp/logic/window/activity/activity_client", &core::load_module_class<activity::ActivityClient>},
    {"Data/Scp/logic/window/leveluptip", &core::load_module_class<guide::LevelUpTip>},
    {"Data/Scp/logic/window/openfunction", &core::load_module_class<guide::OpenFunction>},
    {"Data/Scp/logic/window/activity_drop_box", &core::load_module_class<activity::ActivityDorpBox>},
    {"Data/Scp/logic/window/pet_skill_intro", &core::load_module_class<growth::PetSkillIntro>},
    {trade::HonorShopClient::kPath, &core::load_module_class<trade::HonorShopClient>},
    {trade::AchievementCfg::kPath, &core::load_module_class<trade::AchievementCfg>},
    {trade::Achievement::kPath, &core::load_module_class<trade::Achievement>},
    {"Data/Scp/logic/window/SnowMan", &core::load_module_class<activity::SnowManAct>},
    {pvp::CityDefender::kPath, &core::load_module_class<pvp::CityDefender>},
    {growth::WorkskillSys::kPath, &core::load_module_class<growth::WorkskillSys>},
    {clan::marry::MarryClient::kPath, &core::load_module_class<clan::marry::MarryClient>},
    {"Data/Scp/logic/window/SkyShop", &core::load_module_class<trade::SkyShop>},
    {trade::MoneyManage::kPath, &core::load_module_class<trade::MoneyManage>},
    {"Data/Scp/logic/window/MainUI/MessageAskBox", &core::load_module_class<base::MsgAskBox>},
    {trade::VipClient::kPath, &core::load_module_class<trade::VipClient>},
    {"Data/Scp/logic/window/Festival/FestivalBoss", &core::load_module_class<activity::FestivalBoss>},
    {"Data/Scp/logic/window/Festival/FestivalShop", &core::load_module_class<activity::FestivalShop>},
    {"Data/Scp/logic/window/warrior_trial", &core::load_module_class<activity::WarriorTrial>},
    {"Data/Scp/logic/window/petparadiseShop", &core::load_module_class<trade::PetParadiseShop>},
};
// Pins the number of rows, so one lost or added by accident stops the build: a 48th row fails here
// until the number is raised with it. It checks the count alone. Two rows that changed places, or
// one path replaced by a second copy of another, still give 47 and pass, so the order has to be
// checked by eye. The host-loaded rows above and the sub-module rows below are outside this count
// and can change without touching it.
static_assert(std::size(kLoadOrder) == 47);

// Sub-modules that hubs load at their place in the order; each hub's rows land with the hub.
constexpr core::ModuleRow kSubModuleRows[] = {
    // The clan client's modules, which it loads before anything else of it.
    {"Data/Scp/logic/window/clan/clanMember", &core::load_module_class<clan::ClanMember>},
    {"Data/Scp/logic/window/clan/clanList", &core::load_module_class<clan::ClanList>},
    {"Data/Scp/logic/window/clan/createClan", &core::load_module_class<clan::CreateClan>},
    // The trading house's windows and configuration, which its client loads first.
    {trade::AuctionClient::kMainWndPath, &core::load_module_class<trade::AuctionMainWnd>},
    {trade::AuctionClient::kSellWndPath, &core::load_module_class<trade::AuctionAddSellThingWnd>},
    {trade::AuctionClient::kMySellPath, &core::load_module_class<trade::AuctionMySellWnd>},
    {trade::AuctionClient::kCfgPath, &core::load_module_class<trade::AuctionCfg>},
    // The activity hub (activity_client): the walk-target table, then the centre's window modules.
    {"Data/Scp/ActivityConfig", &core::load_module_class<activity::ActivityConfig>},
    {"Data/Scp/logic/window/activity/activity_main_wnd", &core::load_module_class<activity::ActivityMainWnd>},
    {"Data/Scp/logic/window/activity/activity_richang_wnd",
     &core::load_module_class<activity::ActivityRiChangWnd>},
    {"Data/Scp/logic/window/activity/activity_copy_wnd", &core::load_module_class<activity::ActivityCopyWnd>},
    {"Data/Scp/logic/window/activity/activity_act_wnd", &core::load_module_class<activity::ActivityActWnd>},
    {"Data/Scp/logic/window/activity/activity_boss_wnd", &core::load_module_class<activity::ActivityBossWnd>},
    {"Data/Scp/logic/window/activity/activity_guide_wnd",
     &core::load_module_class<activity::ActivityGuideWnd>},
    // The PvP hub (pvp_act_client): the activity window, then the land war and hegemony modules.
    {pvp::PvpActClient::kMainWndModule, &core::load_module_class<pvp::PvpActMainWnd>},
    {pvp::PvpActClient::kLandwarModule, &core::load_module_class<pvp::PvpActLandwar>},
    {pvp::PvpActClient::kLandwarTipModule, &core::load_module_class<pvp::PvpActLandwarTip>},
    {pvp::PvpActClient::kLandwarRankModule, &core::load_module_class<pvp::PvpActLandwarRank>},
    {pvp::PvpActClient::kZhengbaModule, &core::load_module_class<pvp::ZBClient>},
    {pvp::PvpActClient::kZhengbaTargetModule, &core::load_module_class<pvp::ZBTargetClient>},
    // The crafting hub (WorkskillSys): gem making, then decomposition, after its own load.
    {growth::WorkskillSys::kColorfulGemMakePath, &core::load_module_class<growth::ColorfulGemMake>},
    {growth::WorkskillSys::kEquipDecomposePath, &core::load_module_class<growth::EquipDecompose>},
    // The drop-preview box (activity_drop_box): the dungeon drop table, loaded after its box.
    {activity::DropCfg::kPath, &core::load_module_class<activity::DropCfg>},
    // The VIP client (VipClient): the main window, then the all-privileges window, after its own load.
    {trade::VipClient::kMainWndPath, &core::load_module_class<trade::VipMainWnd>},
    {trade::VipClient::kAllDescWndPath, &core::load_module_class<trade::VipAllDescWnd>},
};
// A view of the array, not a copy: it holds a pointer and a length taken from the array, so a row
// added above is included without a number to update. The array lives at namespace scope and lasts
// as long as the program, which keeps the view valid and lets it be a constant; a local array with
// automatic storage could not serve here. Many of these rows take their path from a constant of
// the hub, such as PvpActClient::kLandwarModule, so the spelling is written once.
constexpr std::span<const core::ModuleRow> kSubModules{kSubModuleRows};

// Joins the three groups into the one object handed out below. They are told apart by position
// alone: host-loaded rows first, then the ordered list, then the sub-modules. All three are made
// of ModuleRow, so the row type gives no warning if two are exchanged. Being constexpr, the table
// is complete before any code runs, so it can be read even while other static objects are still
// being initialised.
constexpr core::ModuleTable kTable{kHostLoaded, kLoadOrder, kSubModules};

}  // namespace

// Defined outside the unnamed namespace because it is the way in from other source files: the
// arrays and kTable above have internal linkage and cannot be named elsewhere. The qualified name
// defines the function already declared in fl::core, so a signature that differs from that
// declaration would not compile. Calling it loads nothing; it only gives access to the rows.
const core::ModuleTable& core::default_module_table() {
  // Gives the same constant object on every call, so a caller may keep the reference for the life
  // of the program and read it without a lock. A table made inside the function and returned this
  // way would be gone once the call ended.
  return kTable;
}

}  // namespace fl
