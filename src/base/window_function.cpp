#include "base/window_function.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fl::base {

namespace {

enum class WndType {
  Unknown,
  MainWnd,
  XWindow,
  XButton,
  WButton,
  XLabel,
  XEdit,
  XAnimate,
  XBitmap,
  XHtml,
  XFlipPage,
  XScrollMgr,
  XPanelMgr,
  ItemViewBox,
  PanelWnd,
};

struct TypeRow {
  std::string_view wndtype;
  WndType type;
  std::string_view host_class;
};
constexpr TypeRow kTypes[] = {
    {"mainwnd", WndType::MainWnd, "XMainWnd"},
    {"xwindow", WndType::XWindow, "XWindow"},
    {"xbutton", WndType::XButton, "XButton"},
    {"wbutton", WndType::WButton, "WButton"},
    {"xlabel", WndType::XLabel, "XLabel"},
    {"xedit", WndType::XEdit, "XEdit"},
    {"xanimate", WndType::XAnimate, "XAnimate"},
    {"xbitmap", WndType::XBitmap, "XStaticBitmap"},
    {"xhtml", WndType::XHtml, "XHtmlControl"},
    {"xflip_page", WndType::XFlipPage, "XFlipPage"},
    {"xscrollmgr", WndType::XScrollMgr, "WndScrollMgr"},
    {"xpanelmgr", WndType::XPanelMgr, "XPanelMgr"},
    {"itemviewbox", WndType::ItemViewBox, "XItemViewBox"},
    {"panel_wnd", WndType::PanelWnd, "CPanelWnd"},
};

const TypeRow* type_row(std::string_view wndtype) {
  for (const TypeRow& r : kTypes)
    if (r.wndtype == wndtype) return &r;
  return nullptr;
}

std::string_view host_class(WndType type) {
  for (const TypeRow& r : kTypes)
    if (r.type == type) return r.host_class;
  return {};
}

struct EventKey {
  std::string_view key;
  host::XWinEvent kind;
};
constexpr EventKey kEventKeys[] = {
    {"onclick", host::XWIN_EVENT_CLICK},         {"ondbclick", host::XWIN_EVENT_DBCLK},
    {"onactive", host::XWIN_EVENT_ACTIVATE},     {"ondeactive", host::XWIN_EVENT_DEACTIVATE},
    {"onshow", host::XWIN_EVENT_SHOW},           {"onhide", host::XWIN_EVENT_HIDE},
    {"onmousedown", host::XWIN_EVENT_MOUSEDOWN}, {"onmouseup", host::XWIN_EVENT_MOUSEUP},
    {"onmousemove", host::XWIN_EVENT_MOUSEMOVE},
};

bool is_button(WndType t) {
  return t == WndType::XButton || t == WndType::WButton;
}

}  // namespace

// One entry of a window config, read whole before anything is built.
struct WindowFunction::Entry {
  WndType type = WndType::Unknown;
  std::string wndtype;  // as given, for the trace of a type the builder does not know
  host::WindowId id = 0;
  std::optional<std::string> src, name, font, caption;
  std::optional<host::XRect> erect;
  std::optional<std::array<int, 4>> split9;
  std::optional<host::XColor> forecolor, backcolor;
  std::optional<int> align, transparent;
  std::optional<bool> visible, movable, topmost;
  std::vector<Entry> subwnd;
  std::vector<std::pair<host::XWinEvent, std::string>> events;
  std::vector<std::pair<std::string, std::int64_t>> props;
  std::vector<std::string> skipped_props;  // numeric keys outside 64-bit integers, as "key (value)"
  // The kinds' own keys.
  std::optional<std::string> upimg, downimg, hoverimg;
  std::optional<std::int64_t> tag1, tag2, resID;
  std::optional<bool> play, autowrap;
  std::optional<std::array<int, 2>> margin;
  std::unique_ptr<Entry> sub_panel;
  std::int64_t panels = 0;
  std::optional<std::string> oncreate;
  std::int64_t controls = 0;  // what building it makes: itself, its children and its panels
};

