#include "growth/workskill_sys.h"

#include <algorithm>

namespace fl::growth {

// ---- tables -------------------------------------------------------------------------------------

// The colourful gems (types 11 to 13) and the ordinary gem types each may not stand beside.
const std::array<WorkskillSys::GemExclusion, 3> WorkskillSys::kOldGemInlayCfg = {{
    {11, {1, 5, 9, 10}},
    {12, {2, 6, 7, 8}},
    {13, {1, 2, 3, 4}},
}};

// ---- load ---------------------------------------------------------------------------------------

void WorkskillSys::load() {
  rt().reg_module_msg_handler(kModule, [this](const core::Msg& msg) { MsgHandler(msg); });
  global(kOldGemInlayExt, [this](const Args& a) {
    // (actor id, gem ids of sockets 1 to 3, gem types of sockets 1 to 3); the actor is not used.
    const std::array<std::int64_t, 3> ids = {a[1].to_integer("WorkskillSysOldGemInlayExt: gem id 1"),
                                             a[2].to_integer("WorkskillSysOldGemInlayExt: gem id 2"),
                                             a[3].to_integer("WorkskillSysOldGemInlayExt: gem id 3")};
    const std::array<std::int64_t, 3> types = {a[4].to_integer("WorkskillSysOldGemInlayExt: gem type 1"),
                                               a[5].to_integer("WorkskillSysOldGemInlayExt: gem type 2"),
                                               a[6].to_integer("WorkskillSysOldGemInlayExt: gem type 3")};
    return Value(OldGemInlayExt(ids, types));
  });
  // The hub is complete before the first sub-module registers with it. A sub-module the table
  // builds that did not register (its load failed) is said once more here.
  for (const auto& [path, mod_name] : {std::pair{kColorfulGemMakePath, std::string_view("ColorfulGemMake")},
                                       std::pair{kEquipDecomposePath, std::string_view("EquipDecompose")}}) {
    rt().load_module_reporting(path);
    hook_wanted(path, rt().has_loader(path), registered(mod_name), "crafting hub", "sub-module record");
  }
}

// ---- the registry and the two directions --------------------------------------------------------

void WorkskillSys::AddSubMod(SubMod subMod) {
  if (subMod.modName.empty() || !subMod.MsgHandler) {
    // A handler is no JSON value: the line names it as present or leaves it out.
    core::OutRecord written{{"modName", subMod.modName}};
    if (subMod.MsgHandler) written.set("MsgHandler", "function");
    trace_error("WorkskillSys error.AddSubMod() subMod format is wrong:" + written.text());
    return;
  }
  std::string name = subMod.modName;
  subModTable_.insert_or_assign(std::move(name), std::make_shared<const SubMod>(std::move(subMod)));
}

void WorkskillSys::MsgDispatch(const core::OutRecord& record, std::string_view mod_name) const {
  if (!registered(mod_name)) {
    trace("WorkskillSys error.MsgDispatch() unknown workskill type:" + std::string(mod_name));
    return;
  }
  // The envelope first, then the record's own fields; an envelope field it holds is replaced.
  core::OutRecord message{{"module", kModule}, {"workskillType", mod_name}};
  for (const auto& [key, value] : record.fields())
    if (key != "module" && key != "workskillType") message.set(key, value);
  host().g_pGlobal().SendScriptMsg(message.text());
}

void WorkskillSys::MsgHandler(const core::Msg& msg) const {
  if (core::field_kind(msg, "workskillType") == core::MsgKind::Text) {
    auto it = subModTable_.find(core::field<std::string_view>(msg, "workskillType"));
    if (it != subModTable_.end()) {
      const std::shared_ptr<const SubMod> held = it->second;
      held->MsgHandler(msg);
      return;
    }
  }
  trace("WorkskillSys error.MsgHandler() unknown workskill type:" + core::field_text(msg, "workskillType"));
}

// ---- the gem coexistence query ------------------------------------------------------------------

bool WorkskillSys::OldGemInlayExt(const std::array<std::int64_t, 3>& gem_ids,
                                  const std::array<std::int64_t, 3>& gem_types) const {
  for (std::size_t socket = 0; socket < 3; ++socket) {
    if (gem_ids[socket] == 0) continue;
    const auto row = std::find_if(kOldGemInlayCfg.begin(), kOldGemInlayCfg.end(),
                                  [&](const GemExclusion& r) { return r.gemType == gem_types[socket]; });
    if (row == kOldGemInlayCfg.end()) continue;
    // The other two sockets count by their types alone, an empty one included.
    for (const std::size_t other : {(socket + 1) % 3, (socket + 2) % 3}) {
      const auto& excluded = row->excludeGemTypes;
      if (std::find(excluded.begin(), excluded.end(), gem_types[other]) != excluded.end()) {
        notice(kCoexistNotice);
        return false;
      }
    }
  }
  return true;
}

}  // namespace fl::growth
