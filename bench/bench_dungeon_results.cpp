// The dungeon result windows: the hard-mode summary's opening with a full `pickItemList` (sixteen
// goods, one per goods box) and the pet-paradise success's with eight, each read whole and drawn
// after emptying both forms' boxes; and the treasure-card box's opening, which puts the cards face
// down and refreshes the scroll block from the bag. None keeps anything past the message.
#include <boost/json.hpp>
#include <string>

#include "support.h"

namespace {

boost::json::object picked(int n) {
  boost::json::object goods;
  for (int i = 0; i < n; ++i)
    goods[std::to_string(24001 + 7 * i)] = 1 + i % 5;
  return goods;
}

std::string hard_leaving_text() {
  return boost::json::serialize(boost::json::object{{"module", "activity_hard_leaving"},
                                                    {"msg_code", "ShowActivityHardLeavingWnd"},
                                                    {"expValue", 1286000},
                                                    {"pickItemList", picked(16)}});
}

std::string pet_success_text() {
  return boost::json::serialize(boost::json::object{{"module", "petparadise_reward_wnd"},
                                                    {"msg_code", "ShowPetParadiseSuccessRewardWnd"},
                                                    {"petparadiseLevel", 7},
                                                    {"acquiredpoints", 360},
                                                    {"expValue", 254000},
                                                    {"pickItemList", picked(8)}});
}

std::string card_box_text() {
  return R"({"module":"activity_box","msg_code":"ShowActivityBoxWnd","expValue":125000})";
}

}  // namespace

FL_MESSAGE_BENCHMARK(activity_hard_leaving_ShowActivityHardLeavingWnd, hard_leaving_text,
                     [](fl::bench::Quiet& q) { q.login(); });
FL_MESSAGE_BENCHMARK(petparadise_reward_wnd_ShowPetParadiseSuccessRewardWnd, pet_success_text,
                     [](fl::bench::Quiet& q) { q.login(); });
FL_MESSAGE_BENCHMARK(activity_box_ShowActivityBoxWnd, card_box_text, [](fl::bench::Quiet& q) { q.login(); });
