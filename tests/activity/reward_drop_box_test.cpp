// The reward preview box 790: a reward preview list from the server ("show_wnd") or from the host
// (`reward_and_drop_box_open`), drawn into the goods boxes with the first selected; the selection
// and its description; the entries left out; the box's hiding.
#include "activity/reward_drop_box.h"

#include <boost/json.hpp>
#include <memory>

#include "support/fixture.h"

namespace fl::test {
namespace {

using activity::RewardAndDropBox;

// Expected lists are padded to this length, so a comparison also covers the boxes behind the last
// reward.
constexpr int kBoxes = 10;  // the layout's goods boxes

// What a goods box shows.
struct Box {
  bool visible;
  host::GoodsId goods;
  std::int64_t count;
  std::int64_t quality;
  bool lit;
  // Comparing whole boxes lets a single EXPECT_EQ cover visibility, goods, count, frame and light;
  // googletest calls PrintTo below to print a readable line on a mismatch.
  friend bool operator==(const Box&, const Box&) = default;
  friend void PrintTo(const Box& b, std::ostream* os) {
    *os << (b.visible ? "shown " : "hidden ") << b.goods << "x" << b.count << " q" << b.quality
        << (b.lit ? " lit" : "");
  }
};
// An emptied box has quality -1, but so does a shown reward sent with frame -1, such as {true,
// 20011, 2, -1, false}; the frame alone does not tell an empty box from a full one.
constexpr Box kEmpty{false, 0, 0, -1, false};

// The cxt goes in as raw JSON, not as a quoted text. A caller that wants a text has to bring its
// own quotes, as the bad-input case "x" does.
std::string show_wnd(std::string_view cxt) {
  return R"({"module":"RewardAndDropBox","msg_code":"show_wnd","cxt":)" + std::string(cxt) + "}";
}

// A record as the host hands one in.
Value record(std::string_view json) {
  return Value(Record(std::make_shared<const boost::json::value>(boost::json::parse(json))));
}

class RewardDropBoxTest : public LayerTest {
 protected:
  // Goods 20011 has a description and 25073 has a name only; the cases where an entry brings no
  // text of its own rest on this difference.
  RewardDropBoxTest() {
    hostData(R"({"goods": [{"id": 20011, "szName": "经验", "strDescDetail": "大量经验，可提升角色等级。"},
                           {"id": 25073, "szName": "金乌丹"}]})");
  }
  RewardAndDropBox& module() { return *layer().module<RewardAndDropBox>(); }
  std::string path(int i) { return "790/物品栏/[" + std::to_string(i) + "]"; }
  // Returns a copy of the control's present state, so a Box taken before a message does not change
  // with the window.
  Box box(int i) {
    const sim::SimWindow& w = control(path(i));
    return {w.visible, w.item_goods, w.item_count, w.item_quality, w.always_light};
  }
  std::vector<Box> boxes() {
    std::vector<Box> out;
    for (int i = 0; i < kBoxes; ++i)
      out.push_back(box(i));
    return out;
  }
  std::string caption() { return control("790/内容").text; }
  std::string desc() { return control("790/描述").markup; }
  // The selection is driven by the mouse-down event on a goods box, not by a click.
  void press(int i) { host().pointer_event(path(i), host::XWIN_EVENT_MOUSEDOWN, std::nullopt); }
};

// n entries of goods 30000 + i, count i + 1, frame 0.
std::string entries(int n) {
  // The numbers run with the index: entries(2) gives goods 30000 with count 1 and the text "第1件",
  // then goods 30001 with count 2 and "第2件". A box's goods, count and text therefore tell which
  // entry it holds.
  std::string out = "[";
  for (int i = 0; i < n; ++i)
    out += (i ? "," : "") + std::string(R"({"vb":[)") + std::to_string(30000 + i) + "," +
           std::to_string(i + 1) + R"(,0],"desc":"第)" + std::to_string(i + 1) + R"(件"})";
  return out + "]";
}

