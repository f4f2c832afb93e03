// Pet cultivation: the refining panel 1090 (card boxes by quality, selection within the drag guard,
// the estimate, the rare-pet warning, the request), the washing panel 1091 (the pet shown, the six
// aptitude rows against the last wash, wash, keep, revert, the history across pet switches and
// logins), the replies' messages and the host entries.
#include "growth/pet_pill_wash.h"

#include "base/main_module.h"
#include "guide/fresh_help_wnd.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

using growth::PetPillWash;
using growth::WashRecord;

// Card boxes are the children of this control. box(i) appends "/[i]" to the path, and the mouse
// handlers are bound on the parent, not on each box.
constexpr std::string_view kBoxes = "802/1090/滚动管理/伙伴图标管理器";
constexpr std::string_view kRefine = "802/1090/炼化按钮";
constexpr std::string_view kEstimate = "802/1090/可得内丹数";
// Wash and keep are addressed by window number while the other controls go by name. The first test
// ties the two forms together by checking that these paths lead to 洗髓按钮 and 确定按钮.
constexpr std::string_view kWash = "802/1091/1091001";
constexpr std::string_view kKeep = "802/1091/1091002";
constexpr std::string_view kRevert = "802/1091/还原按钮";

constexpr host::XColor kWhite{255, 255, 255};
// Yellow has two uses here: the corner of a card whose pet has no monster record, and the text of
// an aptitude that rose.
constexpr host::XColor kYellow{255, 255, 0};
// Red likewise marks both a grade 5 card and an aptitude that fell.
constexpr host::XColor kRed{255, 0, 0};
// The simulated host's colours of growth grades and aptitude ratios.
constexpr host::XColor kGreen{0, 255, 0};
constexpr host::XColor kBlue{0, 160, 255};
constexpr host::XColor kPurple{200, 0, 255};
constexpr host::XColor kOrange{255, 160, 0};

// Cards of the host data: goods id, monster, grade, quality.
constexpr host::GoodsId kFox = 25501;      // 九尾灵狐, quality 5, grade 5 (perfect)
// It shares quality 5 with kFox, which lets a test check the order of equal qualities and show
// that high quality alone does not make a pet rare.
constexpr host::GoodsId kFox2 = 25502;     // quality 5, a pet without a monster record
constexpr host::GoodsId kPhoenix = 25504;  // 青鸾, quality 4, grade 4 (nonsuch)
constexpr host::GoodsId kMonkey = 25601;   // 灵猴, quality 3, grade 2
constexpr host::GoodsId kCat = 25701;      // 山猫, quality 2, grade 1
constexpr host::GoodsId kKit = 25901;      // 小狸, quality 0, grade 0

// The index is the box's place on screen, which follows quality and not the order in which goods
// were put in the bag. With kMonkey and kKit in the bag, box(0) is kKit.
std::string box(std::size_t i) {
  return std::string(kBoxes) + "/[" + std::to_string(i) + "]";
}

// The end shared by every rare-pet warning. It is a std::string because the expectations join it
// to literals with +, which a string_view would not allow. With several names the word 都 goes in
// front of it.
const std::string kWarningTail = "是比较#(color,light_green)稀缺#(color,restore)的伙伴，是否继续？";

// Drives the module through the simulated host: helpers set the bag and pets, play window events
// or server replies, and read the controls back. Expectations are therefore about what the player
// sees and what is sent, and only the wash history is read from the module itself.
class PetPillWashTest : public LayerTest {
 protected:
  // The pet window must be shown before its panels are. The panels themselves stay hidden until
  // showPill or showWash, so a test can set up data before the first refresh.
  PetPillWashTest() { play(R"({"show": "802"})"); }

  // Dereferences the lookup, so it may be used only while the module is loaded. The test in which
  // the load fails asks layer().module directly and compares with null.
  PetPillWash& module() { return *layer().module<PetPillWash>(); }

  /// The bag holds exactly these (goods, count) entries.
  void bag(std::initializer_list<std::pair<host::GoodsId, std::int64_t>> entries) {
    // Clearing first makes the call replace the bag instead of adding to it. The boxes on screen
    // do not change until the panel is refreshed.
    clearBag();
    for (const auto& [goods, count] : entries)
      addBagEntry(goods, count);
  }
  void showPill() { play(R"({"show": "802/1090"})"); }
  /// A click on a card box: mouse-down and mouse-up at one point.
  void pick(std::size_t i, int x = 100, int y = 100) {
    // The mouse-down records the start point for the drag guard. With the mouse-up at the same
    // point the distance is 0, so a pick toggles the box: a second pick of the same index
    // unselects it.
    host().pointer_event(box(i), host::XWIN_EVENT_MOUSEDOWN, host::XPoint{x, y});
    host().pointer_event(box(i), host::XWIN_EVENT_MOUSEUP, host::XPoint{x, y});
  }
  // Reads the goods ids from the boxes in screen order, so one comparison checks the number of
  // boxes, their contents and their sorting.
  std::vector<host::GoodsId> boxGoods() {
    std::vector<host::GoodsId> out;
    for (std::size_t i = 0; i < control(kBoxes).element_count(); ++i)
      out.push_back(control(box(i)).props["goodsid"]);
    return out;
  }
  std::string estimate() { return control(kEstimate).text; }

  // ---- washing ----
  /// Two pets: 灵猴 (monster 13100) at index 0 and 小狸 (13400) at index 1.
  void twoPets() {
    // The first pet's aptitudes add up to 1250 + 700 + 800 + 600 + 1000 = 4350, the total on which
    // the washing tests build their differences. The uids are numbers here, while a wash reply
    // gives them as text.
    hostData(R"({"hero": {"props": {"enProp_Actor_InnerPill": 5200}, "pets": [
      {"uid": 7001, "name": "灵猴", "props": {"enProp_NPC_MonsterID": 13100, "enProp_NPC_Cur_Growth": 2,
        "enProp_Sex": 1, "enProp_NPC_Cur_RaceType": 3, "enProp_Cur_FightForceValue": 2048, "enProp_Level": 35,
        "enProp_NPC_Aptitude_Attack": 1250, "enProp_NPC_Aptitude_Defence": 700, "enProp_NPC_Aptitude_Magic": 800,
        "enProp_NPC_Aptitude_ResistMagic": 600, "enProp_NPC_Aptitude_HP": 1000}},
      {"uid": 7002, "name": "小狸", "props": {"enProp_NPC_MonsterID": 13400, "enProp_Sex": 0,
        "enProp_NPC_Cur_RaceType": 7, "enProp_Cur_FightForceValue": 305, "enProp_Level": 12,
        "enProp_NPC_Aptitude_Attack": 500, "enProp_NPC_Aptitude_Defence": 450, "enProp_NPC_Aptitude_Magic": 400,
        "enProp_NPC_Aptitude_ResistMagic": 420, "enProp_NPC_Aptitude_HP": 600}}]}})");
  }
  void showWash() { play(R"({"show": "802/1091"})"); }
  /// Sets the aptitudes of a pet (attack, defence, magic, resist, HP).
  void aptitudes(std::size_t pet, std::array<std::int64_t, 5> values) {
    // The order is the same as in data(), so the same position in both arrays means the same
    // aptitude.
    const host::enProp props[] = {host::enProp_NPC_Aptitude_Attack, host::enProp_NPC_Aptitude_Defence,
                                  host::enProp_NPC_Aptitude_Magic, host::enProp_NPC_Aptitude_ResistMagic,
                                  host::enProp_NPC_Aptitude_HP};
    // Writes straight into the hero's pet and plays no event, so the panel shows the new values
    // only after its next refresh, for example on the next reply. The pet index must exist.
    for (std::size_t i = 0; i < 5; ++i)
      host().hero().pets[pet]->props[props[i]] = values[i];
  }
  CallResult washReply(std::string_view uid, std::string_view data) {
    // The uid is put in quotes but the data goes in as raw JSON, so callers can also pass "[]",
    // "{}" or a hand-written list.
    return serverSends(R"({"module":"PetCultivate","msg_code":"wash_pet","history":{"uid":")" +
                       std::string(uid) + R"(","data":)" + std::string(data) + "}}");
  }
  /// A history record of the five aptitudes' values before the wash.
  static std::string data(std::array<std::int64_t, 5> before) {
    // Entry i gets propid 47 + i, so 47 is attack, 48 defence, 49 magic, 50 resist and 51 HP. The
    // values are the old ones; the panel takes the new ones from the pet itself.
    std::string out = "[";
    for (std::size_t i = 0; i < 5; ++i)
      out += (i ? "," : "") + std::string(R"({"propid":)") + std::to_string(47 + i) + R"(,"val":)" +
             std::to_string(before[i]) + "}";
    return out + "]";
  }
  // All that the panel shows of one change: the amount without a sign, its colour and the two
  // arrows. Comparing them together catches a row with the right number but a wrong or leftover
  // arrow.
  struct RowState {
    std::string change;
    host::XColor color;
    bool rise, fall;
    friend bool operator==(const RowState&, const RowState&) = default;
    // GoogleTest finds this by argument-dependent lookup and prints the fields in a failed
    // comparison instead of raw bytes.
    friend void PrintTo(const RowState& r, std::ostream* os) {
      *os << "\"" << r.change << "\" " << int(r.color.r) << "," << int(r.color.g) << "," << int(r.color.b)
          << (r.rise ? " rise" : "") << (r.fall ? " fall" : "");
    }
  };
  // The name is the prefix shared by a row's controls: "外功" leads to 外功资质增长值 and its two arrows,
  // and "总" to the row of the total.
  RowState row(std::string_view name) {
    const std::string base = "802/1091/" + std::string(name);
    return {control(base + "资质增长值").text, control(base + "资质增长值").color,
            control(base + "资质上升箭头").visible, control(base + "资质下降箭头").visible};
  }
  /// Which action buttons are shown: wash, keep, revert.
  std::array<bool, 3> buttons() {
    // Two states are expected in these tests: {true, false, false} with no wash pending, and
    // {false, true, true} while the player must choose between keep and revert.
    return {control(kWash).visible, control(kKeep).visible, control(kRevert).visible};
  }
};

