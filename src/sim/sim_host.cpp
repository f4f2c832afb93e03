#include "sim/sim_host.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "sim/json_read.h"

namespace fl::sim {

namespace json = boost::json;
using jr::field;
using jr::Msg;
using jr::optional_field;

struct SimHost::Layout {
  host::XRect rect;
  json::array controls;
};

std::optional<std::string> read_text_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return std::move(s).str();
}

namespace {

std::string read_file(const std::string& path) {
  std::optional<std::string> text = read_text_file(path);
  if (!text) throw SimError("cannot read " + path);
  return std::move(*text);
}

host::XRect read_rect(const Msg& m) {
  host::XRect r;
  if (auto list = optional_field<jr::MsgList>(m, "rect")) {
    int* parts[] = {&r.left, &r.top, &r.width, &r.height};
    for (std::size_t i = 0; i < 4 && i < list->size(); ++i)
      *parts[i] = jr::element<int>(*list, i, "rect");
  }
  return r;
}

// A table name becomes a file name only when it is a plain name: no folder, no climbing out.
bool plain_table_name(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::string args_text(Args args) {
  std::string out;
  for (const Value& v : args) {
    if (!out.empty()) out += ", ";
    out += v.is_text() ? "\"" + to_text(v) + "\"" : to_text(v);
  }
  return out;
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

std::string SimHost::default_data_dir() {
  if (const char* dir = std::getenv("FL_DATA_DIR"); dir && *dir) return dir;
#ifdef FL_DATA_DIR
  return FL_DATA_DIR;
#else
  return "data";
#endif
}

SimHost::SimHost() : SimHost(read_file(default_data_dir() + "/host.json"), default_data_dir() + "/csv") {}

SimHost::SimHost(std::string_view host_data_json, std::string csv_dir) : csv_dir_(std::move(csv_dir)) {
  desktop_ = &make_window<SimDesktop>(ControlKind::Window, 0, "desktop", nullptr);
  desktop_->visible = true;
  desktop_->rect = {0, 0, 1280, 720};
  try {
    load_host_data(host_data_json);
  } catch (const ScriptError& e) {
    throw SimError(std::string("host data: ") + e.what());
  }
}

SimHost::~SimHost() = default;

template <class W>
W& SimHost::make_window(ControlKind kind, host::WindowId id, std::string name, SimWindow* parent) {
  auto owned = std::make_unique<W>(*this, kind, id, std::move(name));
  W& w = *owned;
  windows_.push_back(std::move(owned));
  w.reparent(parent);
  return w;
}

SimWindow& SimHost::make_control(ControlKind kind, host::WindowId id, std::string name, SimWindow* parent) {
  switch (kind) {
    case ControlKind::Window: return make_window<SimPlainWindow>(kind, id, std::move(name), parent);
    case ControlKind::Button: return make_window<SimButton>(kind, id, std::move(name), parent);
    case ControlKind::CheckBox: return make_window<SimCheckBox>(kind, id, std::move(name), parent);
    case ControlKind::Label: return make_window<SimLabel>(kind, id, std::move(name), parent);
    case ControlKind::Html: return make_window<SimHtml>(kind, id, std::move(name), parent);
    case ControlKind::Bitmap: return make_window<SimBitmap>(kind, id, std::move(name), parent);
    case ControlKind::Ani: return make_window<SimAni>(kind, id, std::move(name), parent);
    case ControlKind::ItemBox: return make_window<SimItemBox>(kind, id, std::move(name), parent);
    case ControlKind::BoxMgr: return make_window<SimBoxMgr>(kind, id, std::move(name), parent);
    case ControlKind::ListBox: return make_window<SimListBox>(kind, id, std::move(name), parent);
    case ControlKind::IconSet: return make_window<SimIconSet>(kind, id, std::move(name), parent);
  }
  return make_window<SimPlainWindow>(kind, id, std::move(name), parent);
}

void SimHost::build_controls(SimWindow& parent, const json::array& controls) {
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const json::object* o = controls[i].if_object();
    if (!o) throw SimError("host data: a control of " + parent.path() + " is not a record");
    Msg m(*o);
    ControlKind kind = ControlKind::Window;
    const std::string kind_name = optional_field<std::string>(m, "kind").value_or("window");
    if (!control_kind_from_name(kind_name, kind))
      throw SimError("host data: unknown control kind " + kind_name);
    SimWindow& w = make_control(kind, optional_field<std::int64_t>(m, "id").value_or(0),
                                optional_field<std::string>(m, "name").value_or(""), &parent);
    w.visible = optional_field<bool>(m, "visible").value_or(true);
    w.enabled = optional_field<bool>(m, "enabled").value_or(true);
    w.text = optional_field<std::string>(m, "text").value_or("");
    w.rect = read_rect(m);
    // A goods-box row lists its boxes by count: "boxes": 5 makes boxes named "<name>_0" .. "_4".
    const std::int64_t boxes =
        std::clamp<std::int64_t>(optional_field<std::int64_t>(m, "boxes").value_or(0), 0, 256);
    for (std::int64_t b = 0; b < boxes; ++b) {
      SimWindow& box = make_control(ControlKind::ItemBox, 0, w.name() + "_" + std::to_string(b), &w);
      box.visible = true;
    }
    if (const json::value* nested = o->if_contains("controls"); nested && nested->is_array())
      build_controls(w, nested->get_array());
  }
}

void SimHost::load_host_data(std::string_view text) {
  json::error_code ec;
  json::value data = json::parse(text, ec);
  if (ec || !data.is_object()) throw SimError("host data is not a JSON record");
  Msg root(data.get_object());

  if (auto clock = optional_field<Msg>(root, "clock")) {
    start_time_ = optional_field<std::int64_t>(*clock, "start").value_or(0);
    zone_offset_s_ = optional_field<std::int64_t>(*clock, "zone_offset_hours").value_or(8) * 3600;
  }
  if (auto desk = optional_field<Msg>(root, "desktop")) {
    desktop_->rect.width = optional_field<int>(*desk, "width").value_or(1280);
    desktop_->rect.height = optional_field<int>(*desk, "height").value_or(720);
  }
  if (const json::value* layouts = data.get_object().if_contains("layouts"); layouts && layouts->is_array()) {
    for (const json::value& l : layouts->get_array()) {
      if (!l.is_object()) throw SimError("host data: a layout is not a record");
      Msg m(l.get_object());
      auto layout = std::make_shared<Layout>();
      layout->rect = read_rect(m);
      if (const json::value* c = l.get_object().if_contains("controls"); c && c->is_array())
        layout->controls = c->get_array();
      layouts_[{field<std::string>(m, "file"), field<std::int64_t>(m, "id")}] = std::move(layout);
    }
  }
  // The host's own windows exist from the start, hidden unless the data shows them.
  if (const json::value* wins = data.get_object().if_contains("windows"); wins && wins->is_array()) {
    json::array tops = wins->get_array();
    for (json::value& w : tops) {
      if (w.is_object() && !w.get_object().contains("visible")) w.get_object()["visible"] = false;
    }
    build_controls(*desktop_, tops);
  }
  if (auto sets = optional_field<Msg>(root, "icon_sets")) {
    for (int which : {0, 1}) {
      if (auto path = optional_field<std::string>(*sets, std::to_string(which))) {
        SimWindow* w = find(*path);
        if (!w || w->kind() != ControlKind::IconSet)
          throw SimError("host data: icon set " + *path + " is not an iconset");
        icon_sets_[which] = w;
      }
    }
  }
  if (const json::value* goods = data.get_object().if_contains("goods"); goods && goods->is_array()) {
    for (const json::value& g : goods->get_array()) {
      if (!g.is_object()) throw SimError("host data: a goods record is not a record");
      Msg m(g.get_object());
      host::GoodsConfig c;
      c.id = field<std::int64_t>(m, "id");
      c.szName = optional_field<std::string>(m, "name").value_or("");
      c.lNeedLevel = optional_field<std::int64_t>(m, "need_level").value_or(0);
      c.strDescDetail = optional_field<std::string>(m, "desc").value_or("");
      c.lClass = optional_field<std::int64_t>(m, "class").value_or(0);
      c.lSubClass = optional_field<std::int64_t>(m, "sub_class").value_or(0);
      c.lThirdSubClass = optional_field<std::int64_t>(m, "third_sub_class").value_or(0);
      add_goods(std::move(c));
    }
  }
  if (const json::value* hero = data.get_object().if_contains("hero"); hero && hero->is_object())
    apply_hero(hero->get_object());
}

void SimHost::apply_hero(const json::object& o) {
  try {
    Msg m(o);
    if (auto present = optional_field<bool>(m, "present")) hero_present_ = *present;
    if (auto level = optional_field<std::int64_t>(m, "level")) hero_.props[host::enProp_Level] = *level;
    if (auto v = optional_field<int>(m, "vip")) hero_.vip = *v;
    if (auto v = optional_field<int>(m, "temp_vip")) hero_.temp_vip = *v;
    if (auto v = optional_field<std::int64_t>(m, "actor_id")) hero_.actor_id = *v;
    if (auto v = optional_field<std::int64_t>(m, "uid")) hero_.uid = static_cast<std::uint64_t>(*v);
    if (auto v = optional_field<std::int64_t>(m, "map")) hero_.map_id = *v;
    if (const json::value* props = o.if_contains("props"); props && props->is_object()) {
      for (const auto& kv : props->get_object()) {
        auto prop = host::enProp_from_name(kv.key());
        if (!prop) throw SimError("hero: unknown property " + std::string(kv.key()));
        hero_.props[*prop] = field<std::int64_t>(Msg(props->get_object()), kv.key());
      }
    }
    if (const json::value* ex = o.if_contains("props_ex"); ex && ex->is_object()) {
      for (const auto& kv : ex->get_object())
        hero_.props_ex[std::string(kv.key())] = field<std::int64_t>(Msg(ex->get_object()), kv.key());
    }
    if (auto bag = optional_field<jr::MsgList>(m, "bag")) {
      hero_.bag.clear();
      for (std::size_t i = 0; i < bag->size(); ++i) {
        Msg entry = jr::element<Msg>(*bag, i, "bag");
        SimGoods& g = hero_.bag.add(field<std::int64_t>(entry, "goods"),
                                    optional_field<std::int64_t>(entry, "count").value_or(1));
        g.locked = optional_field<bool>(entry, "locked").value_or(false);
      }
    }
  } catch (const ScriptError& e) {
    throw SimError(std::string("hero: ") + e.what());
  }
}

// ---- driving ------------------------------------------------------------------------------------

CallResult SimHost::call_layer(std::string_view name, Args args) {
  if (!layer_) {
    note("no layer attached for " + std::string(name));
    return {};
  }
  return layer_->call(name, args);
}

CallResult SimHost::call_layer(const Function& fn, Args args) {
  if (!layer_) {
    note("no layer attached for a handler");
    return {};
  }
  return layer_->call(fn, args);
}

void SimHost::note(std::string text) {
  transcript_.add("note", std::move(text));
}

CallResult SimHost::call(std::string_view name, Args args) {
  if (transcript_.recording()) transcript_.add("call", std::string(name) + "(" + args_text(args) + ")");
  CallResult r = call_layer(name, args);
  if (r.ok() && !r.value.is_nil() && transcript_.recording()) transcript_.add("result", to_text(r.value));
  return r;
}

CallResult SimHost::server(std::string_view text) {
  if (transcript_.recording()) transcript_.add("server", std::string(text));
  if (!layer_) {
    note("no layer attached for a server message");
    return {};
  }
  return layer_->dispatch_script_msg(text);
}

void SimHost::click(std::string_view path) {
  SimWindow* w = find(path);
  if (!w) throw SimError("no control at " + std::string(path));
  if (transcript_.recording()) transcript_.add("click", w->path());
  if (!w->shown_on_screen()) {
    note("click on hidden " + w->path() + " ignored");
    return;
  }
  if (!w->enabled) {
    note("click on disabled " + w->path() + " ignored");
    return;
  }
  if (w->kind() == ControlKind::CheckBox) w->ticked = !w->ticked;
  fire(*w, host::XWIN_EVENT_CLICK);
}

void SimHost::advance_ms(std::int64_t ms) {
  if (ms < 0) throw SimError("the clock does not go back");
  const std::int64_t target = now_ms_ + ms;
  while (true) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second.due_ms > target) continue;
      if (next == timers_.end() || it->second.due_ms < next->second.due_ms ||
          (it->second.due_ms == next->second.due_ms && it->second.order < next->second.order))
        next = it;
    }
    if (next == timers_.end()) break;
    now_ms_ = std::max(now_ms_, next->second.due_ms);
    next->second.due_ms += next->second.period_ms;
    const auto key = next->first;  // the callback may kill or restart its own timer
    if (transcript_.recording()) transcript_.add("timer", key.first + "(" + std::to_string(key.second) + ")");
    call_layer(key.first, {key.second});
  }
  now_ms_ = target;
}

