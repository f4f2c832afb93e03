/*
 * Reads reward preview lists out of messages and shows them as a caption, a row of goods boxes and
 * one description. The box keeps two lists: a caller fills `next()` through `read_reward_preview`,
 * and `open(true)` swaps it in, redraws and selects the first box. A list from the host is turned
 * into JSON text and decoded, so that it passes through the same reader as a server message. Until
 * `build` has found every control, the drawing methods return at once.
 */
#include "activity/reward_preview.h"

#include <algorithm>
#include <utility>

namespace fl::activity {

namespace {

// One entry of `rewards` into `out`; a fault names what is wrong with it.
void read_entry(const core::Msg& row, RewardPreviewEntry& out) {
  const core::MsgList vb = core::field<core::MsgList>(row, "vb");
  if (vb.size() != 3)
    throw core::FieldError(std::string(row.path()) + ": field 'vb' is not three numbers (got " +
                           std::to_string(vb.size()) + ")");
  // The size check above keeps `i` within these three slots.
  std::int64_t triple[3] = {};
  std::size_t i = 0;
  for (const std::int64_t v : vb.as<std::int64_t>())
    triple[i++] = v;
  const std::optional<std::string_view> desc = core::optional_field<std::string_view>(row, "desc");
  // Written only once every field has been read, so a faulty entry leaves `out` untouched.
  out.goods = triple[0];
  out.count = triple[1];
  out.quality = triple[2];
  out.desc.assign(desc.value_or(std::string_view()));
}

}  // namespace

void read_reward_preview(host::IHost& host, std::string_view who, const core::Msg& list,
                         RewardPreviewList& out) {
  // The caption is stored before `rewards` is read, so a fault there leaves `out` partly new.
  // Callers therefore pass the spare list, not the one on show.
  out.name.assign(core::optional_field<std::string_view>(list, "name").value_or(std::string_view()));
  const std::optional<core::MsgList> rewards = core::optional_field<core::MsgList>(list, "rewards");
  // Sized for the whole list and cut to the entries kept, so a list of the same size reuses every
  // entry's storage.
  out.rewards.resize(rewards ? rewards->size() : 0);
  if (!rewards) return;
  std::size_t kept = 0;
  const auto end = rewards->end();
  for (auto it = rewards->begin(); it != end; ++it) {
    // `kept` advances only after a good read, so the next entry takes a rejected one's slot. With
    // three entries and the second faulty, the third lands in slot 1 and the list is cut to 2.
    try {
      read_entry(*it, out.rewards[kept]);
      ++kept;
    } catch (const core::FieldError& e) {
      std::string line(who);
      line += ": reward entry left out: ";
      line += e.what();
      host.API_TraceError(line);
    }
  }
  out.rewards.resize(kept);
}

// ---- the box ------------------------------------------------------------------------------------

void RewardPreviewBox::build(core::Runtime& rt, host::IWindow& wnd, std::string_view mousedown,
                             std::string_view holder) {
  host::IViewBoxMgr& mgr = core::need<host::IViewBoxMgr>(wnd, "物品栏");
  host::IHtml& desc = core::need<host::IHtml>(wnd, "描述");
  host::ILabel& caption = core::need<host::ILabel>(wnd, "内容");
  std::vector<core::Ref<host::IItemViewBox>> boxes;
  // A negative size counts as no boxes; cast to `size_t` for `reserve` it would become a huge
  // number.
  const int n = std::max(mgr.GetSize(), 0);
  boxes.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    host::IItemViewBox* box = mgr.GetViewBox(i);
    if (!box)
      throw ScriptError("window " + std::to_string(wnd.GetID()) + ": goods box " + std::to_string(i + 1) +
                        " of 物品栏 is missing");
    rt.bind(*box, host::XWIN_EVENT_MOUSEDOWN, mousedown);
    boxes.push_back(core::hold(*box, holder));
  }
  // The members are set only after every control and box was found. A fault above leaves `wnd_`
  // empty, and that is what the other methods test.
  wnd_ = core::hold(wnd, holder);
  vbmgr_ = core::hold(mgr, holder);
  desc_ = core::hold(desc, holder);
  caption_ = core::hold(caption, holder);
  boxes_ = std::move(boxes);
}

void RewardPreviewBox::open(bool with_list) {
  // The list shown before becomes the spare one, and its storage serves the next read. Opening
  // without a list leaves `list_` as it is and only clears `held_`.
  if (with_list) std::swap(list_, next_);
  held_ = with_list;
  refresh();
  if (!wnd_.empty()) wnd_->SetVisible(true);
}