TEST_F(RewardDropBoxTest, ShowWndDrawsTheListAndSelectsTheFirstGoodsBox) {
  struct Case {
    const char* what;
    std::string cxt;
    std::string caption;
    std::vector<Box> shown;  // the first boxes; the rest stay empty and hidden
    std::string desc;
  };
  const Case cases[] = {
      {"frames -1, 0 and 3",
       R"({"name":"血魔窟","rewards":[{"vb":[28017,1,3],"desc":"卓越装备"},{"vb":[20011,2,-1]},{"vb":[25073,5,0]}]})",
       "血魔窟",
       {{true, 28017, 1, 3, true}, {true, 20011, 2, -1, false}, {true, 25073, 5, 0, false}},
       "卓越装备"},
      {"an empty list: the caption only, nothing lit", R"({"name":"空","rewards":[]})", "空", {}, ""},
      {"no name, rewards {}", R"({"rewards":{}})", "", {}, ""},
      {"neither field", "{}", "", {}, ""},
      {"whole numbers written as decimals",
       R"({"name":"x","rewards":[{"vb":[20011.0,3.0,-1.0]}]})",
       "x",
       {{true, 20011, 3, -1, true}},
       "大量经验，可提升角色等级。"},
  };
  // The cases share one window without a reset between them. The empty list comes right after
  // three drawn rewards, so its expectation holds only if the message clears what the one before
  // it drew.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(serverSends(show_wnd(c.cxt)).ok());
    EXPECT_TRUE(window(790).visible);
    EXPECT_EQ(caption(), c.caption);
    std::vector<Box> expected = c.shown;
    // Fills up to ten boxes with the empty state, so one reward is compared as one shown box and
    // nine empty ones.
    expected.resize(kBoxes, kEmpty);
    EXPECT_EQ(boxes(), expected);
    EXPECT_EQ(desc(), c.desc);
  }
}

TEST_F(RewardDropBoxTest, AnOpenBoxIsRefreshedInPlaceWithEveryGoodsTooltipOff) {
  // Twelve entries meet ten boxes. The last box, index 9, holds entry 9, which is goods 30009 with
  // count 10; entries 10 and 11 get no box.
  ASSERT_TRUE(serverSends(show_wnd(R"({"name":"十二件","rewards":)" + entries(12) + "}")).ok());
  // Only as many entries as there are goods boxes are shown and selectable.
  EXPECT_EQ(box(9), (Box{true, 30009, 10, 0, false}));
  // Moves the selection to the last box, so that the refresh below has a light and a description
  // to take back to the first box.
  press(9);
  EXPECT_EQ(desc(), "第10件");
  EXPECT_TRUE(box(9).lit);
  EXPECT_FALSE(box(0).lit);

  // Recording starts after the first drawing, and the mark limits the count to the calls made by
  // the refresh.
  recordHostCalls();
  const std::size_t from = mark();
  ASSERT_TRUE(serverSends(show_wnd(R"({"name":"两件","rewards":)" + entries(2) + "}")).ok());
  std::size_t tooltips_off = 0;
  for (const std::string& call : events("hostcall", from))
    if (call.find("SetShowToolTip(false)") != std::string::npos) ++tooltips_off;
  // The refresh brings two rewards, yet ten tooltips are switched off: the boxes without goods are
  // handled as well.
  EXPECT_EQ(tooltips_off, static_cast<std::size_t>(kBoxes));
  EXPECT_EQ(caption(), "两件");
  EXPECT_EQ(box(1), (Box{true, 30001, 2, 0, false}));
  EXPECT_EQ(box(2), kEmpty) << "emptied and hidden";
  EXPECT_EQ(box(9), kEmpty);
  EXPECT_TRUE(box(0).lit);
  EXPECT_EQ(desc(), "第1件");
}

