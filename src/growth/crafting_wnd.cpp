/*
 * Implements the life of a crafting window around one placed bag item. build creates the controls
 * and the packet view callbacks, join_hub connects them to the hub and the host, and from then on
 * place and ClearLeft move an item in and out as a pair: the lock one sets, the other releases.
 * The item is remembered as uid text rather than as a pointer and is looked up again on use, since
 * it may have left the bag meanwhile. build must run before join_hub, which uses the hub and the
 * packet view it stored.
 */
#include "growth/crafting_wnd.h"

#include <charconv>

#include "core/ui_kit.h"

namespace fl::growth {

// ---- readers ------------------------------------------------------------------------------------

namespace {
constexpr auto kCraftGoodsRow = core::row_reader<CraftGoods>(core::required("goodsId", &CraftGoods::goodsId),
                                                             core::required("num", &CraftGoods::num));
}  // namespace

void read_craft_goods(const core::Msg& row, std::string_view name, std::vector<CraftGoods>& out) {
  core::read_rows(row, name, out, kCraftGoodsRow);
}

// Text must be a complete unsigned decimal number: "123" gives 123, while "", "-1", "12x" and a
// number above 64 bits end in the fault. An integer keeps its bits, so -1 becomes 2^64 - 1.
host::UID packet_uid(const Value& value, std::string_view what) {
  if (const std::string* text = value.if_text()) {
    std::uint64_t id = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), id);
    // The end check is needed because from_chars reports success for "12x" after reading only 12.
    if (!text->empty() && ec == std::errc() && end == text->data() + text->size()) return host::UID{id};
  } else if (const std::optional<std::int64_t> id = core::integer_arg(value)) {
    // A host that carries ids as 64-bit integers hands the ones above 2^63 over as negative numbers.
    return host::UID{static_cast<std::uint64_t>(*id)};
  }
  throw ScriptError(std::string(what) + " is not a uid (got " + std::string(value.kind_name()) + " " +
                    to_text(value) + ")");
}

// ---- the pattern --------------------------------------------------------------------------------

void CraftingWnd::build(const Names& names) {
  // The hub is looked up before the window is created, so a wrong load order fails without leaving
  // a half-built window.
  hub_ = rt().module<WorkskillSys>();
  if (!hub_) throw ScriptError(std::string(name()) + " is loaded without the crafting hub WorkskillSys");
  prompt_ = names.prompt;
  wnd_ = create_window(names.layout, names.id);
  packet_ = need<host::IPacketView>(wnd_, "背包");
  placed_box_ = need<host::IItemViewBox>(wnd_, names.placed_box);
  hint_ = need<host::IHtml>(wnd_, names.hint);
  on_click(need<host::IButton>(wnd_, "btnclose"), [this](const Event&) { wnd_->SetVisible(false); });
  // Hiding does not end the handler: the clearing and shown() still run. Clearing twice does no
  // harm, because the first pass forgets the placed item.
  on_show(wnd_, [this](const Event&) {
    // Nothing can be placed before the configuration is known: the window does not stay open.
    if (!initOk_) wnd_->SetVisible(false);
    ClearLeft();
    shown();
  });
  on_hide(wnd_, [this](const Event&) { ClearLeft(); });

  // The order of these four is fixed by the unpacking in join_hub and by the arguments of Init;
  // swapping two would bind a callback to the wrong role.
  packet_callbacks_ = {
      function(
          [this](const Args& a) { return Value(list_item(a[1].to_integer("XPacketFilter: goods id"))); }),
      function([this](const Args& a) {
        return Value(order(packet_uid(a[0], "XPacketSorter: first uid"),
                           packet_uid(a[1], "XPacketSorter: second uid")));
      }),
      function([this](const Args& a) {
        const std::array<std::string_view, 3> c = captions(a[1].to_integer("XPacketTooltipTxt: goods id"));
        return results(c[0], c[1], c[2]);
      }),
      function([this](const Args& a) {
        press(a[0].to_integer("XPacketTooltipClick: button"), packet_uid(a[1], "XPacketTooltipClick: uid"),
              a[2].to_integer("XPacketTooltipClick: goods id"));
        return Value(true);
      }),
  };
}

void CraftingWnd::join_hub(core::MsgHandler handler) {
  hub_->AddSubMod({std::string(name()), std::move(handler)});
  host().g_pGlobal().GetEventServer().onAction(
      host::make_msgid(host::CIRCULTYPE_CSC, host::MSG_ACTION_HERO_BORN), function([this](const Args&) {
        const auto& [filter, sorter, tooltip_text, tooltip_click] = packet_callbacks_;
        packet_->Init(filter, sorter, tooltip_text, tooltip_click);
        dispatch(core::OutRecord{{"msg_code", "RequestCfg"}});
        return Value();
      }));
}

// Needs the controls from build. The unlock comes before placed_ is reset because the stored uid
// is the only way back to the bag entry.
void CraftingWnd::ClearLeft() {
  if (placed_) {
    host::IPacketPart* items = bag();
    if (host::IContainerGoods* entry =
            items ? items->GetContainerGoods2(host().core().strToUID(*placed_)) : nullptr)
      entry->SetLock(false);
  }
  placed_.reset();
  placed_box_->ClearItem();
  hint_->Clear();
  hint_->ParseContext(prompt_);
  reset_slots();
}

// Callers must fill their own slots after this call, since the ClearLeft at its start also runs
// reset_slots and would wipe them.
void CraftingWnd::place(host::UID uid) {
  ClearLeft();
  placed_ = uid.ToString();
  placed_box_->SetItem(uid);
  host::IPacketPart* items = bag();
  if (host::IContainerGoods* entry = items ? items->GetContainerGoods2(uid) : nullptr) entry->SetLock(true);
  hint_->Clear();
}

void CraftingWnd::on_finish(const core::Msg& msg) {
  // The kind is tested before the value is read, so a reply whose "success" is absent or not a
  // Boolean counts as no success.
  if (core::field_kind(msg, "success") == core::MsgKind::Boolean && core::field<bool>(msg, "success"))
    ClearLeft();
}

// ---- host helpers -------------------------------------------------------------------------------

host::IPacketPart* CraftingWnd::bag() const {
  host::IHero* hero = host().core().getHero();
  return hero ? hero->GetPacketPart() : nullptr;
}

host::IGoods* CraftingWnd::world_goods(host::UID uid) const {
  return host().g_pGlobal().GetClientWorld().GetGoods2(uid);
}

host::IGoods* CraftingWnd::placed_goods() const {
  return placed_ ? world_goods(host().core().strToUID(*placed_)) : nullptr;
}

std::int64_t CraftingWnd::bag_count(host::GoodsId goods) const {
  const host::IPacketPart* items = bag();
  return items ? items->GetDestroyNumByGoodsID(goods) : 0;
}

}  // namespace fl::growth