void SimHost::answer_box(int answer) {
  auto open = std::find_if(boxes_.rbegin(), boxes_.rend(), [](const SimBox& b) { return b.open; });
  if (open == boxes_.rend()) throw SimError("no message box is open");
  open->open = false;
  const SimBox box = *open;  // the callback may open another box
  if (transcript_.recording())
    transcript_.add("answer", "box " + std::to_string(box.number) + " answered " + std::to_string(answer));
  if (!box.callback.empty()) call_layer(box.callback, {answer, box.wparam, box.lparam});
}

SimWindow* SimHost::window(host::WindowId id) const noexcept {
  return desktop_->child_by_id(id);
}

SimWindow* SimHost::find(std::string_view path) const {
  SimWindow* at = desktop_;
  std::size_t start = 0;
  while (at && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!part.empty()) {
      host::WindowId id = 0;
      auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), id);
      if (ec == std::errc() && end == part.data() + part.size())
        at = at->child_by_id(id);
      else
        at = at->find_by_name(part);
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return at == desktop_ ? nullptr : at;
}

void SimHost::add_csv(std::string_view name, std::string_view csv_text) {
  csv_[std::string(name)] = std::make_unique<CsvTable>(csv_text);
}

void SimHost::add_goods(host::GoodsConfig config) {
  goods_[config.id] = std::move(config);
}