TEST_F(RewardDropBoxTest, SelectionShowsTheEntrysTextOrTheGoodsOwnDescription) {
  ASSERT_TRUE(
      serverSends(
          show_wnd(R"j({"name":"x","rewards":[{"vb":[28017,1,3],"desc":"#(color,red)卓越#(color,restore)"},
      {"vb":[20011,1,0],"desc":""},{"vb":[20011,1,0]},{"vb":[25073,1,0]},{"vb":[99999,1,0]}]})j"))
          .ok());
  struct Case {
    int pressed;
    std::string desc;
  };
  const Case cases[] = {
      {1, "大量经验，可提升角色等级。"},        // an empty text: the goods' own description
      {2, "大量经验，可提升角色等级。"},        // no text: the same
      {3, ""},                                  // a goods whose record has no description
      {4, ""},                                  // a goods the configuration lacks
      {0, "#(color,red)卓越#(color,restore)"},  // the entry's markup as it is
  };
  // Box 0 is lit by the opening, so the presses start at 1 and come back to 0 at the end. That
  // shows the first box losing its light and getting it again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressed);
    press(c.pressed);
    EXPECT_EQ(desc(), c.desc);
    // Exactly one of the five filled boxes is lit after a press, the pressed one.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(box(i).lit, i == c.pressed) << i;
  }
}

TEST_F(RewardDropBoxTest, TheHostOpensTheBoxWithARecordOrNothing) {
  ASSERT_TRUE(
      call("reward_and_drop_box_open", {record(R"({"name":"签到奖励","rewards":[{"vb":[20011,2,0]}]})")})
          .ok());
  EXPECT_TRUE(window(790).visible);
  EXPECT_EQ(caption(), "签到奖励");
  EXPECT_EQ(box(0), (Box{true, 20011, 2, 0, true}));
  // The module keeps the list it has shown; the pointer is set while there is one and null after
  // an opening without a list.
  ASSERT_NE(module().mc_cxt(), nullptr);
  EXPECT_EQ(module().mc_cxt()->rewards.size(), 1u);

  // Nothing, or a "show_wnd" without its list: the empty box, whose goods boxes select nothing.
  for (const char* how : {"host", "server"}) {
    SCOPED_TRACE(how);
    // A filled box comes first and is then hidden by hand. The empty caption, empty boxes and
    // visible window below must therefore come from the call under test, not from an untouched
    // window.
    ASSERT_TRUE(
        call("reward_and_drop_box_open", {record(R"({"name":"a","rewards":[{"vb":[20011,2,0]}]})")}).ok());
    window(790).visible = false;
    const CallResult r = std::string_view(how) == "host"
                             ? call("reward_and_drop_box_open")
                             : serverSends(R"({"module":"RewardAndDropBox","msg_code":"show_wnd"})");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(window(790).visible);
    EXPECT_EQ(caption(), "");
    EXPECT_EQ(boxes(), std::vector<Box>(kBoxes, kEmpty));
    EXPECT_EQ(desc(), "");
    EXPECT_EQ(module().mc_cxt(), nullptr);
    // With no list kept, a press on a goods box neither lights it nor writes a description.
    press(0);
    EXPECT_FALSE(box(0).lit);
    EXPECT_EQ(desc(), "");
  }
}

TEST_F(RewardDropBoxTest, BadEntriesAreLeftOutWithAnErrorAndTheOthersMoveUp) {
  // The errors are announced before the message that causes them. Their indexes count positions in
  // the list as sent, so the entry without 'vb' is rewards[7] although just two entries are drawn.
  expectError(
      "RewardAndDropBox: reward entry left out: field 'cxt/rewards[0]' is not a record (got an integer)");
  expectError(
      "RewardAndDropBox: reward entry left out: cxt/rewards[2]: field 'vb' is not three numbers (got 2)");
  expectError(
      "RewardAndDropBox: reward entry left out: field 'cxt/rewards[3]/vb[1]' is not an integer (got a text)");
  expectError(
      "RewardAndDropBox: reward entry left out: field 'cxt/rewards[4]/vb[0]' is not an integer (got the "
      "number 1.5)");
  expectError(
      "RewardAndDropBox: reward entry left out: cxt/rewards[5]: field 'desc' is not a text (got an integer)");
  expectError("RewardAndDropBox: reward entry left out: cxt/rewards[7]: field 'vb' is missing");
  // Eight entries go in and two are good, at positions 1 and 6. They land in boxes 0 and 1, so a
  // box index is not the index in the server's list.
  ASSERT_TRUE(
      serverSends(show_wnd(R"({"name":"x","rewards":[7,{"vb":[20011,1,0]},{"vb":[1,2]},{"vb":[1,"2",3]},
      {"vb":[1.5,1,0]},{"vb":[1,1,0],"desc":5},{"vb":[25073,4,-1],"desc":"好"},{"desc":"无"}]})"))
          .ok());
  EXPECT_EQ(box(0), (Box{true, 20011, 1, 0, true}));
  EXPECT_EQ(box(1), (Box{true, 25073, 4, -1, false}));
  EXPECT_EQ(box(2), kEmpty);
  // The selection follows the moved-up order: box 1 gives the text of the entry sent at position
  // 6.
  press(1);
  EXPECT_EQ(desc(), "好");
}

