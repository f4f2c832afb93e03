// The message module "CommonMsg".
#include "support/fixture.h"

namespace fl::test {
namespace {

// Sends JSON messages as the server would and checks that msg_code picks the action and that a bad
// message affects nothing after it.
class CommonMsgTest : public LayerTest {};

TEST_F(CommonMsgTest, OpenWndHidesThenShowsSoShowHandlersRunAgain) {
  int shows = 0;
  window(1028).iface().SetShowEventHandler2(Function([&](Args) {
    ++shows;
    return Value();
  }));
  serverSends(R"({"module":"CommonMsg","msg_code":"OpenWnd","wndID":1028})");
  EXPECT_TRUE(window(1028).visible);
  EXPECT_EQ(shows, 1);

  // The mark leaves out the events of the first OpenWnd, so only the second one is compared.
  const auto before = mark();
  serverSends(R"({"module":"CommonMsg","msg_code":"OpenWnd","wndID":1028})");
  EXPECT_EQ(shows, 2);
  // The window's own lines (its show reaction also switches its pages).
  std::vector<sim::Event> own;
  for (const sim::Event& e : events_since(before))
    if (e.text == "1028") own.push_back(e);
  // The window was already visible, so the hide must come before the show; that pair is what takes
  // the handler count from 1 to 2.
  EXPECT_EQ(own, (std::vector<sim::Event>{{"hide", "1028"}, {"show", "1028"}}));
}

TEST_F(CommonMsgTest, UnknownCodeWritesTheErrorLineOnly) {
  expectError("unknown cmd CloseWnd");
  serverSends(R"({"module":"CommonMsg","msg_code":"CloseWnd","wndID":1028})");
  EXPECT_FALSE(window(1028).visible);
}

TEST_F(CommonMsgTest, OpenWndWithoutWindowIdFailsThatCallOnly) {
  expectFailure("CommonMsg/OpenWnd: field 'wndID' is missing");
  // The missing field fails this call, yet the same message with an id succeeds straight
  // afterwards.
  EXPECT_FALSE(serverSends(R"({"module":"CommonMsg","msg_code":"OpenWnd"})").ok());
  EXPECT_TRUE(serverSends(R"({"module":"CommonMsg","msg_code":"OpenWnd","wndID":1028})").ok());
  EXPECT_TRUE(window(1028).visible);
}

}  // namespace
}  // namespace fl::test