std::map<std::pair<std::string, std::int64_t>, std::int64_t> SimHost::timers() const {
  std::map<std::pair<std::string, std::int64_t>, std::int64_t> out;
  for (const auto& [key, t] : timers_)
    out.emplace(key, t.period_ms);
  return out;
}

int SimHost::host_calls(std::string_view name) const {
  auto it = host_calls_.find(name);
  return it == host_calls_.end() ? 0 : it->second;
}

void SimHost::host_call(std::string_view name, std::string text) {
  auto it = host_calls_.find(name);
  if (it == host_calls_.end())
    host_calls_.emplace(std::string(name), 1);
  else
    ++it->second;
  if (transcript_.recording())
    transcript_.add("host", text.empty() ? std::string(name) : std::string(name) + " " + text);
}

// ---- windows ------------------------------------------------------------------------------------

void SimHost::set_visible(SimWindow& w, bool visible) {
  if (w.visible == visible) return;
  w.visible = visible;
  if (transcript_.recording()) transcript_.add(visible ? "show" : "hide", w.path());
  fire(w, visible ? host::XWIN_EVENT_SHOW : host::XWIN_EVENT_HIDE);
}

void SimHost::fire(SimWindow& w, host::XWinEvent kind, Args extra) {
  auto it = w.handlers.find(kind);
  if (it == w.handlers.end()) return;
  // Copied: a handler may rebind the window's handlers while they run.
  const SimWindow::Handlers handlers = it->second;
  std::vector<Value> args;
  args.reserve(2 + extra.size());
  args.emplace_back(static_cast<host::IObject*>(&w.iface()));
  args.emplace_back(static_cast<int>(kind));
  for (const Value& v : extra)
    args.push_back(v);
  if (!handlers.by_name.empty()) call_layer(handlers.by_name, args);
  for (const Function& fn : handlers.values)
    call_layer(fn, args);
}

