#include "activity/activity_guide_wnd.h"

#include <algorithm>

#include "activity/activity_client.h"

namespace fl::activity {

namespace {

// Handlers the host calls by name.
constexpr std::string_view kShowHandler = "OnGameGuideWndShow";
constexpr std::string_view kTitleHandler = "OnUpdateGuideContent";

}  // namespace

// ---- load ---------------------------------------------------------------------------------------

void ActivityGuideWnd::load() {
  hub_ = rt().module<ActivityClient>();
  if (!hub_) throw ScriptError("activity_guide_wnd is loaded without the activity hub");

  global_action(kShowHandler, [this] { OnGameGuideWndShow(); });
  global(kTitleHandler, [this](const Args& a) {
    OnUpdateGuideContent(Event(a).window());
  });

  hub_->set_window_init(ActivityClient::kGuideModule, [this](host::IWindow& w) { GameGuideWndInit(w); });
}

// The content area is kept last, once every control is found, so a layout that lacks one leaves a
// tab whose handlers do nothing.
void ActivityGuideWnd::GameGuideWndInit(host::IWindow& wnd) {
  html_content_ = nullptr;
  bind(wnd, host::XWIN_EVENT_SHOW, kShowHandler);
  host::IPanelMgr& titles = need<host::IPanelMgr>(wnd, "guide_mgr");
  subtitlewnds_.clear();
  subtitlewnds_.reserve(static_cast<std::size_t>(std::max(titles.GetPanelCount(), 0)));
  for (int i = 0, n = titles.GetPanelCount(); i < n; ++i) {
    host::IWindow* panel = titles.GetPanelWnd(i);
    if (!panel) continue;
    TitleSlot slot{hold(*panel), need<host::ILabel>(*panel, "subtitle"),
                   need<host::IButton>(*panel, "subtitle_btn")};
    // The chosen title's button stays pressed until another title is chosen.
    slot.subtitle_btn->SetManualRestore(true);
    bind(*panel, host::XWIN_EVENT_CLICK, kTitleHandler);
    subtitlewnds_.push_back(slot);
  }
  html_content_ = need<host::IHtml>(wnd, "content");
}

// ---- window handlers ----------------------------------------------------------------------------

void ActivityGuideWnd::OnGameGuideWndShow() {
  if (html_content_.empty()) return;
  if (!gameGuideList_) {
    const ActivityConfigAPI* records = hub_->records();
    gameGuideList_ = records ? records->GetGameGuideList() : std::vector<GameGuideInfo>{};
  }
  // Without an entry the tab stays as the layout shows it, with no title chosen.
  if (gameGuideList_->empty()) return;
  for (std::size_t i = 0; i < subtitlewnds_.size(); ++i) {
    const TitleSlot& slot = subtitlewnds_[i];
    const bool has_entry = i < gameGuideList_->size();
    if (has_entry) slot.subtitle->setText((*gameGuideList_)[i].guideTitle);
    slot.panel->SetVisible(has_entry);
  }
  if (!subtitlewnds_.empty()) OnUpdateGuideContent(*subtitlewnds_.front().panel);
}

// A window that is no slot showing an entry chooses nothing: the content and the pressed button
// stay those of the title chosen before.
void ActivityGuideWnd::OnUpdateGuideContent(const host::IWindow& wnd) {
  if (html_content_.empty() || !gameGuideList_) return;
  const std::size_t shown = std::min(subtitlewnds_.size(), gameGuideList_->size());
  std::size_t chosen = shown;
  for (std::size_t i = 0; i < shown; ++i)
    if (subtitlewnds_[i].panel == &wnd) chosen = i;
  if (chosen == shown) return;
  html_content_->Clear();
  html_content_->ParseContext((*gameGuideList_)[chosen].guideContent);
  for (std::size_t i = 0; i < subtitlewnds_.size(); ++i) {
    if (i == chosen)
      subtitlewnds_[i].subtitle_btn->DownButtonState();
    else
      subtitlewnds_[i].subtitle_btn->RestoreButtonState();
  }
}

}  // namespace fl::activity
