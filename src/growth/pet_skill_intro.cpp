#include "growth/pet_skill_intro.h"

#include <limits>
#include <optional>

#include "core/ui_kit.h"

namespace fl::growth {

namespace {

// ---- tables -------------------------------------------------------------------------------------

// clang-format off
// Page 0: 25001 to 25008, then 25010 to 25020 (25009 is on neither page).
constexpr host::GoodsId kPage0[] = {
    25001, 25002, 25003, 25004, 25005, 25006, 25007, 25008,
    25010, 25011, 25012, 25013, 25014, 25015, 25016, 25017, 25018, 25019, 25020,
};
// Page 1: 25021 to 25026, 25028, 25029, then 25031 to 25042 (25027 and 25030 are on neither page).
constexpr host::GoodsId kPage1[] = {
    25021, 25022, 25023, 25024, 25025, 25026, 25028, 25029,
    25031, 25032, 25033, 25034, 25035, 25036, 25037, 25038, 25039, 25040, 25041, 25042,
};
// clang-format on
static_assert(std::size(kPage0) == 19 && std::size(kPage1) == 20);

// One book's line: its name in light yellow, a colon, and its description (the game's own markup)
// in white.
constexpr std::string_view kListStart = "#(linespace,1)";
constexpr std::string_view kNameColour = "#(color,%%255,255,50%%)";
constexpr std::string_view kDescColour = "#(color,restore): #(color,%%255,255,255%%)";
constexpr std::string_view kLineEnd = "#(color,restore)#(br,1)";

}  // namespace

std::span<const host::GoodsId> PetSkillIntro::page_books(std::int64_t page) noexcept {
  if (page == 0) return kPage0;
  if (page == 1) return kPage1;
  return {};
}

// ---- load ---------------------------------------------------------------------------------------

void PetSkillIntro::load() {
  if (host::IWindow* found = host().WndSystem().GetGameDesktop().FindWindowByID(kWnd))
    wnd_ = hold(*found);
  else
    wnd_ = create_window(kLayout, kWnd);
  flip_ = need<host::IFlipPage>(wnd_, "切换页");
  const core::Ref<host::IWindow> panel = need<host::IWindow>(wnd_, "技能书描述页");
  desc_ = need<host::IHtml>(panel, "技能描述");
  on_click(need<host::IButton>(panel, "去蟠桃园"), [this](const Event&) {
    host().WndSystem().ShowWnd(kShopMainWnd, 1);
    wnd_->SetVisible(false);
  });
  on_click(need<host::IButton>(wnd_, "关闭按钮"), [this](const Event&) { wnd_->SetVisible(false); });
  const int pages = flip_->GetPageNum();
  for (int i = 0; i < pages; ++i)
    if (host::IButton* button = flip_->GetPageBtnx(i))
      on_click(*button, [this](const Event& e) { on_page_button(e.tag1()); });

  global("pet_skill_intro_refresh", [this](const Args& a) {
    double page = 0;
    if (!a[0].get_number(page))
      throw ScriptError("the page is not a number (got " + std::string(a[0].kind_name()) + ")");
    // A number that is not whole names no page, as 2 does.
    if (const std::optional<std::int64_t> whole = core::integer_arg(a[0]))
      refresh(*whole);
    else
      no_page(core::NumberText(page));
  });
  // The flip control stays on the layout's page.
  refresh(0);
}

// ---- the list -----------------------------------------------------------------------------------

void PetSkillIntro::no_page(std::string_view page) const {
  trace("pet_skill_intro: no page " + std::string(page) + ", the list stays as it was");
}

void PetSkillIntro::on_page_button(std::int64_t tag) {
  // The button's tag is the page it stands for; a tag past the flip control's range turns nothing.
  if (tag < 0 || tag > std::numeric_limits<int>::max()) {
    trace_error("pet_skill_intro: a page button's tag " + std::to_string(tag) + " names no page");
    return;
  }
  flip_->TurnPage(static_cast<int>(tag));
  refresh(tag);
}

void PetSkillIntro::refresh(std::int64_t page) {
  if (page != 0 && page != 1) {
    no_page(core::NumberText(page));
    return;
  }
  host::ICore& core = host().core();
  markup_.assign(kListStart);
  for (const host::GoodsId goods : page_books(page)) {
    // A book the goods configuration does not know is left out.
    const host::GoodsConfig* config = core.getGoodsConfig(goods);
    if (!config) continue;
    markup_.append(kNameColour)
        .append(config->szName)
        .append(kDescColour)
        .append(config->strDescDetail)
        .append(kLineEnd);
  }
  desc_->Clear();
  desc_->ParseContext(markup_);
}

}  // namespace fl::growth
