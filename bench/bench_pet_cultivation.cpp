// The washing panel's "wash_pet" reply: the history record of the shown pet read (its uid and the
// five values before the wash) and stored, then the panel drawn: the pet's name, sex, race, combat
// power numeral, level and inner pills, and the six aptitude rows with their changes and arrows.
// The history keeps one record per pet, so a second reply for the same pet allocates nothing.
#include <boost/json.hpp>
#include <string>

#include "support.h"

namespace {

std::string wash_reply() {
  return R"({"module":"PetCultivate","msg_code":"wash_pet","msg":"洗髓完成","msgtype":1,)"
         R"("history":{"uid":"4294967396101","data":[{"propid":47,"val":1200},{"propid":48,"val":700},)"
         R"({"propid":49,"val":800},{"propid":50,"val":600},{"propid":51,"val":1000}]}})";
}

}  // namespace

FL_MESSAGE_BENCHMARK(pet_cultivate_wash_pet, wash_reply, [](fl::bench::Quiet& q) {
  q.login();
  q.host.apply_hero(boost::json::parse(R"({"pets": [{"uid": 4294967396101, "name": "灵猴", "props": {
      "enProp_NPC_MonsterID": 13100, "enProp_NPC_Cur_Growth": 2, "enProp_Sex": 1, "enProp_NPC_Cur_RaceType": 3,
      "enProp_Cur_FightForceValue": 2080, "enProp_Level": 35, "enProp_NPC_Aptitude_Attack": 1250,
      "enProp_NPC_Aptitude_Defence": 690, "enProp_NPC_Aptitude_Magic": 800, "enProp_NPC_Aptitude_ResistMagic": 640,
      "enProp_NPC_Aptitude_HP": 1000}}]})")
                        .as_object());
  q.host.host_window("802", fl::host::XWIN_EVENT_SHOW);
  q.host.host_window("802/1091", fl::host::XWIN_EVENT_SHOW);
  // The pet's record is stored before the timing starts.
  q.layer.dispatch_script_msg(wash_reply());
});