TEST_F(RewardDropBoxTest, BadInputFailsTheCallAndTheBoxKeepsWhatItShowed) {
  // A good list is shown first as the state that the failing calls below have to leave alone.
  ASSERT_TRUE(serverSends(show_wnd(R"({"name":"原样","rewards":[{"vb":[20011,1,0]}]})")).ok());
  struct Case {
    const char* what;
    // The call is wrapped in a function so that it runs inside the loop, after its failure text
    // has been announced and the window hidden.
    std::function<CallResult()> act;
    std::string failure;
  };
  const Case cases[] = {
      {"a text for the host's list", [&] { return call("reward_and_drop_box_open", {"血魔窟"}); },
       "reward_and_drop_box_open: the reward list is not a record (got text)"},
      {"a number for the host's list", [&] { return call("reward_and_drop_box_open", {5}); },
       "reward_and_drop_box_open: the reward list is not a record (got integer)"},
      {"a JSON list for the host's list", [&] { return call("reward_and_drop_box_open", {record("[1]")}); },
       "reward_and_drop_box_open: the reward list is not a record"},
      {"cxt a text", [&] { return serverSends(show_wnd(R"("x")")); },
       "RewardAndDropBox/show_wnd: field 'cxt' is not a record (got a text)"},
      {"a name that is no text", [&] { return serverSends(show_wnd(R"({"name":3,"rewards":[]})")); },
       "RewardAndDropBox/show_wnd: cxt: field 'name' is not a text (got an integer)"},
      {"rewards a record with fields",
       [&] { return serverSends(show_wnd(R"({"rewards":{"1":{"vb":[1,1,1]}}})")); },
       "RewardAndDropBox/show_wnd: cxt: field 'rewards' is not a list (got a record)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectFailure(c.failure);
    // Hidden by hand, so a failing call that still showed the window would be noticed.
    window(790).visible = false;
    EXPECT_FALSE(c.act().ok());
    EXPECT_FALSE(window(790).visible);
    EXPECT_EQ(caption(), "原样");
    EXPECT_EQ(box(0), (Box{true, 20011, 1, 0, true}));
    // The kept list survives too, not just the drawing: a bad list must not replace it halfway, or
    // later presses would no longer match the boxes on screen.
    ASSERT_NE(module().mc_cxt(), nullptr);
    EXPECT_EQ(module().mc_cxt()->name, "原样");
  }
  // The next call works.
  ASSERT_TRUE(serverSends(show_wnd(R"({"name":"新"})")).ok());
  EXPECT_EQ(caption(), "新");
}

TEST_F(RewardDropBoxTest, FocusLossAndTheCloseButtonHideTheBoxAndUnknownCodesAreTraced) {
  for (const char* how : {"deactivate", "close"}) {
    SCOPED_TRACE(how);
    // Reopened in each round, so the hiding is the work of the way under test and not left over
    // from the round before.
    ASSERT_TRUE(serverSends(show_wnd(R"({"name":"x"})")).ok());
    if (std::string_view(how) == "close")
      click("790/关闭按钮");
    else
      host().host_window("790", host::XWIN_EVENT_DEACTIVATE);
    EXPECT_FALSE(window(790).visible);
  }
  // An unknown code leaves a trace but is no failure; the call still returns ok.
  expectError("unknown cmd close_wnd");
  EXPECT_TRUE(serverSends(R"({"module":"RewardAndDropBox","msg_code":"close_wnd"})").ok());
}

}  // namespace
}  // namespace fl::test