// ---- load ---------------------------------------------------------------------------------------

TEST_F(PetPillWashTest, BothPanelsStandInsideThePetWindowAndTheWelcomeWindowOnTheDesktop) {
  EXPECT_NE(control("802/1090").find_by_name("炼化按钮"), nullptr);
  EXPECT_NE(control("802/1091").find_by_name("洗髓按钮"), nullptr);
  EXPECT_EQ(control(kWash).name(), "洗髓按钮");
  EXPECT_EQ(control(kKeep).name(), "确定按钮");
  // The welcome window on the desktop has the same number, 1090, as the refining panel inside the
  // pet window. Looking up a button that only the welcome window is expected to have tells the two
  // apart.
  EXPECT_NE(window(1090).find_by_name("开始探索按钮"), nullptr) << "the welcome window is untouched";
  EXPECT_FALSE(control("802/1090").visible);
  EXPECT_FALSE(control("802/1091").visible);
}

// The welcome window already on the desktop when the panels are built: each keeps its own.
constexpr core::ModuleRow kWelcomeFirstHost[] = {
    {"Data/Scp/logic/Main", &core::load_module_class<base::MainModule>}};
// Row order is load order: the welcome window must exist before PetPillWash builds its panels, or
// the clash of numbers would not be tried.
constexpr core::ModuleRow kWelcomeFirstLoad[] = {
    {"Data/Scp/logic/window/FreshHelpWnd", &core::load_module_class<guide::FreshHelpWnd>},
    {PetPillWash::kPath, &core::load_module_class<PetPillWash>},
};
constexpr core::ModuleTable kWelcomeFirst{kWelcomeFirstHost, kWelcomeFirstLoad, {}};

// The pet window gone before the module loads.
constexpr core::ModuleRow kNoPetWindowLoad[] = {
    {"NoPetWindow",
     [](core::Runtime& rt) {
       // The cast to a reference throws if the runtime is not on the simulated host, so a wrong
       // setup cannot pass unnoticed.
       auto& host = dynamic_cast<sim::SimHost&>(rt.host());
       host.destroy(*host.window(PetPillWash::kPetWnd));
     }},
    {PetPillWash::kPath, &core::load_module_class<PetPillWash>},
};
// The row that destroys the pet window comes before the module's row, so the module starts its
// load with its parent gone.
constexpr core::ModuleTable kNoPetWindow{kWelcomeFirstHost, kNoPetWindowLoad, {}};

TEST_F(PetPillWashTest, PanelsAreBuiltUnderThePetWindowOnlyAndNeedIt) {
  restart(&kWelcomeFirst);
  // The address is kept to be compared after the panel has been looked up. An equal pointer shows
  // that 1090 on the desktop is still the same window, not a new one with the same number.
  const sim::SimWindow* welcome = host().window(1090);
  ASSERT_NE(welcome, nullptr);
  EXPECT_NE(welcome->find_by_name("开始探索按钮"), nullptr);
  EXPECT_NE(control("802/1090").find_by_name("炼化按钮"), nullptr);
  EXPECT_EQ(host().window(1090), welcome) << "the welcome window was not replaced";

  // The failure is announced before the restart that causes it, as with the other expected
  // failures here.
  expectFailure("pet_pill_wash: the pet window 802 is missing");
  restart(&kNoPetWindow);
  EXPECT_EQ(layer().module<PetPillWash>(), nullptr);
  // A failed load must leave nothing behind: neither the module, nor its globals, nor a message
  // handler. The reply sent below would show a float notice if the handler were still registered.
  EXPECT_FALSE(layer().has_global("api_clear_wash_history")) << "the load is rolled back";
  EXPECT_FALSE(layer().has_global("pet_pill_wash_msg_handler"));
  serverSends(R"({"module":"PetCultivate","msg_code":"inner_pill_op","msg":"x"})");
  EXPECT_TRUE(events("notice").empty());
}

// The layouts refer to handlers by name, so renaming a global breaks a control without any compile
// error. Each entry pairs a global with the control and event bound to it and, where there is a
// visible effect, a check of it.
TEST_F(PetPillWashTest, HandlersAreGlobalsTheLayoutsControlsBindByName) {
  bag({{kKit, 1}});
  showPill();
  // Shared by the three washing buttons, whose handlers must run without sending a request in this
  // setup.
  auto nothing_sent = [this] { EXPECT_TRUE(sent().empty()); };
  const ByName cases[] = {
      {"pet_pill_wash_pill_on_show",
       "802/1090",
       host::XWIN_EVENT_SHOW,
       {},
       [this] { control(kEstimate).text.clear(); },
       [this] { EXPECT_EQ(estimate(), "炼化后可得内丹0个"); }},
      {"pet_pill_wash_pill_on_hide", "802/1090", host::XWIN_EVENT_HIDE, {}, {}, {}},
      {"pet_pill_wash_pill_on_btnpill",
       std::string(kRefine),
       host::XWIN_EVENT_CLICK,
       {},
       {},
       [this] { EXPECT_EQ(events("notice").back(), "float 没有选中伙伴卷轴，炼化未进行"); }},
      {"pet_pill_wash_pill_on_vb_mousedown", std::string(kBoxes), host::XWIN_EVENT_MOUSEDOWN, {}, {}, {}},
      {"pet_pill_wash_wash_on_show", "802/1091", host::XWIN_EVENT_SHOW, {}, {}, {}},
      {"pet_pill_wash_wash_on_hide", "802/1091", host::XWIN_EVENT_HIDE, {}, {}, {}},
      {"pet_pill_wash_wash_on_btnwash", std::string(kWash), host::XWIN_EVENT_CLICK, {}, {}, nothing_sent},
      {"pet_pill_wash_wash_on_btnconfirm", std::string(kKeep), host::XWIN_EVENT_CLICK, {}, {}, nothing_sent},
      {"pet_pill_wash_wash_on_btnrevert", std::string(kRevert), host::XWIN_EVENT_CLICK, {}, {}, nothing_sent},
      {"pet_pill_wash_wash_on_btn_left", "802/1091/左箭头", host::XWIN_EVENT_CLICK, {}, {}, {}},
      {"pet_pill_wash_wash_on_btn_right", "802/1091/右箭头", host::XWIN_EVENT_CLICK, {}, {}, {}},
  };
  callEachByName(cases);
  // These two handlers are checked by their binding alone; the drag guard and preview tests
  // exercise them with real pointer events.
  EXPECT_EQ(control(kBoxes).handlers[host::XWIN_EVENT_MOUSEUP].by_name, "pet_pill_wash_pill_on_vb_mouseup");
  EXPECT_EQ(control(kBoxes).handlers[host::XWIN_EVENT_DBCLK].by_name, "pet_pill_wash_pill_on_vb_dbclk");
  // Comparing the whole list also proves that the switch callback was added exactly once.
  EXPECT_EQ(control("802/1091/伙伴预览").pet_callbacks,
            std::vector<std::string>{"pet_pill_wash_wash_on_switch_pet"});
  for (const char* name : {"pet_pill_wash_msg_handler", "api_pet_preview", "OnBuyPetClassLevelGoods",
                           "api_clear_wash_history", "api_round_number", "api_get_pet_apt_color"})
    EXPECT_TRUE(layer().has_global(name)) << name;
}

