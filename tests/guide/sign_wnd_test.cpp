// The daily sign-in: window 821 in frame 820, its five days, the claim and the server's replies.
#include "guide/sign_wnd.h"

#include "support/fixture.h"

namespace fl::test {
namespace {

constexpr std::string_view kClaim = "820/821/领取奖励";
// In seconds, the unit of the clock that now() reads.
constexpr std::int64_t kDay = 86400;

// Takes the bare entries, separated by commas and without brackets, and splices them in unparsed,
// so a test can also send an entry that is incomplete or of the wrong type.
std::string show_sign_wnd(std::string_view entries) {
  return R"({"module":"sign","msg_code":"ShowSignWnd","goodsList":[)" + std::string(entries) + "]}";
}
const std::string kFiveRewards =
    show_sign_wnd(R"({"goodsID":20001,"num":2},{"goodsID":20002,"num":1},{"goodsID":20003,"num":5},)"
                  R"({"goodsID":20004,"num":1},{"goodsID":20005,"num":3})");
constexpr std::string_view kGranted = R"({"module":"sign","msg_code":"SignRewardGetOK"})";

class SignWndTest : public LayerTest {
 protected:
  std::int64_t now() { return host().XDate().GetCurrentVTime(); }
  // Sets the hero's properties and nothing else. The tests send a reply afterwards, and that draws
  // the page from them. Going back a whole day lands on yesterday at any hour.
  void signed_state(std::int64_t days, bool today) {
    setProp(host::enProp_Actor_Sign_Flag, days);
    setProp(host::enProp_Actor_Sign_Last_time, today ? now() : now() - kDay);
  }
  // The controls count from 1, so out[0] is day 1.
  std::vector<bool> stamps() {
    std::vector<bool> out;
    for (int i = 1; i <= 5; ++i)
      out.push_back(control("820/821/已签到" + std::to_string(i)).visible);
    return out;
  }
  // Counts from 0 while label() counts from 1: box(0) and label(1) belong to the same day.
  sim::SimWindow& box(int i) { return control("820/821/viewboxMgr1/[" + std::to_string(i) + "]"); }
  std::string label(int day) { return control("820/821/day" + std::to_string(day)).text; }
};

TEST_F(SignWndTest, StampsAndTheClaimFollowTheCycleAndTodaysSignIn) {
  struct Case {
    std::int64_t days;
    bool today;
    std::vector<bool> stamps;
    bool claim;
  };
  const Case cases[] = {
      {0, false, {false, false, false, false, false}, true},
      {2, false, {true, true, false, false, false}, true},
      {3, true, {true, true, true, false, false}, false},
      {5, false, {false, false, false, false, false}, true},  // a finished cycle shows empty
      {5, true, {true, true, true, true, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.days) + (c.today ? " signed today" : " not today"));
    // A new start for each case, so that no stamp of the case before is left when the hidden state
    // is checked.
    restart();
    EXPECT_EQ(stamps(), std::vector<bool>(5, false)) << "hidden after building";
    signed_state(c.days, c.today);
    serverSends(kFiveRewards);
    EXPECT_EQ(stamps(), c.stamps);
    EXPECT_EQ(control(kClaim).enabled, c.claim);
  }
}

TEST_F(SignWndTest, TheClaimAsksTheServerAndHidesTheFrameAtOnceThenTheGrantStamps) {
  signed_state(2, false);
  serverSends(kFiveRewards);
  ASSERT_TRUE(window(820).visible);
  click(kClaim);
  EXPECT_EQ(lastSent("sign"), msg(R"({"module":"sign","msg_code":"GetSignReward"})"));
  EXPECT_FALSE(window(820).visible) << "before any reply";
  EXPECT_FALSE(control("820/821").visible);

  // The grant carries no count, so the new one has to stand in the property before it arrives. The
  // last sign-in still says yesterday, so the claim is not disabled here by the date.
  setProp(host::enProp_Actor_Sign_Flag, 3);
  serverSends(kGranted);
  EXPECT_EQ(stamps(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_FALSE(control(kClaim).enabled);
}

TEST_F(SignWndTest, OpeningTheFrameAsksForTheRewardsAndTheReplyShowsAHiddenPage) {
  host().host_window("820", host::XWIN_EVENT_SHOW);
  EXPECT_TRUE(control("820/821").visible);
  EXPECT_EQ(sentMessages(),
            (std::vector<SentMessage>{msg(R"({"module":"sign","msg_code":"GetSignGoodsList"})")}));
  // If a reply to a visible page opened the frame again, the opening would send another request,
  // and request and reply would follow each other without end.
  serverSends(kFiveRewards);
  EXPECT_EQ(sent().size(), 1u) << "the page was shown: the frame is not opened again";

  host().host_window("820", host::XWIN_EVENT_HIDE);
  serverSends(kFiveRewards);
  EXPECT_TRUE(window(820).visible) << "a reply to a hidden page opens the frame";
  // The second message is the request made by that opening.
  EXPECT_EQ(sent().size(), 2u);
}

TEST_F(SignWndTest, EachRewardTakesItsBoxWithQualityZeroAndItsGoodsName) {
  serverSends(kFiveRewards);
  // The reply holds ids and counts alone; the names come from the goods records.
  const std::string names[] = {"经验丹", "银两袋", "强化石", "伙伴经验丹", "千年仙桃"};
  const std::int64_t counts[] = {2, 1, 5, 1, 3};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(label(i + 1), names[i]);
    EXPECT_EQ(box(i).item_goods, 20001 + i);
    EXPECT_EQ(box(i).item_count, counts[i]);
    EXPECT_EQ(box(i).item_quality, 0);
    EXPECT_FALSE(box(i).item_flag);
  }

  // Two entries, the second a goods without a record, and days 3 to 5 without an entry.
  serverSends(show_sign_wnd(R"({"goodsID":20003,"num":4},{"goodsID":29999,"num":1})"));
  // The place in the list decides the day: 20003 stood on day 3 before and is on day 1 now.
  EXPECT_EQ(label(1), "强化石");
  EXPECT_EQ(label(2), "");
  // A missing record costs the label its name, but the box still gets the id.
  EXPECT_EQ(box(1).item_goods, 29999);
  // These days held 20003 to 20005 from the first reply, so a leftover would show here.
  for (int day = 3; day <= 5; ++day) {
    EXPECT_EQ(label(day), "") << day;
    EXPECT_EQ(box(day - 1).item_goods, 0) << day;
  }

  // Entries past the fifth are not read.
  serverSends(
      show_sign_wnd(R"({"goodsID":20001,"num":1},{"goodsID":20001,"num":1},{"goodsID":20001,"num":1},)"
                    R"({"goodsID":20001,"num":1},{"goodsID":20005,"num":1},{"goodsID":"bad"})"));
  // The sixth entry's id is a text and would fail the reply if it were read. Day 5 was empty
  // before, so its name shows that this reply was applied.
  EXPECT_EQ(label(5), "千年仙桃");
}

TEST_F(SignWndTest, ABadReplyChangesNothingAndOtherCodesAreIgnored) {
  serverSends(kFiveRewards);
  expectFailure("goodsList[1]: field 'num' is missing");
  expectFailure("field 'goodsList' is missing");
  // The first entry is good and differs from what is shown, so the unchanged day 1 below proves
  // that the whole list is read before anything is drawn.
  serverSends(show_sign_wnd(R"({"goodsID":20003,"num":4},{"goodsID":20004})"));
  serverSends(R"({"module":"sign","msg_code":"ShowSignWnd"})");
  EXPECT_EQ(label(1), "经验丹");
  EXPECT_EQ(box(0).item_count, 2);
  serverSends(R"({"module":"sign","msg_code":"SomethingElse"})");
}

TEST_F(SignWndTest, WithoutAHeroTheReplyFailsBeforeShowingAnything) {
  expectFailure("sign: there is no hero");
  // The hero goes after the windows are built, so it is the reply that meets his absence.
  host().apply_hero(boost::json::parse(R"({"present": false})").as_object());
  serverSends(kFiveRewards);
  EXPECT_FALSE(window(820).visible);
  EXPECT_EQ(label(1), "");
}

}  // namespace
}  // namespace fl::test