void RewardPreviewBox::hold_empty() noexcept {
  list_.name.clear();
  list_.rewards.clear();
  // From here `shown()` gives an empty list, not null.
  held_ = true;
}

void RewardPreviewBox::refresh() {
  if (wnd_.empty()) return;
  // All boxes are reset, not just the ones about to be filled, since the last list may have been
  // longer.
  for (const core::Ref<host::IItemViewBox>& box : boxes_) {
    box->SetAlwaysLight(false);
    box->ClearItem();
    // The description control stands in for the goods' own tooltip.
    box->SetShowToolTip(false);
    box->SetVisible(false);
  }
  desc_->Clear();
  caption_->setText({});
  if (!held_) return;
  caption_->setText(list_.name);
  const std::size_t n = drawn();
  for (std::size_t i = 0; i < n; ++i) {
    const RewardPreviewEntry& e = list_.rewards[i];
    host::IItemViewBox& box = *boxes_[i];
    box.SetVisible(true);
    // -1 is not passed on as a frame: the shorter call is used for it.
    if (e.quality == -1)
      box.SetItem(e.goods, e.count);
    else
      box.SetItem(e.goods, e.count, false, e.quality);
  }
  // With an empty list this highlights nothing, because `select` walks only the boxes that have an
  // entry.
  if (!boxes_.empty()) select(*boxes_.front());
}

void RewardPreviewBox::select(const host::IWindow& pressed) {
  if (!held_ || wnd_.empty()) return;
  const std::size_t n = drawn();
  for (std::size_t i = 0; i < n; ++i) {
    host::IItemViewBox& box = *boxes_[i];
    // The pressed box is recognised by its address, and its position is also the index of its
    // entry.
    if (&box != &pressed) {
      box.SetAlwaysLight(false);
      continue;
    }
    box.SetAlwaysLight(true);
    desc_->Clear();
    const RewardPreviewEntry& e = list_.rewards[i];
    // The entry's own text comes first, then the goods' configured one; with neither, the
    // description stays blank.
    if (!e.desc.empty()) {
      desc_->ParseContext(e.desc);
    } else if (const host::GoodsConfig* goods = host_.core().getGoodsConfig(e.goods)) {
      if (!goods->strDescDetail.empty()) desc_->ParseContext(goods->strDescDetail);
    }
  }
}

void RewardPreviewBox::hide() {
  if (!wnd_.empty()) wnd_->SetVisible(false);
}

std::size_t RewardPreviewBox::drawn() const noexcept {
  // With 12 rewards and 10 boxes, 10 are drawn; the other two stay in the list unseen.
  return std::min(list_.rewards.size(), boxes_.size());
}

// ---- the module ---------------------------------------------------------------------------------

host::IWindow& RewardPreviewModule::build_box(std::string_view layout, host::WindowId id,
                                              const RewardPreviewNames& names) {
  host::IWindow& wnd = create_window(layout, id);
  box_.build(rt(), wnd, names.mousedown, name());
  bind(wnd, host::XWIN_EVENT_DEACTIVATE, names.deactivate);
  bind(*need<host::IButton>(wnd, "关闭按钮"), host::XWIN_EVENT_CLICK, names.close);
  global_action(names.deactivate, [this] { box_.hide(); });
  global_action(names.close, [this] { box_.hide(); });
  global(names.mousedown, [this](const Args& a) {
    box_.select(Event(a).window());
  });
  // The closure copies the two views, not their characters, so the names handed in must outlive
  // the published callback.
  global(names.open, [this, entry = names.open, who = names.who](const Args& a) {
    open_with_value(rt(), box_, entry, who, a[0]);
  });
  return wnd;
}

// ---- the host's entry points --------------------------------------------------------------------

void open_with_value(core::Runtime& rt, RewardPreviewBox& box, std::string_view entry, std::string_view who,
                     const Value& given) {
  if (given.is_nil()) {
    box.open(false);
    return;
  }
  if (!given.is_record())
    throw ScriptError(std::string(entry) + ": the reward list is not a record (got " +
                      std::string(given.kind_name()) + ")");
  const core::MsgDecoder::Decoded decoded = rt.decode(core::json_text(given));
  // `list` points to the record held by `decoded`, so `decoded` must live until the read is done.
  const core::Msg* list = decoded.record();
  if (!list)
    throw ScriptError(std::string(entry) +
                      ": the reward list is not a record (got a JSON value of another kind)");
  read_reward_preview(rt.host(), who, *list, box.next());
  box.open(true);
}

}  // namespace fl::activity
