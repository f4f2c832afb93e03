// The crafting windows' fixture: the bundled host data's bag (data/host/crafting.json) with its
// gems (7001 level 3, 7002 level 4, 7003 colourful), materials (7004 x5, 7005, 7010 x2) and
// equipment (7006 level 40 quality 3, 7007 quality 5 with star levels and a gem, 7008 not
// upgradable, 7009 pet equipment level 30), and verbs for the packet views.
#pragma once

#include <string>

#include "growth/colorful_gem_make.h"
#include "growth/equip_decompose.h"
#include "growth/workskill_sys.h"
#include "sim/controls.h"
#include "support/fixture.h"

namespace fl::test {

class CraftingTest : public LayerTest {
 protected:
  static constexpr std::string_view kGemCfg =
      R"({"module":"WorkskillSys","workskillType":"ColorfulGemMake","msg_code":"RequestCfg","cgmCfg":[)"
      R"({"generalGemLv":3,"cutGoods":[{"goodsId":31201,"num":3},{"goodsId":31202,"num":1}],)"
      R"("colorfulGemId":[31111,31112]}]})";
  static constexpr std::string_view kDecomposeCfg =
      R"({"module":"WorkskillSys","workskillType":"EquipDecompose","msg_code":"RequestCfg","config":[)"
      R"({"equipLevel":40,"equipQuality":3,"giveGoods":[{"goodsId":31301,"num":1}],"cutRes":[{"num":2000}]},)"
      R"({"equipLevel":40,"equipQuality":5,"giveGoods":[{"goodsId":31301,"num":3},{"goodsId":31302,"num":1},)"
      R"({"goodsId":31201,"num":2}],"cutRes":[{"num":5000},{"num":7}]}]})";

  growth::WorkskillSys& hub() { return *runtime().module<growth::WorkskillSys>(); }
  growth::ColorfulGemMake& gem() { return *runtime().module<growth::ColorfulGemMake>(); }
  growth::EquipDecompose& decompose() { return *runtime().module<growth::EquipDecompose>(); }

  /// The hero is created anew: every crafting window initialises its view and asks for its
  /// configuration.
  void heroBorn() {
    play(R"({"hero": {"present": false}})");
    play(R"({"hero": {"present": true}})");
  }
  /// A configuration reply of a sub-module: its type and the list field with its JSON.
  void config(std::string_view type, std::string_view list_field, std::string_view list) {
    serverSends(R"({"module":"WorkskillSys","workskillType":")" + std::string(type) +
                R"(","msg_code":"RequestCfg",")" + std::string(list_field) + "\":" + std::string(list) + "}");
  }
  /// A result of a sub-module.
  void finish(std::string_view type, std::string_view success) {
    serverSends(R"({"module":"WorkskillSys","workskillType":")" + std::string(type) +
                R"(","msg_code":"Finish","success":)" + std::string(success) + "}");
  }
  /// The hero is created, the configuration arrives and the host opens the window.
  void ready(host::WindowId wnd) {
    heroBorn();
    serverSends(wnd == growth::ColorfulGemMake::kWndID ? kGemCfg : kDecomposeCfg);
    open(wnd);
  }
  void open(host::WindowId wnd) { play(R"({"show": ")" + std::to_string(wnd) + "\"}"); }

  /// The packet view of a crafting window.
  sim::SimPacketView& view(host::WindowId wnd) {
    return dynamic_cast<sim::SimPacketView&>(control(std::to_string(wnd) + "/背包"));
  }
  /// What the view lists, as the inspect line has it ("[7001:31003 locked, ...]").
  std::string listing(host::WindowId wnd) {
    const std::string line = control(std::to_string(wnd) + "/背包").describe();
    return line.substr(line.find("items=") + 6);
  }
  /// The captions of an item's tooltip, as the buttons line has them ("1 \"放入\"" or "none").
  std::string buttons(host::WindowId wnd, std::uint64_t uid) {
    play(R"({"tooltip": ")" + std::to_string(wnd) + R"(/背包", "uid": )" + std::to_string(uid) + "}");
    return events("buttons").back();
  }
  /// The player puts a bag item into the window with its tooltip's first button.
  void put(host::WindowId wnd, std::uint64_t uid, int button = 1) {
    buttons(wnd, uid);
    play(R"({"press": ")" + std::to_string(wnd) + R"(/背包", "button": )" + std::to_string(button) + "}");
  }
  /// The tooltip click callback called as the host would, for an item that need not be listed.
  void click_callback(host::WindowId wnd, std::int64_t button, std::uint64_t uid, host::GoodsId goods) {
    EXPECT_TRUE(
        layer().call(view(wnd).tooltip_click, {button, static_cast<std::int64_t>(uid), goods, 0, 0}).ok());
  }
  /// The sorter's answer for two bag items.
  double order(host::WindowId wnd, std::uint64_t a, std::uint64_t b) {
    double d = 0;
    layer()
        .call(view(wnd).sorter, {static_cast<std::int64_t>(a), static_cast<std::int64_t>(b)})
        .value.get_number(d);
    return d;
  }
  void mouseUp(std::string_view path) { play(R"({"mouseup": ")" + std::string(path) + "\"}"); }
  bool locked(std::uint64_t uid) { return host().hero().bag.entry(host::UID{uid})->locked; }
  /// What a control shows, as its inspect line has it (without its rectangles and handlers).
  std::string look(std::string_view path) { return control(path).shown_state(); }
  /// The notices shown since a mark.
  std::vector<std::string> notices(std::size_t since) { return events("notice", since); }
};

}  // namespace fl::test
