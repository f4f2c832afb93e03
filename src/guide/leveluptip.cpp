#include "guide/leveluptip.h"

#include "core/image_numeral.h"

namespace fl::guide {

void LevelUpTip::load() {
  host::IHost& host = this->host();
  host::IDesktop& desktop = host.WndSystem().GetGameDesktop();
  host::IWindow* found = desktop.FindWindowByID(kWndID);
  wnd_ = found ? hold(*found) : create_window(kLayout, kWndID);
  for (std::size_t i = 0; i < kDigits.size(); ++i)
    digits_[i] = need<host::IStaticBitmap>(*wnd_, kDigits[i]);
  for (int d = 0; d < 10; ++d)
    digit_paths_[static_cast<std::size_t>(d)] = core::numeral_digit_bitmap(core::NumeralStyle::Red2, d);

  hide_ = timer(kTimerName, [this](std::int64_t id) {
    if (id != kTimerID) return;
    wnd_->SetVisible(false);
    hide_.stop(kTimerID);
  });
  on_event(*wnd_, [this](const Event& e) {
    if (e.event_id() == kShowEvent) show_level(e.param1());
  });
  global_action(kRectChanged, [this] { place(); });
  bind_rect_changed(*wnd_, kRectChanged);
  place();  // placed once now, so the first popup stands right before any client-area change
}

void LevelUpTip::place() {
  host::IHost& host = this->host();
  host.XWinUtil().AlignWindow(&host.WndSystem().GetGameDesktop(), wnd_.get(), host::enXUAlign_X_CENTER,
                              host::enXUAlign_BOTTOM_BOTTOM, 0, -130);
}

void LevelUpTip::show_level(std::int64_t level) {
  // From the units up: each digit is a floored remainder (0-9 even for a negative level), shown
  // while something is left of the level; level 0 shows its single units digit.
  std::int64_t rest = level;
  for (std::size_t i = digits_.size(); i-- > 0;) {
    std::int64_t digit = rest % 10;
    std::int64_t next = rest / 10;
    if (digit < 0) {
      digit += 10;
      next -= 1;
    }
    const bool units = i + 1 == digits_.size();
    digits_[i]->SetBitmap(digit_paths_[static_cast<std::size_t>(digit)]);
    digits_[i]->SetVisible(rest > 0 || (level == 0 && units));
    rest = next;
  }
  wnd_->SetVisible(true);
  hide_.start(kTimerID, kShowMilliseconds);
}

}  // namespace fl::guide
