// The module `Data/Scp/logic/window/workskill/WorkskillSys`: the crafting hub. It owns the script
// message module "WorkskillSys", which every crafting sub-module speaks: it keeps the registry of
// sub-modules, sends each request with the sending sub-module's name in `workskillType`, and hands
// each incoming message to the sub-module that its `workskillType` names. It builds no window. It
// also answers the host's gem inlay feature whether three gems may stand together in one piece of
// equipment (`WorkskillSysOldGemInlayExt`). After its own load-time work it loads its two
// sub-modules, colourful gem making and equipment decomposition.
//
// A sub-module registers while it loads, with the handler its route table gives:
//   hub.AddSubMod({"ColorfulGemMake", sub_routes(WorkskillSys::kModule, kRoutes)});
// and sends through the hub only:
//   hub.MsgDispatch(core::OutRecord{{"msg_code", "RequestCfg"}}, "ColorfulGemMake");
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/module.h"
#include "fl/host/host.h"

namespace fl::growth {

/// The crafting hub `WorkskillSys`.
class WorkskillSys : public core::Module {
 public:
  /// The module's path in the module table, and its two sub-modules in the order it loads them.
  static constexpr std::string_view kPath = "Data/Scp/logic/window/workskill/WorkskillSys";
  static constexpr std::string_view kColorfulGemMakePath = "Data/Scp/logic/window/workskill/ColorfulGemMake";
  static constexpr std::string_view kEquipDecomposePath = "Data/Scp/logic/window/workskill/EquipDecompose";
  /// The script message module every crafting sub-module speaks.
  static constexpr std::string_view kModule = "WorkskillSys";
  /// The global the host's gem inlay feature calls.
  static constexpr std::string_view kOldGemInlayExt = "WorkskillSysOldGemInlayExt";
  /// The notice of a refused gem combination.
  static constexpr std::string_view kCoexistNotice = "多彩宝石不与拥有相同属性的普通宝石共存";

  /// A sub-module as it registers (`subMod`): its name, which travels in its messages as
  /// `workskillType`, and its message handler.
  struct SubMod {
    std::string modName;
    core::MsgHandler MsgHandler;
  };

  /// One row of the gem coexistence table: a colourful gem type and the ordinary gem types it
  /// excludes.
  struct GemExclusion {
    std::int64_t gemType;
    std::array<std::int64_t, 4> excludeGemTypes;
  };
  static const std::array<GemExclusion, 3> kOldGemInlayCfg;

  using Module::Module;
  /// Registers its handler and the coexistence query, then loads its sub-modules.
  void load() override;

  /// Registers a sub-module; one under a name already present replaces it. A record without a
  /// name or a handler is refused with an error line and changes nothing.
  void AddSubMod(SubMod subMod);
  /// Sends a request of a sub-module: the record holds `msg_code` and the payload; the hub writes
  /// `module` and `workskillType` into it (over anything standing there) and sends it. Under a
  /// name no sub-module registered it sends nothing and says so.
  void MsgDispatch(const core::OutRecord& record, std::string_view mod_name) const;
  /// The handler of "WorkskillSys": hands the message to the sub-module its `workskillType`
  /// names; a message that names none is dropped with an information line.
  void MsgHandler(const core::Msg& msg) const;
  /// The gem coexistence rule for the gems of sockets 1 to 3 (id 0: an empty socket) and their
  /// types: false, after the notice, when a colourful gem stands beside an ordinary gem of a type
  /// it excludes.
  bool OldGemInlayExt(const std::array<std::int64_t, 3>& gem_ids,
                      const std::array<std::int64_t, 3>& gem_types) const;

  /// Whether a sub-module of that name is registered.
  bool registered(std::string_view mod_name) const {
    return subModTable_.find(mod_name) != subModTable_.end();
  }

 private:
  // Shared, so a handler that runs keeps its record should its sub-module register again meanwhile.
  std::map<std::string, std::shared_ptr<const SubMod>, std::less<>> subModTable_;
};

}  // namespace fl::growth
