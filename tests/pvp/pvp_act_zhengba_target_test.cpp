// The hegemony title rewards (1086): their requests on the shows of 1028 and 1086, the titles'
// images scaled to one width, the headline, claim states and claims, the contest page's title
// button, and the replies that are dropped or do not read.
#include "pvp/pvp_act_zhengba_target.h"

#include "support/fixture.h"

namespace fl::test {
namespace {

using pvp::ZBTargetClient;

constexpr std::string_view kRequest = R"({"module":"ACT_ZB_TARGET_GIFT","msg_code":"get_gift_cfg"})";
constexpr std::string_view kStatusRequest =
    R"({"module":"ACT_ZB_TARGET_GIFT","msg_code":"get_gift_cfg","only_need_status":true})";

// A title row: its id, claim state and icon (0 for none); its reward is honour, 500 a step.
std::string title(std::int64_t id, int canget, std::int64_t icon) {
  // An icon of 0 leaves the field out rather than sending 0. The reward ends in .5 so that the
  // panels show the headline dropping the fraction: id 1 sends 500.5 and is drawn as 500.
  return R"({"id":)" + std::to_string(id) + R"(,"canget":)" + std::to_string(canget) +
         (icon ? R"(,"iconId":)" + std::to_string(icon) : std::string()) + R"(,"description":"第)" +
         std::to_string(id) + R"(名","rewards":[{"rewardtype":"money","id":30,"nums":)" + std::to_string(id * 500) +
         ".5}]}";
}

class ZhengbaTargetTest : public LayerTest {
 protected:
  ZBTargetClient& titles() { return *layer().module<ZBTargetClient>(); }
  CallResult reply(std::initializer_list<std::string> rows, bool status_only = false) {
    std::string list;
    for (const std::string& r : rows)
      list += (list.empty() ? "" : ",") + r;
    // The flag sits beside target_table, and the rows have the same shape either way, so a
    // status-only reply can carry ids that the cached table must not take over.
    return serverSends(R"({"module":"ACT_ZB_TARGET_GIFT","msg_code":"get_gift_cfg","target_table":{"gifts":[)" +
                       list + "]}" + (status_only ? R"(,"only_need_status":true)" : "") + "}");
  }
  std::string at(int panel) { return "1086/礼包列表/[" + std::to_string(panel - 1) + "]"; }
  /// A panel (from 1): "hidden", or image | goal | headline | stamp | button.
  std::string panel(int n) {
    // A hidden panel's children are not read, as they may still hold what an earlier table drew.
    if (!control(at(n)).visible) return "hidden";
    const sim::SimWindow& button = control(at(n) + "/领取按钮");
    return control(at(n) + "/称号图片").bitmap + " | " + control(at(n) + "/条件").markup + " | " +
           control(at(n) + "/金币值").markup + " | " + (control(at(n) + "/已领图片").visible ? "stamp" : "-") +
           " | " + (!button.visible ? "-" : button.enabled ? "enabled" : "disabled");
  }
  bool highlight() { return control("1028/1080/称号").playing; }
};

TEST_F(ZhengbaTargetTest, TheWindowStartsHiddenWithNumberedClaimButtons) {
  EXPECT_FALSE(window(1086).visible);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(panel(n), "hidden") << n;
    EXPECT_EQ(control(at(n) + "/领取按钮").tag1, n) << n;
  }
  EXPECT_EQ(titles().window(), &window(1086).iface());
}

// Which request goes out depends on whether a table is cached, not on which window is shown: until
// a full reply has been read the whole table is asked for, afterwards the states only.
TEST_F(ZhengbaTargetTest, ShowsOf1028And1086AskForTheTableThenForStatesOnly) {
  host().ShowWnd(1028, 1);
  EXPECT_EQ(sentMessages().back(), msg(kRequest)) << "after the PvP window's own request";
  EXPECT_EQ(sentMessages()[sent().size() - 2], msg(R"({"module":"zhengba","msg_code":"open_mainwnd"})"));
  host().ShowWnd(1086, 1);
  EXPECT_EQ(lastSent("ACT_ZB_TARGET_GIFT"), msg(kRequest)) << "no table yet";
  ASSERT_TRUE(reply({title(1, 0, 8601)}).ok());
  host().ShowWnd(1086, 0);
  host().ShowWnd(1086, 1);
  EXPECT_EQ(lastSent("ACT_ZB_TARGET_GIFT"), msg(kStatusRequest));
  host().ShowWnd(1028, 0);
  host().ShowWnd(1028, 1);
  EXPECT_EQ(lastSent("ACT_ZB_TARGET_GIFT"), msg(kStatusRequest));
  click("1086/btn_close");
  EXPECT_FALSE(window(1086).visible);
}

TEST_F(ZhengbaTargetTest, ATableDrawsOnePanelPerTitleWithItsImageScaledTo120Pixels) {
  // Icon widths: 8601 240 and 8605 120 in the host data, 8609 of width 0, 8610 the host lacks.
  hostData(R"({"answers": {"GetWidth": {"icon:8609": 0}, "RequestIcon2": {"8610": false}}})");
  // An earlier image, so that the refused icon 8610 can be seen to leave the bitmap untouched.
  control(at(4) + "/称号图片").bitmap = "旧";
  ASSERT_TRUE(reply({title(1, 0, 8601), title(2, 1, 8605), title(3, 2, 8609), title(4, 1, 8610)}).ok());
  // The factor is 120 divided by the icon's width: 240 gives 0.5 and 120 gives 1, and a width of 0
  // must not be divided by. State 0 draws a disabled button, 1 an enabled one, and 2 the stamp
  // with no button.
  EXPECT_EQ(panel(1), "icon:8601 x0.5,0.5 | 第1名 | 500#(image,8507) | - | disabled");
  EXPECT_EQ(panel(2), "icon:8605 x1,1 | 第2名 | 1000#(image,8507) | - | enabled");
  EXPECT_EQ(panel(3), "icon:8609 x1,1 | 第3名 | 1500#(image,8507) | stamp | -") << "no width: drawn unscaled";
  EXPECT_EQ(panel(4), "旧 | 第4名 | 2000#(image,8507) | - | enabled") << "an icon the host lacks";
  EXPECT_EQ(panel(5), "hidden");
  EXPECT_TRUE(highlight());

  // Three rows: the fourth and fifth panels hidden; a row without an icon keeps the image it had.
  ASSERT_TRUE(reply({title(5, 2, 8602), title(6, 0, 0), title(7, 2, 8603)}).ok());
  // Panels are reused by position, so the second keeps 8605 and its scale of 1 from the table
  // before, although it now shows title 6.
  EXPECT_EQ(panel(1), "icon:8602 x0.5,0.5 | 第5名 | 2500#(image,8507) | stamp | -");
  EXPECT_EQ(panel(2), "icon:8605 x1,1 | 第6名 | 3000#(image,8507) | - | disabled");
  EXPECT_EQ(panel(3), "icon:8603 x0.75,0.75 | 第7名 | 3500#(image,8507) | stamp | -");
  EXPECT_EQ(panel(4), "hidden");
  EXPECT_EQ(panel(5), "hidden");
  EXPECT_FALSE(highlight()) << "nothing claimable";
}

// Status rows are matched by position, not by id: 99 and 98 change the first and second titles,
// the third keeps its state because the reply has no third row, and the claim on panel 2 sends 12
// from the cached table.
TEST_F(ZhengbaTargetTest, AStatusOnlyReplyChangesTheRowsItCarriesAndClaimsSendTheCachedId) {
  ASSERT_TRUE(reply({title(11, 1, 8601), title(12, 0, 8602), title(13, 1, 8603)}).ok());
  ASSERT_TRUE(reply({title(99, 2, 0), title(98, 1, 0)}, true).ok());
  EXPECT_EQ(panel(1), "icon:8601 x0.5,0.5 | 第11名 | 5500#(image,8507) | stamp | -");
  EXPECT_EQ(panel(2), "icon:8602 x0.5,0.5 | 第12名 | 6000#(image,8507) | - | enabled");
  EXPECT_EQ(panel(3), "icon:8603 x0.75,0.75 | 第13名 | 6500#(image,8507) | - | enabled");
  host().ShowWnd(1086, 1);
  click(at(2) + "/领取按钮");
  EXPECT_EQ(lastSent("ACT_ZB_TARGET_GIFT"), msg(R"({"module":"ACT_ZB_TARGET_GIFT","msg_code":"get_gift","gift_id":12})"));
  EXPECT_EQ(panel(2), "icon:8602 x0.5,0.5 | 第12名 | 6000#(image,8507) | - | enabled") << "a claim changes nothing";
  // States 2, 2 and 0 leave no title at 1, the one state that keeps the highlight playing.
  ASSERT_TRUE(reply({title(0, 2, 0), title(0, 2, 0), title(0, 0, 0)}, true).ok());
  EXPECT_FALSE(highlight());
}

TEST_F(ZhengbaTargetTest, AStatusOnlyReplyWithoutATableOrAReplyThatDoesNotReadChangesNothing) {
  // Set by hand so that the drop can be seen: if the reply's single state of 0 were applied, the
  // highlight would stop.
  control("1028/1080/称号").playing = true;
  ASSERT_TRUE(reply({title(1, 0, 8601)}, true).ok());
  EXPECT_EQ(titles().gifts().table(), nullptr);
  EXPECT_EQ(panel(1), "hidden");
  EXPECT_TRUE(highlight()) << "dropped: the highlight as it was";

  ASSERT_TRUE(reply({title(1, 1, 8601)}).ok());
  const std::string before = panel(1);
  // Paths count from 0, so gifts[1] is the second row. The first row of that reply reads well, yet
  // panel 1 stays as it was: a table is read whole before any of it is used.
  expectFailure("ACT_ZB_TARGET_GIFT/get_gift_cfg: target_table/gifts[1]: field 'canget' is missing");
  expectFailure("ACT_ZB_TARGET_GIFT/get_gift_cfg: target_table/gifts[0]: field 'iconId' is not");
  EXPECT_FALSE(reply({title(2, 0, 8602), R"({"id":3})"}).ok());
  EXPECT_FALSE(reply({R"({"id":2,"canget":0,"iconId":"8602"})"}).ok());
  EXPECT_EQ(panel(1), before);
  EXPECT_TRUE(highlight());
  // An unknown code is traced as an error but the call itself succeeds, unlike a reply that does
  // not read.
  expectError("unknown cmd get_gift");
  EXPECT_TRUE(serverSends(R"({"module":"ACT_ZB_TARGET_GIFT","msg_code":"get_gift"})").ok());
}

}  // namespace
}  // namespace fl::test