namespace {

using Entry = WindowFunction::Entry;

std::string where(const core::Msg& m, std::string_view key) {
  std::string out;
  if (!m.path().empty()) {
    out.append(m.path());
    out += ": ";
  }
  return out + "field '" + std::string(key) + "'";
}

// A list field of exactly N whole numbers.
template <std::size_t N>
std::optional<std::array<int, N>> numbers(const core::Msg& m, std::string_view key, std::string_view form) {
  const std::optional<core::MsgList> list = core::optional_field<core::MsgList>(m, key);
  if (!list) return std::nullopt;
  if (list->size() != N) throw core::FieldError(where(m, key) + " is not " + std::string(form));
  std::array<int, N> out{};
  for (std::size_t i = 0; i < N; ++i)
    out[i] = list->at<int>(i);
  return out;
}

std::optional<host::XColor> color(const core::Msg& m, std::string_view key) {
  const auto rgb = numbers<3>(m, key, "[red, green, blue]");
  if (!rgb) return std::nullopt;
  auto channel = [](int c) { return static_cast<std::uint8_t>(std::clamp(c, 0, 255)); };
  return host::XColor{channel((*rgb)[0]), channel((*rgb)[1]), channel((*rgb)[2])};
}

std::optional<std::string> text(const core::Msg& m, std::string_view key) {
  return core::optional_field<std::string>(m, key);
}

// A numeric key as the integer property it is kept as: a whole number as it is, a fraction
// truncated toward zero; nothing for a number outside 64-bit integers.
std::optional<std::int64_t> property_value(const core::MsgField& f, double& given) {
  given = f.as<double>();
  constexpr double kTwo53 = 9007199254740992.0;  // below it every whole double is exact
  if (std::fabs(given) < kTwo53) return static_cast<std::int64_t>(std::trunc(given));
  // Beyond 2^53 only a whole number written as an integer keeps every digit.
  if (std::trunc(given) == given) {
    try {
      return f.as<std::int64_t>();
    } catch (const core::FieldError&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// The id a child without an `id` takes from its key: a list position from 1, or a record key that
// is a 32-bit integer.
std::int64_t id_of_key(const core::Msg& collection, std::string_view key) {
  int id = 0;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
  if (key.empty() || ec != std::errc() || end != key.data() + key.size())
    throw core::FieldError(where(collection, key) + " has no id, and its key is not a 32-bit integer");
  return id;
}

void read_collection(const core::Msg& holder, std::string_view key, std::vector<Entry>& out);

// Reads the keys every window has, then its kind's own keys.
void read_body(const core::Msg& m, Entry& e) {
  e.src = text(m, "src");
  if (const auto r = numbers<4>(m, "erect", "[left, top, width, height]"))
    e.erect = host::XRect{(*r)[0], (*r)[1], std::max((*r)[2], 0), std::max((*r)[3], 0)};
  e.name = text(m, "name");
  if (auto s = numbers<4>(m, "split9_params", "[left, top, right, bottom]")) {
    for (int& margin : *s)
      margin = std::max(margin, 0);
    e.split9 = s;
  }
  e.font = text(m, "font");
  e.caption = text(m, "caption");
  e.forecolor = color(m, "forecolor");
  e.backcolor = color(m, "backcolor");
  e.align = core::optional_field<int>(m, "align");
  e.visible = core::optional_field<bool>(m, "visible");
  e.movable = core::optional_field<bool>(m, "movable");
  e.topmost = core::optional_field<bool>(m, "topmost");
  e.transparent = core::optional_field<int>(m, "transparent");
  read_collection(m, "subwnd", e.subwnd);
  for (const EventKey& k : kEventKeys)
    if (auto handler = text(m, k.key)) e.events.emplace_back(k.kind, std::move(*handler));
  core::for_fields(m, [&e](const core::MsgField& f) {
    if (f.kind() != core::MsgKind::Number) return;
    double given = 0;
    if (const std::optional<std::int64_t> v = property_value(f, given))
      e.props.emplace_back(std::string(f.name()), *v);
    else
      e.skipped_props.push_back(std::string(f.name()) + " (" + format_number(given) + ")");
  });

  switch (e.type) {
    case WndType::XButton:
      e.upimg = text(m, "upimg");
      e.downimg = text(m, "downimg");
      e.hoverimg = text(m, "hoverimg");
      [[fallthrough]];
    case WndType::WButton:
      e.tag1 = core::optional_field<std::int64_t>(m, "tag1");
      e.tag2 = core::optional_field<std::int64_t>(m, "tag2");
      break;
    case WndType::XAnimate:
      e.resID = core::optional_field<std::int64_t>(m, "resID");
      e.play = core::optional_field<bool>(m, "play");
      break;
    case WndType::XHtml:
      e.margin = numbers<2>(m, "margin", "[a, b]");
      e.autowrap = core::optional_field<bool>(m, "autowrap");
      break;
    case WndType::XPanelMgr:
      if (const auto panel = core::optional_field<core::Msg>(m, "sub_panel")) {
        const std::int64_t rows = std::max(core::field<int>(m, "rowsize"), 0);
        const std::int64_t cols = std::max(core::field<int>(m, "colsize"), 0);
        // Both factors are ints, so the count fits; the control limit below bounds the build.
        e.panels = rows * cols;
        // Every panel is a panel window, whatever type the shared entry names.
        e.sub_panel = std::make_unique<Entry>();
        e.sub_panel->type = WndType::PanelWnd;
        read_body(*panel, *e.sub_panel);
      }
      break;
    default: break;
  }

  // Counted as it is read, so an entry that would build too much fails before anything is built.
  const std::int64_t limit = WindowFunction::kMaxControls;
  e.controls = 1;
  for (const Entry& child : e.subwnd)
    e.controls = std::min(e.controls + child.controls, limit + 1);
  if (e.sub_panel) {
    // Each panel builds at least itself: more panels than the limit are too many, and below it
    // the product stays small.
    const std::int64_t panels = e.panels > limit ? limit + 1 : std::min(e.panels * e.sub_panel->controls, limit + 1);
    e.controls = std::min(e.controls + panels, limit + 1);
  }
  if (e.controls > limit)
    throw core::FieldError((m.path().empty() ? std::string("the window config") : std::string(m.path())) +
                           " builds more than " + std::to_string(limit) + " controls");
}

// Reads one child entry; a type the builder does not know is kept only to be traced and skipped.
Entry read_child(const core::Msg& m, const core::Msg& collection, std::string_view key,
                 std::optional<std::int64_t> key_id) {
  Entry e;
  e.wndtype = text(m, "wndtype").value_or("");
  const TypeRow* row = type_row(e.wndtype);
  if (!row || row->type == WndType::MainWnd) return e;  // a main window is top level only
  e.type = row->type;
  if (auto id = core::optional_field<std::int64_t>(m, "id"))
    e.id = *id;
  else
    e.id = key_id ? *key_id : id_of_key(collection, key);
  read_body(m, e);
  return e;
}

// The children of `holder[key]`: a list in order (a child without an id takes its position from
// 1), or a record in key order (a child without an id takes its key).
void read_collection(const core::Msg& holder, std::string_view key, std::vector<Entry>& out) {
  switch (core::field_kind(holder, key)) {
    case core::MsgKind::Absent: return;
    case core::MsgKind::List: {
      const core::MsgList list = core::field<core::MsgList>(holder, key);
      out.reserve(list.size());
      std::int64_t position = 0;
      for (const core::Msg child : list)
        out.push_back(read_child(child, holder, key, ++position));
      return;
    }
    case core::MsgKind::Record: {
      const core::Msg children = core::field<core::Msg>(holder, key);
      core::for_each_field<core::Msg>(children, [&](std::string_view child_key, const core::Msg& child) {
        out.push_back(read_child(child, children, child_key, std::nullopt));
      });
      return;
    }
    default: throw core::FieldError(where(holder, key) + " is not a list or a record of window entries");
  }
}

// The JSON text of a config the host hands over: a JSON value, or its text.
std::string config_text(const Value& v, std::string_view what) {
  if (const std::string* t = v.if_text()) return *t;
  if (v.is_record()) return core::json_text(v);
  throw ScriptError(std::string(what) + " is not a JSON value or text (got " + std::string(v.kind_name()) +
                    ")");
}

template <class T>
T& as(host::IWindow& w, const Entry& e) {
  if (auto* t = dynamic_cast<T*>(&w)) return *t;
  throw ScriptError("window_function: the host's " + std::string(host_class(e.type)) + " control " +
                    std::to_string(e.id) + " is not of its kind");
}

}  // namespace

void WindowFunction::load() {
  global("api_create_wnd",
         [this](const Args& a) -> Value { return static_cast<host::IObject*>(create_main(a[0])); });
  global("create_window_item", [this](const Args& a) -> Value {
    auto* parent = dynamic_cast<host::IWindow*>(a[0].if_object());
    if (!parent)
      throw ScriptError("create_window_item: the parent is not a window (got " +
                        std::string(a[0].kind_name()) + ")");
    create_items(*parent, a[1]);
    return Value();
  });
}

void WindowFunction::not_applied(std::string_view key, const Entry& e) {
  bool& traced = key == "caption" ? caption_traced_ : forecolor_traced_;
  if (traced) return;
  traced = true;
  trace_error("window_function: " + std::string(key) + " is not applied to " + e.wndtype + " " +
              std::to_string(e.id) + ", whose kind has no call for it");
}

host::IWindow* WindowFunction::create_main(const Value& config) {
  caption_traced_ = forecolor_traced_ = false;
  const core::MsgDecoder::Decoded decoded =
      rt().decode(config_text(config, "api_create_wnd: the window config"));
  const core::Msg* m = decoded.record();
  if (!m) throw ScriptError("api_create_wnd: the window config is not a record");
  const TypeRow* row = type_row(text(*m, "wndtype").value_or(""));
  if (!row || row->type != WndType::MainWnd) return nullptr;
  const std::optional<std::int64_t> id = core::optional_field<std::int64_t>(*m, "id");
  if (!id) {
    trace_error("mainwnd id is nil");
    return nullptr;
  }
  Entry e;
  e.type = WndType::MainWnd;
  e.wndtype = row->wndtype;
  e.id = *id;
  read_body(*m, e);
  e.oncreate = text(*m, "oncreate");

  host::IWindow& w = new_control(e, e.id);
  apply(w, e);
  host::IDesktop* desktop = w.GetDesktop();
  if (!desktop) throw ScriptError("api_create_wnd: main window " + std::to_string(e.id) + " has no desktop");
  desktop->AddWindow(&w);
  if (e.oncreate) rt().call_function(Value(*e.oncreate), {static_cast<host::IObject*>(&w)});
  return &w;
}

void WindowFunction::create_items(host::IWindow& parent, const Value& collection) {
  caption_traced_ = forecolor_traced_ = false;
  const std::string given = config_text(collection, "create_window_item: the entries");
  std::vector<Entry> entries;
  bool keyed = false;
  {
    const core::MsgDecoder::Decoded alone = rt().decode(given);
    if (const core::Msg* record = alone.record()) {
      keyed = true;
      core::for_each_field<core::Msg>(*record, [&](std::string_view key, const core::Msg& child) {
        entries.push_back(read_child(child, *record, key, std::nullopt));
      });
    }
  }
  if (!keyed) {
    // Anything else is read as the children of a holder record, as a nested `subwnd` is; the
    // text was decoded alone above, so only a whole valid JSON value goes into the holder.
    const core::MsgDecoder::Decoded holder = rt().decode("{\"subwnd\":" + given + "}");
    read_collection(*holder.record(), "subwnd", entries);
  }
  std::int64_t controls = 0;
  for (const Entry& e : entries)
    controls = std::min(controls + e.controls, kMaxControls + 1);
  if (controls > kMaxControls)
    throw ScriptError("create_window_item: the entries build more than " + std::to_string(kMaxControls) +
                      " controls");
  for (const Entry& e : entries)
    build_child(parent, e);
}

host::IWindow& WindowFunction::new_control(const Entry& entry, host::WindowId id) {
  const std::string_view cls = host_class(entry.type);
  host::IWindow* w = host().core().newControl(cls, id);
  if (!w) throw ScriptError("window_function: the host makes no " + std::string(cls) + " control");
  return *w;
}

host::IWindow* WindowFunction::build_child(host::IWindow& parent, const Entry& e) {
  if (e.type == WndType::Unknown) {
    trace_error("unknown wnd type " + e.wndtype);
    return nullptr;
  }
  host::IWindow& w = new_control(e, e.id);
  parent.AddWindow(&w);
  apply(w, e);
  return &w;
}

void WindowFunction::apply(host::IWindow& w, const Entry& e) {
  if (e.src) w.SetBitmap(*e.src);
  if (e.erect) w.SetWindowRect(*e.erect);
  if (e.name) w.SetName(*e.name);
  if (e.split9) w.Set9SplitParam((*e.split9)[0], (*e.split9)[1], (*e.split9)[2], (*e.split9)[3], true);
  if (e.font) w.SetFont(*e.font);
  // Captions and text colours go to the kinds whose host interface has the call; rich text also
  // parses its caption below. A kind without the call has the key traced.
  if (e.caption) {
    if (auto* label = dynamic_cast<host::ILabel*>(&w))
      label->setText(*e.caption);
    else if (auto* button = dynamic_cast<host::IButton*>(&w))
      button->setText(*e.caption);
    else if (auto* edit = dynamic_cast<host::IEdit*>(&w))
      edit->setText(*e.caption);
    else if (auto* html = dynamic_cast<host::IHtml*>(&w))
      html->setText(*e.caption);
    else
      not_applied("caption", e);
  }
  if (e.forecolor) {
    if (auto* label = dynamic_cast<host::ILabel*>(&w))
      label->SetForeColor(*e.forecolor);
    else if (auto* button = dynamic_cast<host::IButton*>(&w))
      button->SetForeColor(*e.forecolor);
    else
      not_applied("forecolor", e);
  }
  if (e.backcolor) w.SetBackColor(e.backcolor->r, e.backcolor->g, e.backcolor->b);
  if (e.align) w.SetAlign(*e.align, host::AS_CENTERY);
  if (e.visible) w.SetVisible(*e.visible);
  if (e.movable) w.SetMovable(*e.movable);
  if (e.topmost) w.SetTopmost(*e.topmost);
  if (e.transparent) w.SetTransparentOption(*e.transparent);
  // Children are built after this window's rectangle is set, so they stand inside it.
  std::vector<std::pair<WndType, host::IWindow*>> children;
  children.reserve(e.subwnd.size());
  for (const Entry& child : e.subwnd)
    if (host::IWindow* c = build_child(w, child)) children.emplace_back(child.type, c);
  for (const auto& [kind, handler] : e.events)
    bind(w, kind, handler);
  for (const auto& [key, value] : e.props)
    w.SetPropertyInt32(key, value);
  for (const std::string& skipped : e.skipped_props)
    trace_error("window_function: the property " + skipped + " of " + e.wndtype + " " + std::to_string(e.id) +
                " lies outside 64-bit integers and is not kept");

  switch (e.type) {
    case WndType::XButton:
    case WndType::WButton: {
      // Only the image button has state images (its disabled image is not used); both have tags.
      auto& b = as<host::IButton>(w, e);
      if (e.upimg) b.SetBitmapUp(*e.upimg);
      if (e.downimg) b.SetBitmapDown(*e.downimg);
      if (e.hoverimg) b.SetBitmapHover(*e.hoverimg);
      if (e.tag1) b.SetTag1(*e.tag1);
      if (e.tag2) b.SetTag2(*e.tag2);
      break;
    }
    case WndType::XAnimate: {
      auto& ani = as<host::IAni>(w, e);
      if (e.resID) ani.SetAni(*e.resID);
      if (e.play) ani.PlayAni(*e.play);
      break;
    }
    case WndType::XHtml: {
      auto& html = as<host::IHtml>(w, e);
      if (e.caption) html.ParseContext(*e.caption);
      if (e.margin) html.SetMargin((*e.margin)[0], (*e.margin)[1]);
      if (e.autowrap) html.SetAutoWrap(*e.autowrap);
      break;
    }
    case WndType::XFlipPage: {
      auto& flip = as<host::IFlipPage>(w, e);
      for (const auto& [kind, child] : children)
        if (auto* button = is_button(kind) ? dynamic_cast<host::IButton*>(child) : nullptr)
          flip.AddPage(button);
      break;
    }
    case WndType::XPanelMgr: {
      if (!e.sub_panel) break;
      auto& panels = as<host::IPanelMgr>(w, e);
      for (std::int64_t i = 0; i < e.panels; ++i) {
        host::IWindow& panel = new_control(*e.sub_panel, i);
        panels.AddPanel(&panel);
        apply(panel, *e.sub_panel);
      }
      break;
    }
    default: break;
  }
}

}  // namespace fl::base