// ---- the card boxes -----------------------------------------------------------------------------

TEST_F(PetPillWashTest, CardBoxesStandByQualityWithCountsColoursAndRareEffects) {
  setProp(host::enProp_Actor_InnerPill, 321);
  // The entries are deliberately out of order. The boxes must come out by quality 0, 3, 4, 5, 5,
  // and kFox stands before kFox2 although kFox2 was added first.
  bag({{kFox2, 1}, {kFox, 1}, {kMonkey, 3}, {kKit, 2}, {kPhoenix, 1}});
  // The locked cat would stand between kKit and kMonkey at quality 2. The expected list has no box
  // for it.
  addBagEntry(kCat, 4).locked = true;  // nothing of it can be consumed
  showPill();
  struct Box {
    host::GoodsId goods;
    std::int64_t mst;
    const char* count;
    host::XColor corner;
    std::int64_t growth;
    bool effect_shown;
    std::int64_t effect;
  };
  // The corner colour follows the grade: 0 white, 2 blue, 4 orange, 5 red. Only grades 4 and 5
  // carry the rare effect here, and each has its own effect number.
  const Box expected[] = {
      {kKit, 13400, "2", kWhite, 0, false, 0},          {kMonkey, 13100, "3", kBlue, 2, false, 0},
      {kPhoenix, 13003, "1", kOrange, 4, true, 410000}, {kFox, 13000, "1", kRed, 5, true, 440000},
      {kFox2, 13001, "1", kYellow, 0, false, 0},  // no monster record: yellow, never rare
  };
  // This has to be an ASSERT: with fewer boxes than expected, the loop below would look up
  // controls that do not exist.
  ASSERT_EQ(control(kBoxes).element_count(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    sim::SimWindow& b = control(box(i));
    const Box& e = expected[i];
    EXPECT_EQ(b.props["goodsid"], e.goods);
    EXPECT_EQ(b.props["mstid"], e.mst);
    EXPECT_EQ(b.item_monster, e.mst);
    EXPECT_EQ(b.rb_string, e.count);
    EXPECT_EQ(b.rb_color, e.corner);
    EXPECT_EQ(b.props["growth"], e.growth);
    EXPECT_EQ(b.show_fore_effect, e.effect_shown);
    EXPECT_EQ(b.fore_effect, e.effect);
    EXPECT_FALSE(b.always_light);
    EXPECT_EQ(b.event_target, &control("802/1090/滚动管理")) << "a drag on a box scrolls the list";
  }
  EXPECT_EQ(control("802/1090/当前内丹数").text, "321");
  EXPECT_EQ(estimate(), "炼化后可得内丹0个");

  // The row follows the bag at the next show: boxes are removed from its end, and reused.
  bag({{kFox, 1}, {kKit, 1}});
  // The boxes are rebuilt when the panel is shown, so it is hidden and shown again to take in the
  // new bag. The other tests repeat this step after changing the bag.
  play(R"({"hide": "802/1090"})"
       "\n"
       R"({"show": "802/1090"})");
  // Five boxes shrink to two, and the reused ones must take on new contents: box 1 held kMonkey
  // before and now holds kFox.
  EXPECT_EQ(boxGoods(), (std::vector<host::GoodsId>{kKit, kFox}));
  EXPECT_EQ(control(box(0)).rb_color, kWhite);
  bag({});
  play(R"({"hide": "802/1090"})"
       "\n"
       R"({"show": "802/1090"})");
  EXPECT_EQ(control(kBoxes).element_count(), 0u);
}

// The marker text "kept" would be overwritten by any estimate. With the hero gone neither a click
// nor a reply may touch it, and the box from the earlier refresh stays.
TEST_F(PetPillWashTest, WithoutAHeroOrABagTheRefreshAndTheEstimateChangeNothing) {
  bag({{kKit, 2}});
  showPill();
  pick(0);
  host().set_hero_present(false);
  control(kEstimate).text = "kept";
  pick(0);
  serverSends(R"({"module":"PetCultivate","msg_code":"inner_pill_op"})");
  EXPECT_EQ(estimate(), "kept");
  EXPECT_EQ(control(kBoxes).element_count(), 1u);
}

// The estimate is the sum of count times yield over the selected boxes. The cases fix the yield of
// one card: 1 at quality 0, 30 at quality 2, 600 at quality 3, and 3000 at qualities 4 and 5.
TEST_F(PetPillWashTest, TheEstimateCountsEverySelectedCardOfTheBagAtItsQuality) {
  struct Case {
    const char* what;
    // The list is initialised in place inside the array, so its backing storage lives as long as
    // cases does. A Case copied out of the array would not extend that lifetime.
    std::initializer_list<std::pair<host::GoodsId, std::int64_t>> bag;
    std::vector<std::size_t> picks;
    const char* estimate;
  };
  // In the first case 3 × 600 + 2 × 1 = 1802. In the unpicked case box 0 is kKit, picked and
  // dropped again, which leaves kMonkey's 600. In the last one INT64_MAX / 2 × 3000 exceeds 64
  // bits, so the result must stop at INT64_MAX instead of wrapping.
  const Case cases[] = {
      {"a quality-3 card thrice and a quality-0 card twice",
       {{kMonkey, 3}, {kKit, 2}},
       {0, 1},
       "炼化后可得内丹1802个"},
      {"qualities 4 and 5 yield alike", {{kPhoenix, 1}, {kFox, 1}}, {0, 1}, "炼化后可得内丹6000个"},
      {"quality 2", {{kCat, 5}}, {0}, "炼化后可得内丹150个"},
      {"picked twice is unpicked", {{kMonkey, 1}, {kKit, 1}}, {0, 1, 0}, "炼化后可得内丹600个"},
      {"none picked", {{kMonkey, 1}}, {}, "炼化后可得内丹0个"},
      {"a huge count saturates", {{kFox, INT64_MAX / 2}}, {0}, "炼化后可得内丹9223372036854775807个"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bag(c.bag);
    play(R"({"hide": "802/1090"})"
         "\n"
         R"({"show": "802/1090"})");
    // The picks count on the refresh above having cleared the selection of the case before,
    // because a pick on a box still selected would switch it off.
    for (std::size_t i : c.picks)
      pick(i);
    EXPECT_EQ(estimate(), c.estimate);
  }
  // The count is read at each estimate: a card that arrived since the refresh counts.
  bag({{kKit, 1}});
  play(R"({"hide": "802/1090"})"
       "\n"
       R"({"show": "802/1090"})");
  // The box was built when the bag held one card. The estimate must still read 1 + 4 = 5 cards
  // from the bag and not the count written on the box.
  addBagEntry(kKit, 4);
  pick(0);
  EXPECT_EQ(estimate(), "炼化后可得内丹5个");
}

TEST_F(PetPillWashTest, AMouseUpSelectsOnlyWithinTheTenPixelGuard) {
  bag({{kKit, 1}});
  showPill();
  // Before any mouse-down, a mouse-up is a click.
  host().pointer_event(box(0), host::XWIN_EVENT_MOUSEUP, host::XPoint{500, 500});
  // With no start point recorded there is nothing to measure a drag from, so even a mouse-up at
  // (500, 500) selects the card.
  EXPECT_TRUE(control(box(0)).always_light);
  struct Case {
    int dx, dy;
    bool toggles;
  };
  // The limit applies to each axis by itself and is strict: 9 pixels still toggle, 10 do not. The
  // move (9, -9) is about 12.7 pixels long and still counts as a click, so it is not the diagonal
  // that is measured.
  const Case cases[] = {{0, 0, true},   {9, 9, true},    {-9, -9, true},  {10, 0, false},
                        {0, 10, false}, {-10, 0, false}, {0, -10, false}, {9, -9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    // The state is read anew in each round, because every accepted click flips it and the next
    // case starts from there.
    const bool before = control(box(0)).always_light;
    host().pointer_event(box(0), host::XWIN_EVENT_MOUSEDOWN, host::XPoint{200, 200});
    host().pointer_event(box(0), host::XWIN_EVENT_MOUSEUP, host::XPoint{200 + c.dx, 200 + c.dy});
    EXPECT_EQ(control(box(0)).always_light, c.toggles ? !before : before);
  }
  // A window that is not one of the panel's boxes is not a card.
  expectFailure("pet_pill_wash: the window given is not a card box of window 1090");
  // The handler takes the window from its caller, so it must reject one that is not a box. The
  // refine button lies in the same panel and still does not pass.
  EXPECT_FALSE(call("pet_pill_wash_pill_on_vb_mouseup", {&control("802/1090/炼化按钮").iface(), 8}).ok());
}

// ---- refining -----------------------------------------------------------------------------------

TEST_F(PetPillWashTest, RefineSendsTheSelectedGoodsInBoxOrderOrSaysWhyNot) {
  showPill();
  // Notices are compared from this mark on, so that earlier output cannot satisfy or spoil the
  // check.
  const std::size_t from = mark();
  click(kRefine);
  // An empty list and an empty selection have different messages. This is the one for a panel
  // without cards; the other appears below, once there are boxes but none is picked.
  EXPECT_EQ(events("notice", from), std::vector<std::string>{"float 没有可炼化的伙伴卷轴，炼化未进行"});

  bag({{kMonkey, 3}, {kKit, 2}, {kCat, 1}});
  play(R"({"hide": "802/1090"})"
       "\n"
       R"({"show": "802/1090"})");
  click(kRefine);
  EXPECT_EQ(events("notice").back(), "float 没有选中伙伴卷轴，炼化未进行");
  EXPECT_TRUE(sent().empty());

  // The boxes are kKit, kCat, kMonkey. Picking 2 before 0 shows that the request follows box
  // order, 25901 then 25601, and not the order of the clicks.
  pick(2);
  pick(0);
  click(kRefine);
  EXPECT_EQ(sent(), std::vector<std::string>{
                        R"({"module":"PetCultivate","msg_code":"inner_pill_op","goodsids":[25901,25601]})"});
  EXPECT_TRUE(host().boxes().empty()) << "no rare pet, no warning";
}

// If a rare pet is selected, the click on refine opens a box and sends nothing; only the answer
// may send the request. Answering no must leave the selection as it was, so that the player can
// correct it.
TEST_F(PetPillWashTest, RarePetsAreNamedInTheWarningBeforeAnythingIsSent) {
  struct Case {
    const char* what;
    std::vector<std::size_t> picks;  // boxes: 小狸, 青鸾, 九尾灵狐
    std::string text;
  };
  // In the first case kKit is selected too but is not rare, so it is not named. In the second the
  // picks are 2 then 1, and the names still come in box order, joined by 、 and followed by 都.
  const Case cases[] = {
      {"one rare pet", {0, 1}, "#(color,light_green)[青鸾]#(color,restore)" + kWarningTail},
      {"two rare pets",
       {2, 1},
       "#(color,light_green)[青鸾]#(color,restore)、#(color,light_green)[九尾灵狐]#(color,restore)都" +
           kWarningTail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bag({{kKit, 1}, {kPhoenix, 1}, {kFox, 1}});
    // The no at the end of the previous round leaves its cards selected. This refresh clears them;
    // otherwise the pick of box 1 in the second case would unselect it.
    play(R"({"hide": "802/1090"})"
         "\n"
         R"({"show": "802/1090"})");
    for (std::size_t i : c.picks)
      pick(i);
    // Boxes already answered stay in the host's list, so the count is taken before the click and
    // one more is expected after it.
    const std::size_t boxes = host().boxes().size();
    click(kRefine);
    ASSERT_EQ(host().boxes().size(), boxes + 1);
    const sim::SimBox& warning = host().boxes().back();
    EXPECT_EQ(warning.text, c.text);
    EXPECT_EQ(warning.style, 256);
    EXPECT_EQ(warning.title, "");
    EXPECT_EQ(warning.callback, "pet_pill_wash_pill_on_msgbox_pill");
    EXPECT_TRUE(sent().empty());
    answerBox(host::WE_AW_MSGNO);
    EXPECT_TRUE(sent().empty()) << "no: nothing sent";
    for (std::size_t i : c.picks)
      EXPECT_TRUE(control(box(i)).always_light) << "no: the selection stays";
  }
  // Three names: each joined by the mark, "都" once.
  const std::string three[] = {"甲", "乙", "丙"};
  // The text builder is called directly, since the test bag offers only two rare pets and the
  // joining of three names needs a third.
  EXPECT_EQ(PetPillWash::rare_warning(three),
            "#(color,light_green)[甲]#(color,restore)、#(color,light_green)[乙]#(color,restore)、"
            "#(color,light_green)[丙]#(color,restore)都" +
                kWarningTail);
}

// The warning holds no copy of the selection. The yes reads the boxes again, so cards picked while
// it was open are sent too, and a rare one among them does not start a second warning.
TEST_F(PetPillWashTest, TheYesOfTheWarningSendsTheSelectionOfThatMomentWithoutAskingAgain) {
  bag({{kKit, 1}, {kPhoenix, 1}, {kFox, 1}});
  showPill();
  pick(1);
  click(kRefine);
  pick(2);  // another rare pet picked while the warning is open
  pick(0);
  answerBox(host::WE_AW_MSGYES);
  EXPECT_EQ(host().boxes().size(), 1u) << "no second warning";
  // Only kPhoenix was selected when the warning opened. kFox and kKit came later, yet all three
  // are in the request, in box order.
  EXPECT_EQ(sent(),
            std::vector<std::string>{
                R"({"module":"PetCultivate","msg_code":"inner_pill_op","goodsids":[25901,25504,25501]})"});
  // Other answers, as the host may give them, do nothing.
  for (const Value& answer : {Value(host::WE_AW_MSGNO), Value(1), Value("4"), Value()})
    EXPECT_TRUE(call("pet_pill_wash_pill_on_msgbox_pill", {answer, 0, 0}).ok());
  EXPECT_EQ(sent().size(), 1u);
  // The yes with nothing selected says so.
  bag({{kKit, 1}});
  play(R"({"hide": "802/1090"})"
       "\n"
       R"({"show": "802/1090"})");
  // The callback is called directly to reach a state a player could hardly produce: a yes with no
  // selection. It must give the usual notice and not send an empty list.
  call("pet_pill_wash_pill_on_msgbox_pill", {host::WE_AW_MSGYES, 0, 0});
  EXPECT_EQ(events("notice").back(), "float 没有选中伙伴卷轴，炼化未进行");
}

// A reply rebuilds the boxes from the bag, clears the selection and updates the pill count,
// whatever it says about success. This happens even while the panel is hidden, so it is up to date
// when next shown.
TEST_F(PetPillWashTest, EveryRefiningReplyShowsItsMessageAndRefreshesThePanel) {
  setProp(host::enProp_Actor_InnerPill, 10);
  bag({{kMonkey, 3}, {kKit, 2}});
  showPill();
  pick(0);
  pick(1);
  // The bag and the pill count change before the reply arrives, and the panel must show them only
  // through the reply's refresh.
  bag({{kKit, 1}});
  setProp(host::enProp_Actor_InnerPill, 1812);
  play(R"({"hide": "802/1090"})");  // also while the panel is hidden
  const std::size_t from = mark();
  serverSends(R"({"module":"PetCultivate","msg_code":"inner_pill_op","msg":"炼化成功"})");
  EXPECT_EQ(events("notice", from), std::vector<std::string>{"float 炼化成功"});
  EXPECT_EQ(boxGoods(), std::vector<host::GoodsId>{kKit});
  // kKit was selected before the reply and is still in the bag, yet its new box must be unlit.
  // Keeping it selected would refine it again on the next click.
  EXPECT_FALSE(control(box(0)).always_light);
  EXPECT_EQ(estimate(), "炼化后可得内丹0个");
  EXPECT_EQ(control("802/1090/当前内丹数").text, "1812");
}

TEST_F(PetPillWashTest, ARepliesMessageIsShownInItsDisplayTypeFirst) {
  struct Case {
    const char* fields;
    std::vector<std::string> notices;
    const char* box;  // a one-button box's text, or null
  };
  // No type and type 1 both float, 2 pops up, 3 opens a box with one button, and 7 is passed on to
  // the host with its number. An empty or absent message shows nothing in any type.
  const Case cases[] = {
      {R"("msg":"成功")", {"float 成功"}, nullptr},
      {R"("msg":"成功","msgtype":1)", {"float 成功"}, nullptr},
      {R"("msg":"成功","msgtype":2)", {"pop 成功"}, nullptr},
      {R"("msg":"成功","msgtype":7)", {"type 7 成功"}, nullptr},
      {R"("msg":"内丹不足","msgtype":3)", {}, "内丹不足"},
      {R"("msg":"","msgtype":3)", {}, nullptr},
      {R"("msgtype":2)", {}, nullptr},
  };
  // All three replies go through the same display step, so each case runs for each code. These
  // replies carry neither history nor pet index, which must not be a fault.
  for (const char* code : {"inner_pill_op", "wash_pet", "wash_confirm"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(code) + " " + c.fields);
      const std::size_t from = mark();
      const std::size_t boxes = host().boxes().size();
      ASSERT_TRUE(
          serverSends(std::string(R"({"module":"PetCultivate","msg_code":")") + code + "\"," + c.fields + "}")
              .ok());
      EXPECT_EQ(events("notice", from), c.notices);
      ASSERT_EQ(host().boxes().size(), boxes + (c.box ? 1 : 0));
      if (c.box) {
        EXPECT_EQ(host().boxes().back().text, c.box);
        EXPECT_EQ(host().boxes().back().style, host::MB_STYLE_ONE_BUTTON);
        EXPECT_EQ(host().boxes().back().title, "");
        EXPECT_EQ(host().boxes().back().callback, "");
      }
    }
  }
  // A code the module does not know is reported as an error naming it, and its message is not
  // shown even though the field is well formed.
  expectError("unknown cmd wash_all");
  const std::size_t from = mark();
  serverSends(R"({"module":"PetCultivate","msg_code":"wash_all","msg":"x"})");
  EXPECT_TRUE(events("notice", from).empty()) << "an unknown code shows nothing";
}

TEST_F(PetPillWashTest, PreviewsAndTheClassLevelGoodsGoToTheHostsWindows) {
  bag({{kPhoenix, 1}});
  showPill();
  const std::size_t from = mark();
  host().pointer_event(box(0), host::XWIN_EVENT_DBCLK, host::XPoint{1, 1});
  call("api_pet_preview", {13100});
  call("OnBuyPetClassLevelGoods");
  // The double click takes the monster from the box: kPhoenix gives 13003. The global takes the id
  // as an argument, and both end in the same host event. The goods call goes to the pet window 802
  // with an event of its own.
  EXPECT_EQ(events("host", from),
            (std::vector<std::string>{"OnEvent 1020 256 13003 1", "OnEvent 1020 256 13100 1",
                                      "OnEvent 802 6809 0 0"}));
  expectFailure("api_pet_preview: monster id is not an integer");
  expectFailure("OnBuyPetClassLevelGoods takes no arguments (got text)");
  // The text "13100" is refused although it looks like a number: arguments are checked by kind and
  // not converted.
  EXPECT_FALSE(call("api_pet_preview", {"13100"}).ok());
  EXPECT_FALSE(call("OnBuyPetClassLevelGoods", {"x"}).ok());
  EXPECT_EQ(events("host", from).size(), 3u) << "a bad call sends nothing";
}

// ---- washing ------------------------------------------------------------------------------------

TEST_F(PetPillWashTest, TheWashingPanelShowsThePetTheSwitchStandsOn) {
  twoPets();
  showWash();
  EXPECT_EQ(control("802/1091/伙伴预览").cur_pet, 0);
  EXPECT_EQ(control("802/1091/伙伴名").text, "灵猴");
  EXPECT_EQ(control("802/1091/伙伴名").color, kBlue) << "the colour of growth grade 2";
  EXPECT_EQ(control("802/1091/性别").bitmap, "Pet/chong_wu~_yin.png");
  EXPECT_EQ(control("802/1091/种族值").text, "@misc_npc_race_type_immortal");
  // The fighting value is drawn as one image per decimal digit, highest first, with the digit
  // padded to three places in the file name. So 2048 becomes 002, 000, 004, 008.
  EXPECT_EQ(control("802/1091/战斗力值").markup,
            "#(image,Data/UI/flow_num/red2/002.png)#(image,Data/UI/flow_num/red2/000.png)"
            "#(image,Data/UI/flow_num/red2/004.png)#(image,Data/UI/flow_num/red2/008.png)");
  EXPECT_EQ(control("802/1091/伙伴等级").text, "35");
  EXPECT_EQ(control("802/1091/当前内丹数").text, "5200");
  struct Bar {
    const char* name;
    std::int64_t pos, high;
    host::XColor figures;
  };
  // The total's bar is the sum of the five: position 4350, and limit 1600 + 1500 + 1400 + 1450 +
  // 2000 = 7950. Its colour comes from the summed averages and not from the rows' colours.
  const Bar bars[] = {
      {"总", 4350, 7950, kPurple},                                 // 4350 / 4750: 0.92
      {"外功", 1250, 1600, kOrange}, {"外防", 700, 1500, kBlue},   // 700 / 900: 0.78
      {"内法", 800, 1400, kOrange},  {"内防", 600, 1450, kGreen},  // 600 / 850: 0.71
      {"气血", 1000, 2000, kBlue},
  };
  for (const Bar& b : bars) {
    SCOPED_TRACE(b.name);
    sim::SimWindow& bar = control("802/1091/" + std::string(b.name) + "资质进度条");
    EXPECT_EQ(bar.pos, b.pos);
    EXPECT_EQ(bar.range_low, 0);
    EXPECT_EQ(bar.range_high, b.high);
    EXPECT_EQ(bar.digital_color, b.figures);
    // With no wash recorded each row must be blank, with both arrows hidden, rather than show a
    // change of 0.
    EXPECT_EQ(row(b.name), (RowState{"", kWhite, false, false}));
  }
  EXPECT_EQ(buttons(), (std::array<bool, 3>{true, false, false}));

  // The other pet: its sex, a race without a key, its numeral.
  click("802/1091/左箭头");
  // With two pets the left arrow leads from index 0 to index 1, just as the right arrow does in
  // the button test.
  EXPECT_EQ(control("802/1091/伙伴名").text, "小狸");
  EXPECT_EQ(control("802/1091/性别").bitmap, "Pet/chong_wu~_yang.png");
  // An unmapped race must clear the text. If it were left alone, the first pet's race would still
  // stand beside the second pet's name.
  EXPECT_EQ(control("802/1091/种族值").text, "");
  EXPECT_EQ(control("802/1091/战斗力值").markup,
            "#(image,Data/UI/flow_num/red2/003.png)#(image,Data/UI/flow_num/red2/000.png)"
            "#(image,Data/UI/flow_num/red2/005.png)");
}

// The panel is filled with a pet first, so that each empty field below proves a real clearing and
// not merely a default value.
TEST_F(PetPillWashTest, WithoutAPetThePanelIsEmptyAndTheButtonsSendNothing) {
  twoPets();
  showWash();
  play(R"({"hero": {"pets": []}})");
  play(R"({"hide": "802/1091"})"
       "\n"
       R"({"show": "802/1091"})");
  EXPECT_EQ(control("802/1091/伙伴预览").cur_pet, host::kNoPetIndex);
  EXPECT_EQ(control("802/1091/伙伴名").text, "");
  EXPECT_EQ(control("802/1091/伙伴名").color, kWhite);
  EXPECT_EQ(control("802/1091/性别").bitmap, "");
  EXPECT_EQ(control("802/1091/种族值").text, "");
  EXPECT_EQ(control("802/1091/战斗力值").markup, "");
  EXPECT_EQ(control("802/1091/伙伴等级").text, "");
  EXPECT_EQ(control("802/1091/当前内丹数").text, "");
  EXPECT_EQ(control("802/1091/外功资质进度条").range_high, 0);
  EXPECT_EQ(control("802/1091/外功资质进度条").pos, 0);
  EXPECT_EQ(control("802/1091/外功资质进度条").digital_color, kWhite);
  EXPECT_EQ(buttons(), (std::array<bool, 3>{true, false, false})) << "the buttons keep their visibility";
  // Keep and revert are forced into view because no wash is pending. That way the handler's own
  // check for a pet is tried, not just the fact that the button is hidden.
  control(kKeep).visible = control(kRevert).visible = true;
  for (std::string_view b : {kWash, kKeep, kRevert})
    click(b);
  EXPECT_TRUE(sent().empty());
  // Without a hero nothing changes at all.
  twoPets();
  // Without pets the fields are cleared, but without a hero the refresh stops before it writes
  // anything. The pets are back by now, so a refresh that ran would have filled in the name.
  host().set_hero_present(false);
  play(R"({"hide": "802/1091"})"
       "\n"
       R"({"show": "802/1091"})");
  EXPECT_EQ(control("802/1091/伙伴名").text, "");
}

TEST_F(PetPillWashTest, TheButtonsSendTheIndexAndTheIngotWash) {
  twoPets();
  showWash();
  click(kWash);
  // The check box is read at the moment of the click: the same button sends use_ingot false before
  // this and true after it.
  play(R"({"check": "802/1091/至尊洗髓", "state": true})");
  click(kWash);
  // Neither button would be visible yet, since no reply has made a wash pending.
  control(kKeep).visible = control(kRevert).visible = true;
  click(kKeep);
  click("802/1091/右箭头");
  // Switching pets refreshes the buttons and hides revert again, as this pet has no record either.
  // So it has to be shown a second time.
  control(kRevert).visible = true;
  click(kRevert);
  EXPECT_EQ(
      sentMessages(),
      (std::vector<SentMessage>{
          msg(R"({"module":"PetCultivate","msg_code":"wash_pet","pet_index":0,"use_ingot":false})"),
          msg(R"({"module":"PetCultivate","msg_code":"wash_pet","pet_index":0,"use_ingot":true})"),
          msg(R"({"module":"PetCultivate","msg_code":"wash_confirm","pet_index":0,"is_confirm":true})"),
          msg(R"({"module":"PetCultivate","msg_code":"wash_confirm","pet_index":1,"is_confirm":false})"),
      }));
}

// Each change is the pet's current value minus the recorded one. The pet stays at 4350 in total
// throughout the cases, and only the recorded values vary.
TEST_F(PetPillWashTest, AWashReplyShowsEachChangeAgainstTheValuesBeforeTheWash) {
  twoPets();
  showWash();
  struct Case {
    const char* what;
    std::string data;
    RowState total, attack, defence, magic;
  };
  const RowState same{"", kWhite, false, false};
  // In the second case the recorded total is 1300 + 695 + 800 + 600 + 1000 = 4395, so the total
  // fell by 45. In the duplicate case every entry counts towards the total, even propid 9: 1000 +
  // 5000 + 700 + 800 + 600 + 1000 - 5000 = 4100, a rise of 250.
  const Case cases[] = {
      {"attack rose from 1200 to 1250",
       data({1200, 700, 800, 600, 1000}),
       {"50", kYellow, true, false},
       {"50", kYellow, true, false},
       same,
       same},
      {"attack fell from 1300 to 1250, defence rose by 5",
       data({1300, 695, 800, 600, 1000}),
       {"45", kRed, false, true},
       {"50", kRed, false, true},
       {"5", kYellow, true, false},
       same},
      {"magic missing: its whole value is a rise; the total sums the entries there are",
       R"([{"propid":47,"val":1250},{"propid":48,"val":700},{"propid":50,"val":600},{"propid":51,"val":1000}])",
       {"800", kYellow, true, false},
       same,
       same,
       {"800", kYellow, true, false}},
      {"the first entry of an aptitude counts; the total sums them all",
       R"([{"propid":47,"val":1000},{"propid":47,"val":5000},{"propid":48,"val":700},{"propid":49,"val":800},)"
       R"({"propid":50,"val":600},{"propid":51,"val":1000},{"propid":9,"val":-5000}])",
       {"250", kYellow, true, false},
       {"250", kYellow, true, false},
       same,
       same},
      {"no data: every old value is 0",
       "[]",
       {"4350", kYellow, true, false},
       {"1250", kYellow, true, false},
       {"700", kYellow, true, false},
       {"800", kYellow, true, false}},
      {"data as an empty record",
       "{}",
       {"4350", kYellow, true, false},
       {"1250", kYellow, true, false},
       {"700", kYellow, true, false},
       {"800", kYellow, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(washReply("7001", c.data).ok());
    EXPECT_EQ(row("总"), c.total);
    EXPECT_EQ(row("外功"), c.attack);
    EXPECT_EQ(row("外防"), c.defence);
    EXPECT_EQ(row("内法"), c.magic);
    // Buttons depend on whether a record exists and not on its contents, so even a wash recorded
    // with empty data must be kept or reverted.
    EXPECT_EQ(buttons(), (std::array<bool, 3>{false, true, true}));
  }
  // A history without data: the same as no entries.
  ASSERT_TRUE(
      serverSends(R"({"module":"PetCultivate","msg_code":"wash_pet","history":{"uid":"7001"}})").ok());
  EXPECT_EQ(module().wash_record("7001")->total, 0);
  EXPECT_EQ(row("外功"), (RowState{"1250", kYellow, true, false}));
  // A reply without history keeps the record and refreshes.
  aptitudes(0, {1300, 700, 800, 600, 1000});
  ASSERT_TRUE(serverSends(R"({"module":"PetCultivate","msg_code":"wash_pet","msg":"洗髓失败"})").ok());
  // The record without data has 0 for attack, so the rise is the whole new value, 1300. This shows
  // that the rows were computed again from the pet while the record stayed.
  EXPECT_EQ(row("外功"), (RowState{"1300", kYellow, true, false}));
  // Every reply above named the same pet, so each history replaced the one before it.
  EXPECT_EQ(module().wash_history_size(), 1u);
}

TEST_F(PetPillWashTest, KeepOrRevertEndsThePendingWashOnlyWhenTheServerSaysOk) {
  twoPets();
  showWash();
  washReply("7001", data({1200, 700, 800, 600, 1000}));
  struct Case {
    const char* reply;
    bool pending;
  };
  // The order matters: the first four replies must leave the wash pending, and only the last ends
  // it. A missing "ok" counts as not ok, and an ok without a usable pet index has no pet to apply
  // to.
  const Case cases[] = {
      {R"("pet_index":0,"ok":false,"msg":"内丹不足")", true},
      {R"("pet_index":0)", true},
      {R"("ok":true,"msg":"保存成功")", true},  // no index: only the message
      {R"("pet_index":5,"ok":true)", true},     // no pet there
      {R"("pet_index":0,"ok":true)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    ASSERT_TRUE(
        serverSends(std::string(R"({"module":"PetCultivate","msg_code":"wash_confirm",)") + c.reply + "}")
            .ok());
    EXPECT_EQ(module().wash_record("7001") != nullptr, c.pending);
    EXPECT_EQ(buttons(), (std::array<bool, 3>{!c.pending, c.pending, c.pending}));
    // While the record lives, attack shows 1250 - 1200 = 50. Once it is gone the row is blank,
    // though the pet's values have not changed.
    EXPECT_EQ(row("外功").change, c.pending ? "50" : "");
  }
  // The reply names the pet: another pet's keep is that pet's.
  washReply("7002", data({500, 450, 400, 420, 600}));
  // Both pets now have a record. The panel stands on 7001, so the reply for index 1 must end the
  // wash of a pet that is not on display and leave the visible buttons alone.
  washReply("7001", data({1200, 700, 800, 600, 1000}));
  serverSends(R"({"module":"PetCultivate","msg_code":"wash_confirm","pet_index":1,"ok":true})");
  EXPECT_EQ(module().wash_record("7002"), nullptr);
  EXPECT_NE(module().wash_record("7001"), nullptr);
  EXPECT_EQ(buttons(), (std::array<bool, 3>{false, true, true}));
}

// A pet with nothing left to improve gets no pending wash. Its record is dropped and the panel
// goes straight back to the wash button, even though this wash raised attack from 1500 to 1600.
TEST_F(PetPillWashTest, AllFiveAptitudesAtTheirLimitsLeaveNothingToKeep) {
  twoPets();
  showWash();
  aptitudes(0, {1600, 1500, 1400, 1450, 2000});
  washReply("7001", data({1500, 1500, 1400, 1450, 2000}));
  EXPECT_EQ(module().wash_record("7001"), nullptr);
  EXPECT_EQ(row("外功"), (RowState{"", kWhite, false, false}));
  EXPECT_EQ(row("总").change, "");
  EXPECT_EQ(buttons(), (std::array<bool, 3>{true, false, false}));
  // One below its limit: the wash is pending.
  aptitudes(0, {1600, 1500, 1400, 1449, 2000});
  // The recorded resist is at its limit of 1450 but the pet's own is 1449, and the wash stays
  // pending. So the pet's current values decide, not those in the reply.
  washReply("7001", data({1500, 1500, 1400, 1450, 2000}));
  EXPECT_NE(module().wash_record("7001"), nullptr);
}

// Records are kept by pet uid and not by index, so switching away only hides a pending wash and
// switching back brings it up again. Login empties the whole history, since it belongs to one
// session.
TEST_F(PetPillWashTest, TheHistoryFollowsThePetAcrossSwitchesAndIsForgottenAtLogin) {
  twoPets();
  showWash();
  washReply("7001", data({1200, 700, 800, 600, 1000}));
  play(R"({"switch": "802/1091/伙伴预览", "forward": true})");
  EXPECT_EQ(control("802/1091/伙伴名").text, "小狸");
  EXPECT_EQ(buttons(), (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(row("外功").change, "");
  play(R"({"switch": "802/1091/伙伴预览", "forward": false})");
  EXPECT_EQ(buttons(), (std::array<bool, 3>{false, true, true}));
  EXPECT_EQ(row("外功"), (RowState{"50", kYellow, true, false}));

  // The pet's monster record gone: rows cleared, the history kept, the buttons by the history.
  play(R"({"hero": {"pets": [{"uid": 7001, "name": "灵猴", "props": {"enProp_NPC_MonsterID": 99999}}]}})");
  play(R"({"switch": "802/1091/伙伴预览"})");
  EXPECT_EQ(control("802/1091/外功资质进度条").range_high, 0);
  EXPECT_EQ(row("外功").change, "");
  EXPECT_NE(module().wash_record("7001"), nullptr);
  EXPECT_EQ(buttons(), (std::array<bool, 3>{false, true, true}));

  EXPECT_TRUE(login().ok());
  EXPECT_EQ(module().wash_history_size(), 0u);
  // The same two pets are set again after login. The wash button coming back is therefore due to
  // the forgotten record and not to a missing pet.
  twoPets();
  play(R"({"hide": "802/1091"})"
       "\n"
       R"({"show": "802/1091"})");
  EXPECT_EQ(buttons(), (std::array<bool, 3>{true, false, false}));
}

// The history is checked completely before it is stored. The message is shown first, then a fault
// ends the handling, so neither the stored records nor the panel may change.
TEST_F(PetPillWashTest, ABadHistoryIsAFaultOfThatReplyAfterItsMessageAndKeepsEveryPetsHistory) {
  twoPets();
  showWash();
  washReply("7002", data({500, 450, 400, 420, 600}));
  // A copy and not a pointer: comparing later against the stored record itself could not reveal
  // that it had been altered.
  const WashRecord kept = *module().wash_record("7002");
  // A marker that any refresh would overwrite with the pet's name.
  control("802/1091/伙伴名").text = "unchanged";
  struct Case {
    const char* history;
    const char* fault;
  };
  // An empty record is accepted as data in an earlier test, but {"a":1} is not a list. The entry 3
  // comes after a valid one, so a good beginning must not be stored by itself. The last case names
  // 7002, whose existing record must survive the bad replacement.
  const Case cases[] = {
      {"5", "field 'history' is not a record"},
      {"[]", "field 'history' is not a record"},
      {R"({"data":[]})", "history: field 'uid' is missing"},
      {R"({"uid":7001})", "history: field 'uid' is not a text"},
      {R"({"uid":"7001","data":[{"val":1}]})", "history/data[0]: field 'propid' is missing"},
      {R"({"uid":"7001","data":[{"propid":47,"val":"1"}]})",
       "history/data[0]: field 'val' is not an integer"},
      {R"({"uid":"7001","data":[{"propid":47,"val":1},3]})", "field 'history/data[1]' is not a record"},
      {R"({"uid":"7001","data":"x"})", "history: field 'data' is not a list"},
      {R"({"uid":"7001","data":{"a":1}})", "history: field 'data' is not a list"},
      {R"({"uid":"7002","data":[{"propid":47,"val":1.5}]})", "history/data[0]: field 'val'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.history);
    expectFailure(std::string("PetCultivate/wash_pet: ") + c.fault);
    const std::size_t from = mark();
    EXPECT_FALSE(
        serverSends(
            std::string(R"({"module":"PetCultivate","msg_code":"wash_pet","msg":"洗髓成功","history":)") +
            c.history + "}")
            .ok());
    // The player still learns the result of the wash although the history in the same reply cannot
    // be used.
    EXPECT_EQ(events("notice", from), std::vector<std::string>{"float 洗髓成功"})
        << "the message comes first";
    EXPECT_EQ(module().wash_history_size(), 1u);
    EXPECT_EQ(*module().wash_record("7002"), kept);
    EXPECT_EQ(control("802/1091/伙伴名").text, "unchanged") << "no refresh";
  }
  // The next reply works.
  ASSERT_TRUE(washReply("7001", data({1200, 700, 800, 600, 1000})).ok());
  // The marker gives way to the real name, so a fault in one reply does not disable the handler
  // for the next.
  EXPECT_EQ(control("802/1091/伙伴名").text, "灵猴");
}

// The washing panel is not shown in this test: records are taken from the replies whether or not
// anything displays them.
TEST_F(PetPillWashTest, TheHistoryKeepsOneRecordPerPetUpToItsBound) {
  twoPets();
  washReply("7001", data({1200, 700, 800, 600, 1000}));
  washReply("7001", data({1100, 700, 800, 600, 1000}));
  EXPECT_EQ(module().wash_history_size(), 1u);
  EXPECT_EQ(module().wash_record("7001")->before[0], 1100) << "the newest record counts";
  // The sum of the newest record: 1100 + 700 + 800 + 600 + 1000 = 4200.
  EXPECT_EQ(module().wash_record("7001")->total, 4200);
  // Starting at 1 leaves room for the record of 7001, so the uids 9001 to 9063 fill the history to
  // exactly 64. None of them belongs to the hero's two pets, which does not matter for storing.
  for (std::size_t i = 1; i < PetPillWash::kMaxHistory; ++i)
    washReply(std::to_string(9000 + i), "[]");
  EXPECT_EQ(module().wash_history_size(), PetPillWash::kMaxHistory);
  expectError("PetCultivate/wash_pet: the wash history holds 64 pets; the record of pet 123 is dropped");
  // A full history drops the newcomer and reports it, rather than pushing out an older pending
  // wash. The reply itself still succeeds.
  EXPECT_TRUE(washReply("123", "[]").ok());
  EXPECT_EQ(module().wash_record("123"), nullptr);
  EXPECT_TRUE(washReply("7001", "[]").ok()) << "a pet it holds is still replaced";
  EXPECT_EQ(module().wash_record("7001")->total, 0);
}

// The uid must be the plain decimal form of an unsigned 64-bit number. A leading zero, a sign, a
// trailing space or letters would give one pet several spellings or none, so such a record is
// dropped and the reply goes on.
TEST_F(PetPillWashTest, AHistoryUidThatIsNoPetsIdIsTracedAndDropped) {
  twoPets();
  showWash();
  const std::string long_uid(40, '7');
  for (const std::string& uid :
       {std::string("07001"), std::string("-7001"), std::string("7001 "), std::string("abc"), std::string(""),
        std::string("18446744073709551616"), long_uid}) {
    SCOPED_TRACE(uid);
    // The trace repeats at most 32 characters of the uid and marks a cut with dots: the 40 sevens
    // appear as 32 sevens and "...".
    const std::string shown = uid.substr(0, 32) + (uid.size() > 32 ? "..." : "");
    expectError("PetCultivate/wash_pet: the history's uid \"" + shown +
                "\" names no pet; the record is dropped");
    EXPECT_TRUE(washReply(uid, data({1200, 700, 800, 600, 1000})).ok());
    EXPECT_EQ(module().wash_history_size(), 0u);
    EXPECT_EQ(buttons(), (std::array<bool, 3>{true, false, false})) << "refreshed all the same";
  }
  // This is 2^64 - 1. The value one higher is among the rejected ones above, so both sides of the
  // limit are covered.
  EXPECT_TRUE(washReply("18446744073709551615", "[]").ok()) << "the largest id is an id";
  EXPECT_EQ(module().wash_history_size(), 1u);
}

// A host that loads its layer again keeps its windows: the new layer takes the panels it finds in
// the pet window and adds its switch callback once.
TEST(PetPillWashReload, ALayerLoadedAgainTakesThePanelsItFinds) {
  // The host is declared outside the loop and outlives each layer, which is destroyed at the end
  // of its round. The windows therefore pass from one generation to the next.
  sim::SimHost host;
  const sim::SimWindow* panel = nullptr;
  for (int generation = 0; generation < 3; ++generation) {
    Layer layer(host);
    host.attach(layer);
    ASSERT_TRUE(layer.start().ok());
    // The first generation builds the panel and its address is remembered. Later ones must find
    // that same window and not build another beside it.
    if (!panel) panel = host.find("802/1091");
    EXPECT_EQ(host.find("802/1091"), panel);
    // The control outlives the layer together with its callback list, so adding without a check
    // would give 2 in the second round and 3 in the third.
    EXPECT_EQ(host.find("802/1091/伙伴预览")->pet_callbacks.size(), 1u);
    // Showing and hiding runs the bound handlers against the layer now loaded. A binding that no
    // longer works would appear as a failure in the transcript read below.
    host.host_window("802", host::XWIN_EVENT_SHOW);
    host.host_window("802/1091", host::XWIN_EVENT_SHOW);
    host.host_window("802/1091", host::XWIN_EVENT_HIDE);
  }
  for (const sim::Event& e : host.transcript().events())
    EXPECT_NE(e.kind, "failure") << e.text;
}

// ---- colours and rounding -----------------------------------------------------------------------

TEST_F(PetPillWashTest, RoundingAndTheAptitudeColours) {
  struct Round {
    double number;
    std::int64_t decimals;
    double rounded;
  };
  // Halves go up towards positive infinity, not away from zero: 2.5 becomes 3 but -2.5 becomes -2.
  // Scaling 1e300 by 10^15 would pass the largest double, so such a number must come back
  // unchanged.
  const Round rounds[] = {{1.237, 2, 1.24},       {1.234, 2, 1.23}, {2.5, 0, 3},        {-2.5, 0, -2},
                          {1234.5678, 1, 1234.6}, {0.125, 2, 0.13}, {1e300, 15, 1e300}, {7, 15, 7}};
  for (const Round& r : rounds) {
    SCOPED_TRACE(std::to_string(r.number) + " to " + std::to_string(r.decimals));
    EXPECT_DOUBLE_EQ(PetPillWash::round_number(r.number, r.decimals), r.rounded);
    // The global must agree with the C++ function; the scripts' call adds only the checks of its
    // arguments.
    const CallResult result = call("api_round_number", {r.number, r.decimals});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.value, Value(r.rounded));
  }
  EXPECT_DOUBLE_EQ(PetPillWash::aptitude_ratio(1000, 1237), 1.24);
  EXPECT_DOUBLE_EQ(PetPillWash::aptitude_ratio(1000, 1234), 1.23);
  // An average of zero or less gives the ratio 0, which avoids the division and leads to the
  // lowest colour.
  EXPECT_DOUBLE_EQ(PetPillWash::aptitude_ratio(0, 1234), 0);
  EXPECT_DOUBLE_EQ(PetPillWash::aptitude_ratio(-5, 1234), 0);

  struct Colour {
    double average, value;
    host::XColor colour;
  };
  // The ratio is rounded to two places before the colour is chosen, which moves the borders: 744
  // gives 0.74 and green, 749 gives 0.75 and blue. In the same way 595 rounds to 0.60 and is
  // green, while 594 gives 0.59 and is white.
  const Colour colours[] = {
      {1000, 1237, kOrange}, {1000, 749, kBlue},  // 0.749 rounds to the 0.75 of blue
      {1000, 744, kGreen},   {1000, 595, kGreen}, {1000, 594, kWhite}, {0, 500, kWhite},
  };
  for (const Colour& c : colours) {
    SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.average));
    const CallResult result = call("api_get_pet_apt_color", {c.average, c.value});
    ASSERT_TRUE(result.ok()) << result.error;
    // The colour is returned to scripts as a list of three numbers, red, green, blue.
    EXPECT_EQ(result.value, Value(List{c.colour.r, c.colour.g, c.colour.b}));
  }

  // Wrong kinds fail the call.
  for (const char* part : {"api_round_number: number is not a number", "api_round_number: count of decimals",
                           "api_round_number: the count of decimals must be 0 to 15 (got 16)",
                           "api_get_pet_apt_color: average is not a number"})
    expectFailure(part);
  // Four bad calls meet the four expected failures in order: a text as the number, a fraction as
  // the count of decimals, a count above 15, and a text as the average.
  EXPECT_FALSE(call("api_round_number", {"1.5", 2}).ok());
  EXPECT_FALSE(call("api_round_number", {1.5, 2.5}).ok());
  EXPECT_FALSE(call("api_round_number", {1.5, 16}).ok());
  EXPECT_FALSE(call("api_get_pet_apt_color", {"a", 1}).ok());
}

}  // namespace
}  // namespace fl::test
