/*
 * Fills the reward slots and the position dots of a tab from controls gathered beforehand.
 * `collect` must run first, as it finds the controls by name and stores handles to them; `draw`,
 * `press` and `show_first` then work on those handles by index. Collecting again replaces the
 * earlier handles.
 */
#include "activity/tab_parts.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "activity/activity_client.h"
#include "core/module.h"

namespace fl::activity {

void RewardSlots::collect(host::IWindow& tab, std::string_view holder) {
  host::IPanelMgr& rewards = core::need<host::IPanelMgr>(tab, "reward_mgr", holder);
  slots_.clear();
  panels_.clear();
  for (int i = 0, n = rewards.GetPanelCount(); i < n; ++i) {
    host::IWindow* panel = rewards.GetPanelWnd(i);
    // A missing panel is skipped without leaving a gap, so slot numbers count the panels found and
    // may differ from the manager's own.
    if (!panel) continue;
    slots_.push_back(Slot{core::need<host::IStaticBitmap>(*panel, "reward_icon", holder),
                          core::need<host::IStaticBitmap>(*panel, "reward_quality", holder)});
    panels_.push_back(core::hold(*panel, holder));
  }
}

void RewardSlots::draw(std::span<const RewardInfo> rewards, IconForm form) const {
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    const Slot& slot = slots_[k];
    if (k >= rewards.size()) {
      slot.icon->SetVisible(false);
      slot.quality->SetVisible(false);
      slot.icon->SetToolTipIndex(-1);
      continue;
    }
    const RewardInfo& r = rewards[k];
    if (form == IconForm::ById) {
      slot.icon->SetBitmapIcon(r.rewardICON);
    } else {
      // "Icon/" + the icon id + ".png", written in place.
      char path[40] = "Icon/";
      // 5 is the length of "Icon/", and 4 bytes are kept for ".png". That leaves 31 characters,
      // while a 64-bit number needs at most 20. Icon 28017 gives "Icon/28017.png".
      char* end = std::to_chars(path + 5, path + sizeof path - 4, r.rewardICON).ptr;
      end = std::copy_n(".png", 4, end);
      slot.icon->SetBitmap(std::string_view(path, static_cast<std::size_t>(end - path)));
    }
    slot.icon->SetToolTipIndex(static_cast<int>(r.rewardToolTipID));
    slot.icon->SetVisible(true);
    const std::string_view frame = ActivityClient::Quality(r.rewardQuality);
    // Without a frame name the picture must be hidden, or the frame of an earlier reward would
    // stay.
    if (frame.empty()) {
      slot.quality->SetVisible(false);
    } else {
      slot.quality->SetBitmap(frame);
      slot.quality->SetVisible(true);
    }
  }
}

void PositionDots::collect(host::IPanelMgr& manager, std::string_view holder) {
  dots_.clear();
  for (int i = 0, n = manager.GetPanelCount(); i < n; ++i) {
    host::IWindow* panel = manager.GetPanelWnd(i);
    if (!panel) continue;
    core::Ref<host::IButton> dot = core::need<host::IButton>(*panel, "pointBtn", holder);
    dot->SetVisible(false);
    dots_.push_back(std::move(dot));
  }
}

void PositionDots::press(int position) const {
  // Cast to `size_t`, a negative position would match no dot and release them all. A position past
  // the last dot does exactly that.
  if (position < 0) return;
  for (std::size_t i = 0; i < dots_.size(); ++i) {
    const bool current = i == static_cast<std::size_t>(position);
    dots_[i]->SetManualRestore(current);
    dots_[i]->SetState(current ? host::BS_DOWN : host::BS_UP);
  }
}

void PositionDots::show_first(std::size_t count) const {
  for (std::size_t i = 0; i < dots_.size(); ++i)
    dots_[i]->SetVisible(i < count);
}

}  // namespace fl::activity