void SimHost::note_missing(const SimWindow& where, std::string_view what, std::string_view name) {
  if (transcript_.recording())
    transcript_.add("missing", std::string(what) + " \"" + std::string(name) + "\" in " +
                                   (where.path().empty() ? std::string("desktop") : where.path()));
}

host::IWindow* SimHost::createWindow(std::string_view layout_path, host::WindowId id) {
  return createWindow(layout_path, id, true, nullptr);
}

host::IWindow* SimHost::createWindow(std::string_view layout_path, host::WindowId id, bool top_level,
                                     host::IWindow* parent) {
  SimWindow* under = top_level || !parent ? desktop_ : sim_window(parent);
  if (!under) under = desktop_;
  auto it = layouts_.find(std::pair<std::string_view, host::WindowId>(layout_path, id));
  if (it == layouts_.end()) {
    if (transcript_.recording())
      transcript_.add("missing", "layout " + std::string(layout_path) + " #" + std::to_string(id));
    return nullptr;
  }
  SimWindow& w = make_control(ControlKind::Window, id, "", under);
  w.rect = it->second->rect;
  w.visible = false;
  build_controls(w, it->second->controls);
  if (transcript_.recording()) transcript_.add("host", "createWindow " + w.path());
  return &w.iface();
}

void SimHost::ShowWnd(host::WindowId id, int show) {
  SimWindow* w = window(id);
  if (!w) {
    note("ShowWnd of unknown window " + std::to_string(id));
    return;
  }
  set_visible(*w, show != 0);
}

