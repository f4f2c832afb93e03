// The daily sign-in's "ShowSignWnd" reply: five rewards read into typed rows, then the page drawn
// (five stamps, five goods names from the goods records, five goods boxes cleared and filled, the
// claim button). The page is shown once in the set-up, so each dispatch repaints a visible page.
// The function-open presentation draws no list from a message.
#include <string>

#include "support.h"

namespace {

std::string show_sign_wnd_text() {
  return R"({"module":"sign","msg_code":"ShowSignWnd","goodsList":[{"goodsID":20001,"num":2},)"
         R"({"goodsID":20002,"num":1},{"goodsID":20003,"num":5},{"goodsID":20004,"num":1},)"
         R"({"goodsID":20005,"num":3}]})";
}

}  // namespace

FL_MESSAGE_BENCHMARK(sign_ShowSignWnd, show_sign_wnd_text, [](fl::bench::Quiet& q) {
  q.login();
  q.host.ShowWnd(820, 1);
});