void SimHost::ToggleWnd(host::WindowId id) {
  if (SimWindow* w = window(id)) set_visible(*w, !w->visible);
}

bool SimHost::IsWindowVisible(host::WindowId id) {
  SimWindow* w = window(id);
  return w && w->visible;
}

void SimHost::OnEvent(host::WindowId id, std::int64_t event_id, std::int64_t param1, std::int64_t param2) {
  SimWindow* w = window(id);
  if (!w) return;
  if (transcript_.recording())
    transcript_.add("host", "OnEvent " + std::to_string(id) + " " + std::to_string(event_id) + " " +
                                std::to_string(param1) + " " + std::to_string(param2));
  fire(*w, host::XWIN_EVENT_ON_EVENT, {event_id, param1, param2});
}

host::IDesktop& SimHost::GetGameDesktop() {
  return *desktop_;
}

void SimHost::AlignWindow(host::IWindow* reference, host::IWindow* window, host::enXUAlign horizontal,
                          host::enXUAlign vertical, int dx, int dy) {
  SimWindow* w = sim_window(window);
  if (!w) return;
  const host::XRect ref = reference ? reference->GetWindowXRect() : desktop_->screen_rect();
  host::XRect screen = w->screen_rect();
  auto place = [&](host::enXUAlign rule) {
    switch (rule) {
      case host::enXUAlign_X_CENTER: screen.left = ref.left + (ref.width - screen.width) / 2; break;
      case host::enXUAlign_Y_CENTER: screen.top = ref.top + (ref.height - screen.height) / 2; break;
      case host::enXUAlign_LEFT_LEFT: screen.left = ref.left; break;
      case host::enXUAlign_RIGHT_RIGHT: screen.left = ref.left + ref.width - screen.width; break;
      case host::enXUAlign_TOP_TOP: screen.top = ref.top; break;
      case host::enXUAlign_BOTTOM_BOTTOM: screen.top = ref.top + ref.height - screen.height; break;
    }
  };
  place(horizontal);
  place(vertical);
  const host::XRect parent = w->parent() ? w->parent()->screen_rect() : host::XRect{};
  w->rect.left = screen.left - parent.left + dx;
  w->rect.top = screen.top - parent.top + dy;
}

// ---- logging, notices, boxes --------------------------------------------------------------------

void SimHost::API_Trace(std::string_view text) {
  if (transcript_.recording()) transcript_.add("trace", std::string(text));
}

void SimHost::API_TraceError(std::string_view text) {
  if (transcript_.recording()) transcript_.add("error", std::string(text));
}

void SimHost::ReportScriptFailure(std::string_view entry, std::string_view error) {
  if (transcript_.recording()) transcript_.add("failure", std::string(entry) + ": " + std::string(error));
}

void SimHost::API_ShowSystemMessage(host::enSysMsgDisplayType type, std::string_view text) {
  if (!transcript_.recording()) return;
  const char* how = type == host::enSysMsgDisplayType_Float ? "float"
                    : type == host::enSysMsgDisplayType_Pop ? "pop"
                                                            : "box";
  transcript_.add("notice", std::string(how) + " " + std::string(text));
}

void SimHost::open_box(std::string_view text, std::string_view callback, std::int64_t wparam,
                       std::int64_t lparam, std::string_view button1, std::string_view button2, int style) {
  SimBox& box = boxes_.emplace_back();
  box.number = static_cast<int>(boxes_.size());
  box.text = std::string(text);
  box.callback = std::string(callback);
  box.wparam = wparam;
  box.lparam = lparam;
  box.button1 = std::string(button1);
  box.button2 = std::string(button2);
  box.style = style;
  if (!transcript_.recording()) return;
  std::string buttons = box.button1;
  if (!box.button2.empty()) buttons += "|" + box.button2;
  transcript_.add("msgbox", "box " + std::to_string(box.number) + " " + box.text +
                                (buttons.empty() ? std::string() : " [" + buttons + "]"));
}

// The styled box has a title in place of button texts; it stands where the first button's text would.
void SimHost::API_ShowMessageBox(std::string_view text, std::string_view title, int style,
                                 std::string_view callback, std::int64_t wparam, std::int64_t lparam) {
  open_box(text, callback, wparam, lparam, title, "", style);
}

void SimHost::ShowMessageBox(std::string_view markup, std::string_view callback, std::int64_t wparam,
                             std::int64_t lparam, std::string_view button1, std::string_view button2) {
  open_box(markup, callback, wparam, lparam, button1, button2, 0);
}

host::IWindow* SimHost::GetSystemIconSet(int which, bool) {
  auto it = icon_sets_.find(which);
  return it == icon_sets_.end() ? nullptr : &it->second->iface();
}

// ---- hero, goods, tables, channel ---------------------------------------------------------------

std::int64_t SimHost::API_GetHeroLevel() {
  return hero_present_ ? hero_.GetCrtProp(host::enProp_Level) : 0;
}

std::int64_t SimHost::API_GetHeroMapID() {
  return hero_present_ ? hero_.map_id : 0;
}

std::int64_t SimHost::API_GetPacketGoodNum(host::GoodsId goods) {
  return hero_present_ ? hero_.bag.GetNumByGoodsID(goods) : 0;
}

bool SimHost::API_IsWindowVisible(std::string_view path) {
  SimWindow* w = find(path);
  return w && w->shown_on_screen();
}

void SimHost::API_SetWindowVisible(host::WindowId id, bool visible) {
  ShowWnd(id, visible ? 1 : 0);
}

host::IWindow* SimHost::API_GetWindowByPath(std::string_view path) {
  SimWindow* w = find(path);
  return w ? &w->iface() : nullptr;
}

const host::GoodsConfig* SimHost::getGoodsConfig(host::GoodsId goods) {
  auto it = goods_.find(goods);
  return it == goods_.end() ? nullptr : &it->second;
}

host::UID SimHost::strToUID(std::string_view text) {
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return host::UID{};
  return host::UID{v};
}

host::ICsvTable* SimHost::GetCsvScript(std::string_view table_name) {
  auto it = csv_.find(table_name);
  if (it != csv_.end()) return it->second.get();
  if (csv_dir_.empty() || !plain_table_name(table_name)) return nullptr;
  std::optional<std::string> text = read_text_file(csv_dir_ + "/" + std::string(table_name) + ".csv");
  if (!text) return nullptr;
  auto& slot = csv_[std::string(table_name)];
  slot = std::make_unique<CsvTable>(*text);
  return slot.get();
}

// With recording off (benchmarks, fuzzing) nothing is kept, so a long run does not grow.
void SimHost::SendScriptMsg(std::string_view json_text) {
  if (!transcript_.recording()) return;
  sent_.emplace_back(json_text);
  transcript_.add("send", std::string(json_text));
}

void SimHost::ShowQuickPaymentShop(host::GoodsId goods, std::string_view callback) {
  host_call("ShowQuickPaymentShop", std::to_string(goods) + " " + std::string(callback));
}

bool SimHost::NeedCompare(host::GoodsId, std::int64_t, std::int64_t) {
  return true;
}

void SimHost::setProperty(std::string_view name, std::int64_t value) {
  client_props_[std::string(name)] = value;
  host_call("setProperty", std::string(name) + " " + std::to_string(value));
}

// ---- clock and timers ---------------------------------------------------------------------------

int SimHost::GetWeekDay() {
  const std::int64_t days = day_of(GetCurrentVTime());
  return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

namespace {
// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) noexcept {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, int& year, int& month, int& day) noexcept {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}
}  // namespace

host::DateStruct SimHost::date_of(std::int64_t time) const noexcept {
  const std::int64_t days = day_of(time);
  const std::int64_t secs = time + zone_offset_s_ - days * 86400;
  host::DateStruct d;
  civil_from_days(days, d.year, d.month, d.day);
  d.hour = static_cast<int>(secs / 3600);
  d.min = static_cast<int>(secs / 60 % 60);
  d.sec = static_cast<int>(secs % 60);
  return d;
}

std::int64_t SimHost::GetTimeFromSTime(const host::DateStruct& d) {
  const unsigned month = static_cast<unsigned>(std::clamp(d.month, 1, 12));
  const unsigned day = static_cast<unsigned>(std::clamp(d.day, 1, 31));
  return days_from_civil(d.year, month, day) * 86400 + d.hour * 3600 + d.min * 60 + d.sec - zone_offset_s_;
}

void SimHost::setTimer(std::string_view callback, std::int64_t id, std::int64_t milliseconds) {
  // A period below one millisecond would fire without end within one advance.
  const std::int64_t period = std::max<std::int64_t>(milliseconds, 1);
  timers_[{std::string(callback), id}] = Timer{period, now_ms_ + period, timer_order_++};
}

void SimHost::killTimer(std::string_view callback, std::int64_t id) {
  auto it = timers_.find(std::pair<std::string_view, std::int64_t>(callback, id));
  if (it != timers_.end()) timers_.erase(it);
}

// ---- hero and bag -------------------------------------------------------------------------------

std::int64_t SimHero::GetCrtProp(host::enProp prop) const {
  auto it = props.find(prop);
  return it == props.end() ? 0 : it->second;
}

std::int64_t SimHero::GetPropEx(std::string_view name) const {
  auto it = props_ex.find(name);
  return it == props_ex.end() ? 0 : it->second;
}

std::int64_t SimBag::GetNumByGoodsID(host::GoodsId goods) const {
  std::int64_t n = 0;
  for (const auto& e : entries_)
    if (e->GetGoodsID() == goods) n += e->count;
  return n;
}

std::int64_t SimBag::GetDestroyNumByGoodsID(host::GoodsId goods) const {
  std::int64_t n = 0;
  for (const auto& e : entries_)
    if (e->GetGoodsID() == goods && e->consumable && !e->locked) n += e->count;
  return n;
}

host::UID SimBag::FindGoods(host::GoodsId goods) const {
  for (const auto& e : entries_)
    if (e->GetGoodsID() == goods) return e->GetUID();
  return host::UID{};
}

host::IContainerGoods* SimBag::GetContainerGoods2(host::UID uid) {
  for (const auto& e : entries_)
    if (e->GetUID() == uid) return e.get();
  return nullptr;
}

SimGoods& SimBag::add(host::GoodsId goods, std::int64_t count) {
  entries_.push_back(std::make_unique<SimGoods>(host::UID{next_uid_++}, goods, count));
  return *entries_.back();
}

}  // namespace fl::sim
