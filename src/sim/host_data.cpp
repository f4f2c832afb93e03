// The simulated host's data: layouts, host windows, the hero, records, tasks and host answers,
// read from host.json and the files it includes (one file per feature or layout); CSV tables, and
// the host answers and images the layer asks for.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "sim/controls.h"
#include "sim/host_call.h"
#include "sim/json_read.h"
#include "sim/sim_host.h"

namespace fl::sim {

namespace json = boost::json;
namespace fs = std::filesystem;

// One layout or window record with its own copy of the JSON, because the parsed document is gone
// once loading ends. It is held by shared pointer, so a recipe can keep it for a later rebuild.
struct SimHost::Layout {
  json::value data;  // the layout record: rect, visible, events, controls
  // Names the record in error messages.
  std::string where;
};

struct SimHost::Answers {
  // By call name, then by key; the key "*" holds the answer for keys without one of their own. The
  // transparent comparison allows a search by string_view without making a string.
  std::map<std::string, std::map<std::string, json::value, std::less<>>, std::less<>> by_name;
};

// Gives nullopt when the file cannot be opened or read or is a folder; an empty file gives an
// empty string, so callers can tell the two apart.
std::optional<std::string> read_text_file(const std::string& path) {
  // One open, one status and the reads: a folder opens but is not a file to read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode)) {
    text.emplace();
    // The size only saves reallocations. The loop below reads until the end is reported, so a file
    // that grows or shrinks meanwhile is still read to its actual end.
    if (S_ISREG(st.st_mode)) text->reserve(static_cast<std::size_t>(st.st_size));
    char buf[16384];
    while (true) {
      const ::ssize_t n = ::read(fd, buf, sizeof buf);
      if (n == 0) break;
      if (n < 0) {
        // A signal may interrupt the read before any byte arrives; it is simply tried again. On
        // other errors the text read so far is dropped, so a caller does not get half a file.
        if (errno == EINTR) continue;
        text.reset();
        break;
      }
      text->append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return text;
}

namespace {

// For files that must exist: failure becomes a SimError naming the path.
std::string read_file(const std::string& path) {
  std::optional<std::string> text = read_text_file(path);
  if (!text) throw SimError("cannot read " + path);
  return std::move(*text);
}

// Without a "rect" field the default rectangle is returned; with one, exactly four numbers are
// required.
host::XRect read_rect(const jr::Rec& r) {
  host::XRect out;
  if (const json::array* list = r.opt_list("rect")) {
    if (list->size() != 4) throw SimError("field '" + r.at("rect") + "' is not [left, top, width, height]");
    int* parts[] = {&out.left, &out.top, &out.width, &out.height};
    for (std::size_t i = 0; i < 4; ++i)
      *parts[i] = jr::to_int_in((*list)[i], r.at("rect") + "[" + std::to_string(i) + "]", -100000, 100000);
  }
  return out;
}

// Handlers a layout binds by name ("events": {"show": "ibshop_event_onshow"}).
void bind_events(SimWindow& w, const jr::Rec& r) {
  auto events = r.opt_rec("events");
  if (!events) return;
  for (const auto& kv : events->object()) {
    // An unknown event word is an error, so a misspelled one cannot leave a handler silently
    // unbound.
    const std::optional<host::XWinEvent> kind = event_from_word(kv.key());
    if (!kind) throw SimError("unknown event word '" + std::string(kv.key()) + "' in " + r.path());
    w.handlers[*kind].by_name = jr::to_text(kv.value(), events->at(kv.key()));
  }
}

// A goods object's properties, by enProp name or plain number ("4034").
void read_goods_props(const jr::Rec& props, std::map<int, std::int64_t>& into) {
  for (const auto& kv : props.object()) {
    int prop = 0;
    // A name is tried first. Otherwise the whole key must be a number: "4034" is taken, "4034x" is
    // refused.
    if (auto named = host::enProp_from_name(kv.key())) {
      prop = *named;
    } else {
      const std::string_view key = kv.key();
      auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), prop);
      if (ec != std::errc() || end != key.data() + key.size())
        throw SimError("unknown property " + std::string(key) + " in " + props.path());
    }
    into[prop] = jr::to_int(kv.value(), props.at(kv.key()));
  }
}

// Every record may carry a "comment" (what a window stands in for, why a value is what it is).
void check_keys(const jr::Rec& r, std::initializer_list<std::string_view> known) {
  // A misspelled key would otherwise be passed over and its default used without notice.
  for (const auto& kv : r.object())
    if (kv.key() != "comment" && std::find(known.begin(), known.end(), kv.key()) == known.end())
      throw SimError("unknown key '" + std::string(kv.key()) + "' in " +
                     (r.path().empty() ? "host data" : r.path()));
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

std::string SimHost::default_data_dir() {
  // The environment variable wins over the folder set at build time, and an empty one counts as
  // not set. The last resort is "data" under the working directory.
  if (const char* dir = std::getenv("FL_DATA_DIR"); dir && *dir) return dir;
#ifdef FL_DATA_DIR
  return FL_DATA_DIR;
#else
  return "data";
#endif
}

SimHost::SimHost() : SimHost(read_file(default_data_dir() + "/host.json"), default_data_dir() + "/csv") {}

SimHost::SimHost(std::string_view host_data_json, std::string csv_dir, std::string data_dir)
    : answers_(std::make_unique<Answers>()), data_dir_(std::move(data_dir)), csv_dir_(std::move(csv_dir)) {
  // Includes are found from the data folder, which defaults to the parent of the CSV folder:
  // "data/csv" gives "data".
  if (data_dir_.empty() && !csv_dir_.empty()) data_dir_ = fs::path(csv_dir_).parent_path().string();
  // The desktop must exist before the host data is loaded, because that data sizes it and builds
  // windows under it.
  desktop_ = &make_window<SimDesktop>(ControlKind::Window, 0, "desktop", nullptr);
  desktop_->visible = true;
  desktop_->rect = {0, 0, 1280, 720};
  // A lock the layer puts on a bag entry is a host call worth seeing.
  hero_.bag.on_set_lock = [this](const SimGoods& entry, bool locked) {
    // Bag entries share one part of the host, so the uid goes into the object name to show which
    // one was locked.
    if (record_calls_) log_call("bag " + entry.GetUID().ToString(), "SetLock", call_args(locked));
    host_call("SetLock", entry.GetUID(), locked);
  };
  load_host_data_text(host_data_json, "host data", 0);
}

// Defined here, where Answers is a complete type, as the unique_ptr that owns it needs to delete
// it.
SimHost::~SimHost() = default;

// Applies one JSON text, then its includes in listed order, so where both set a value the included
// file wins over the one that includes it. Records applied before an error stay applied.
void SimHost::load_host_data_text(std::string_view text, const std::string& where, int depth) {
  json::error_code ec;
  json::value data = json::parse(text, ec);
  if (ec) throw SimError(where + " is not JSON: " + ec.message());
  if (!data.is_object()) throw SimError(where + " is not a JSON record");
  try {
    apply_host_data(data.get_object());
    if (const json::array* includes = jr::Rec(data.get_object(), "").opt_list("include")) {
      for (std::size_t i = 0; i < includes->size(); ++i)
        include(jr::to_text((*includes)[i], "include[" + std::to_string(i) + "]"), depth + 1);
    }
  } catch (const SimError& e) {
    const std::string what = e.what();
    // Each level of inclusion puts its own name in front, so the message shows the way to the bad
    // file, as in "host data: data/a.json: ...". A message that already starts with this name is
    // not given it twice.
    throw SimError(what.rfind(where, 0) == 0 ? what : where + ": " + what);
  }
}

// An included entry is a file, or a folder whose .json files are read in name order.
void SimHost::include(const std::string& entry, int depth) {
  // This also ends a file that includes itself: its ninth level throws.
  if (depth > 8) throw SimError("includes nest deeper than 8 levels at " + entry);
  // The ".." test looks at the whole text, so a name such as "a..b.json" is refused too.
  if (entry.empty() || fs::path(entry).is_absolute() || entry.find("..") != std::string::npos)
    throw SimError("include \"" + entry + "\" is not a path inside the data folder");
  const fs::path path = fs::path(data_dir_.empty() ? "." : data_dir_) / entry;
  std::error_code ec;
  // With an error code a missing path counts as no folder instead of throwing here, and read_file
  // below then reports it by name.
  if (fs::is_directory(path, ec)) {
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(path, ec))
      if (f.path().extension() == ".json") files.push_back(f.path());
    // A folder is listed in no fixed order. Sorting makes it certain which file comes last and so
    // has the final say. Subfolders are not searched, and the files count as one level of depth.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
      load_host_data_text(read_file(f.string()), f.string(), depth);
    return;
  }
  load_host_data_text(read_file(path.string()), path.string(), depth);
}

// Runs once per file and adds to what earlier files set. The sections are applied in this fixed
// order, whatever their order in the JSON: windows, for example, come before the icon sets that
// name them by path.
void SimHost::apply_host_data(const json::object& data) {
  const jr::Rec root(data, "");
  check_keys(
      root, {"include", "clock", "desktop", "layouts", "windows", "icon_sets", "hero", "goods", "world_goods",
             "equips", "monsters", "tasks", "answers", "icons", "new_controls", "random", "quiet_timers"});
  if (auto clock = root.opt_rec("clock")) {
    check_keys(*clock, {"start", "zone_offset_hours", "zone_offset_minutes", "time"});
    // As in set_time, "start" is the time at the present moment, so the milliseconds already
    // passed are taken off.
    if (auto start = clock->opt_int("start")) start_time_ = *start - now_ms_ / 1000;
    // Minutes replace the hours rather than adding to them: a zone of +5:30 is written as 330
    // minutes.
    if (auto h = clock->opt_int_in("zone_offset_hours", -14, 14)) zone_offset_s_ = std::int64_t{*h} * 3600;
    if (auto m = clock->opt_int_in("zone_offset_minutes", -14 * 60, 14 * 60))
      zone_offset_s_ = std::int64_t{*m} * 60;
  }
  if (auto desk = root.opt_rec("desktop")) {
    desktop_->rect.width = desk->opt_int_in("width", 0, 100000).value_or(desktop_->rect.width);
    desktop_->rect.height = desk->opt_int_in("height", 0, 100000).value_or(desktop_->rect.height);
  }
  for (const jr::Rec& l : root.recs("layouts")) {
    check_keys(l, {"file", "id", "rect", "visible", "events", "controls"});
    auto layout = std::make_shared<Layout>();
    layout->data = l.object();
    layout->where = l.path() + " (" + l.need_text("file") + " #" + std::to_string(l.need_int("id")) + ")";
    // Built once now so a bad layout is reported where it is read, not at its first use.
    SimWindow& probe = make_control(ControlKind::Window, 0, "", nullptr);
    try {
      apply_layout(probe, *layout);
    } catch (...) {
      // The trial window is removed on failure as well, so a bad layout leaves nothing behind.
      destroy(probe);
      throw;
    }
    destroy(probe);
    // A later record with the same file and id takes the place of the earlier one.
    layouts_[{l.need_text("file"), l.need_int("id")}] = std::move(layout);
  }
  // The host's own windows exist from the start, hidden unless the data shows them; each keeps
  // its record, so the host can build it again.
  for (const jr::Rec& c : root.recs("windows")) {
    build_control(*desktop_, c);
    if (SimWindow* w = desktop_->child_by_id(c.opt_int("id").value_or(0))) {
      auto record = std::make_shared<Layout>();
      record->data = c.object();
      record->where = c.path();
      // The `true` marks a record of the host data, which rebuild_window hands to build_control;
      // other recipes go through apply_layout.
      recipes_[w] = Recipe{std::move(record), true};
    }
  }
  if (auto sets = root.opt_rec("icon_sets")) {
    for (int which : {0, 1}) {
      if (auto path = sets->opt_text(std::to_string(which))) {
        SimWindow* w = find(*path);
        if (!w || w->kind() != ControlKind::IconSet)
          throw SimError("icon set " + *path + " is not an iconset");
        icon_sets_[which] = w;
        // The path is kept beside the pointer so that find_icon_sets can find the window again
        // after it was rebuilt.
        icon_set_paths_[which] = *path;
      }
    }
  }
  // An icon set named by an earlier file may only now have its window.
  find_icon_sets();
  if (auto hero = root.opt_rec("hero")) apply_hero(hero->object());
  for (const jr::Rec& g : root.recs("goods")) {
    check_keys(g, {"id", "szName", "lNeedLevel", "strDescDetail", "lClass", "lSubClass", "lThirdSubClass"});
    // Starts from an empty config, so a second record for the same id does not inherit fields from
    // the first; what it leaves out becomes 0 or empty text.
    host::GoodsConfig c;
    c.id = g.need_int("id");
    c.szName = g.opt_text("szName").value_or("");
    c.lNeedLevel = g.opt_int("lNeedLevel").value_or(0);
    c.strDescDetail = g.opt_text("strDescDetail").value_or("");
    c.lClass = g.opt_int("lClass").value_or(0);
    c.lSubClass = g.opt_int("lSubClass").value_or(0);
    c.lThirdSubClass = g.opt_int("lThirdSubClass").value_or(0);
    add_goods(std::move(c));
  }
  // Goods objects of the client world that are not in the hero's bag (another player's, a
  // listing's): what `GetGoods` and `Find2` answer for their uid.
  for (const jr::Rec& g : root.recs("world_goods")) {
    check_keys(g, {"uid", "goods", "props"});
    auto object = std::make_unique<SimGoodsObject>();
    object->goods = g.need_int("goods");
    if (auto props = g.opt_rec("props")) read_goods_props(*props, object->props);
    // A repeated uid replaces the object and frees the old one, so pointers to that one end here.
    world_goods_[static_cast<std::uint64_t>(g.need_int("uid"))] = std::move(object);
  }
  for (const jr::Rec& e : root.recs("equips")) {
    check_keys(e, {"id", "lClass", "lNotUpgrade", "lNeedLevel", "szName"});
    host::EquipConfig c;
    c.id = e.need_int("id");
    c.lClass = e.opt_int("lClass").value_or(0);
    c.lNotUpgrade = e.opt_int("lNotUpgrade").value_or(0);
    c.lNeedLevel = e.opt_int("lNeedLevel").value_or(0);
    c.szName = e.opt_text("szName").value_or("");
    // std::move is only a cast; the id is read for the key before the assignment moves the config.
    equips_[c.id] = std::move(c);
  }
  for (const jr::Rec& m : root.recs("monsters")) {
    host::MonsterConfig c;
    c.id = m.need_int("id");
    c.szName = m.opt_text("szName").value_or("");
    // Ties a JSON key to the member it fills, so one loop can read the fields below.
    struct Field {
      std::string_view key;
      std::int64_t host::MonsterConfig::*member;
    };
    static constexpr Field kFields[] = {
        {"nGrowthValue", &host::MonsterConfig::nGrowthValue},
        {"nAptitude_A", &host::MonsterConfig::nAptitude_A},
        {"nAptitude_A_Max", &host::MonsterConfig::nAptitude_A_Max},
        {"nAptitude_D", &host::MonsterConfig::nAptitude_D},
        {"nAptitude_D_Max", &host::MonsterConfig::nAptitude_D_Max},
        {"nAptitude_M", &host::MonsterConfig::nAptitude_M},
        {"nAptitude_M_Max", &host::MonsterConfig::nAptitude_M_Max},
        {"nAptitude_RM", &host::MonsterConfig::nAptitude_RM},
        {"nAptitude_RM_Max", &host::MonsterConfig::nAptitude_RM_Max},
        {"nAptitude_HP", &host::MonsterConfig::nAptitude_HP},
        {"nAptitude_HP_Max", &host::MonsterConfig::nAptitude_HP_Max},
    };
    for (const auto& kv : m.object()) {
      if (kv.key() == "id" || kv.key() == "szName") continue;
      auto f = std::find_if(std::begin(kFields), std::end(kFields),
                            [&](const Field& x) { return x.key == kv.key(); });
      // The field table doubles as the list of known keys, which is why check_keys is not called
      // for monsters.
      if (f == std::end(kFields))
        throw SimError("unknown key '" + std::string(kv.key()) + "' in " + m.path());
      c.*(f->member) = jr::to_int(kv.value(), m.at(kv.key()));
    }
    monsters_[c.id] = std::move(c);
  }
  if (auto tasks = root.opt_rec("tasks")) {
    check_keys(*tasks, {"held", "completed"});
    for (std::string_view which : {"held", "completed"}) {
      if (const json::array* list = tasks->opt_list(which)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
          // Tasks are only added here; a later file cannot take one out of either set.
          const std::int64_t task = jr::to_int((*list)[i], tasks->at(which) + "[" + std::to_string(i) + "]");
          (which == "held" ? tasks_held_ : tasks_done_).insert(task);
        }
      }
    }
  }
  if (auto answers = root.opt_rec("answers")) {
    for (const auto& kv : answers->object()) {
      // A record is read as answers by key, any other value as the answer for "*". An answer that
      // is itself a record must therefore sit under a key, as in {"*": {...}}.
      if (kv.value().is_object()) {
        for (const auto& k : kv.value().get_object())
          set_answer(kv.key(), k.key(), k.value());
      } else {
        set_answer(kv.key(), "*", kv.value());
      }
    }
  }
  for (const jr::Rec& icon : root.recs("icons")) {
    check_keys(icon, {"id", "width", "served"});
    // An icon record changes only the fields it names, so a later file can set the width and keep
    // `served`.
    SimIcon& i = icons_[icon.need_int("id")];
    if (auto width = icon.opt_int_in("width", 0, 100000)) i.width = *width;
    if (auto served = icon.opt_bool("served")) i.served = *served;
  }
  for (const jr::Rec& n : root.recs("new_controls")) {
    check_keys(n, {"id", "class", "rect", "parent"});
    NewControl made;
    made.id = n.need_int("id");
    made.class_name = n.opt_text("class").value_or("");
    made.rect = read_rect(n);
    made.parent = n.opt_text("parent").value_or("");
    // Id and class together identify an entry; the new one replaces its match and goes to the end
    // of the list.
    std::erase_if(new_controls_,
                  [&](const NewControl& c) { return c.id == made.id && c.class_name == made.class_name; });
    new_controls_.push_back(std::move(made));
  }
  if (const json::array* quiet = root.opt_list("quiet_timers")) {
    for (std::size_t i = 0; i < quiet->size(); ++i)
      quiet_timers_.insert(jr::to_text((*quiet)[i], "quiet_timers[" + std::to_string(i) + "]"));
  }
  if (const json::array* random = root.opt_list("random")) {
    // Joins the back of the queue, behind values that are still waiting.
    for (std::size_t i = 0; i < random->size(); ++i)
      random_queue_.push_back(jr::to_int((*random)[i], "random[" + std::to_string(i) + "]"));
  }
}

// Destroys a window and builds it again from its recipe under the same parent and id. References
// to the old window are dead afterwards.
void SimHost::rebuild_window(std::string_view path) {
  SimWindow& old = need(path);
  auto it = recipes_.find(&old);
  if (it == recipes_.end() || !old.parent() || old.id() == 0)
    throw SimError(std::string(path) + " is not a window the host built from a layout or its data");
  const Recipe recipe = it->second;  // the destruction below takes the entry
  // Parent and id are read while the old window still exists; destroy ends it.
  SimWindow& parent = *old.parent();
  const host::WindowId id = old.id();
  destroy(old);
  SimWindow* w = nullptr;
  if (recipe.host_record) {
    build_control(parent, jr::Rec(recipe.layout->data.get_object(), recipe.layout->where));
    w = parent.child_by_id(id);
  } else {
    w = &make_control(ControlKind::Window, id, "", &parent);
    apply_layout(*w, *recipe.layout);
  }
  if (!w) throw SimError(std::string(path) + " could not be built again");
  // Recipes are kept by window pointer, so the new window needs its own entry before it can be
  // rebuilt again.
  recipes_[w] = recipe;
  // The destroyed window may have held an icon set, whose path now leads to a new control.
  find_icon_sets();
  if (transcript_.recording()) transcript_.add("host", "rebuild " + w->path());
}

void SimHost::find_icon_sets() {
  for (const auto& [which, at] : icon_set_paths_) {
    // Fills only the empty places. A path that leads to no icon set yet is no error; it is tried
    // again at the next call.
    if (icon_sets_.count(which) != 0) continue;
    SimWindow* w = find(at);
    if (w && w->kind() == ControlKind::IconSet) icon_sets_[which] = w;
  }
}

// Fills a window that the caller has just made. The controls are added to those it already has,
// which is why rebuild_window starts from a new window.
void SimHost::apply_layout(SimWindow& w, const Layout& layout) {
  const jr::Rec r(layout.data.get_object(), layout.where);
  w.rect = read_rect(r);
  // Whether a built window starts shown is its layout's matter; hidden unless it says so.
  w.visible = r.opt_bool("visible").value_or(false);
  bind_events(w, r);
  build_controls(w, r, "controls");
}

void SimHost::build_controls(SimWindow& parent, const jr::Rec& container, std::string_view key) {
  for (const jr::Rec& c : container.recs(key))
    build_control(parent, c);
}

// Builds one control and, through build_controls, everything nested in it, so records may nest to
// any depth the JSON has.
void SimHost::build_control(SimWindow& parent, const jr::Rec& c) {
  check_keys(c, {"kind", "id", "name", "visible", "enabled", "text", "rect", "tag", "tag2", "checked",
                 "bitmap", "money", "props", "boxes", "panels", "panel", "page", "events", "controls"});
  ControlKind kind = ControlKind::Window;
  const std::string kind_name = c.opt_text("kind").value_or("window");
  if (!control_kind_from_name(kind_name, kind))
    throw SimError("unknown control kind " + kind_name + " in " + c.path());
  const host::WindowId id = c.opt_int("id").value_or(0);
  // A later record with the same id replaces the earlier control and what it holds. Id 0 means no
  // id, so such controls stand side by side.
  if (id != 0 && parent.child_by_id(id)) destroy(*parent.child_by_id(id));  // one id under a parent
  SimWindow& w = make_control(kind, id, c.opt_text("name").value_or(""), &parent);
  // Controls inside a window are shown by default, while windows directly on the desktop start
  // hidden.
  w.visible = c.opt_bool("visible").value_or(&parent != desktop_);
  w.enabled = c.opt_bool("enabled").value_or(true);
  w.text = c.opt_text("text").value_or("");
  w.rect = read_rect(c);
  w.tag1 = c.opt_int("tag").value_or(0);
  w.tag2 = c.opt_int("tag2").value_or(0);
  w.ticked = c.opt_bool("checked").value_or(false);
  w.bitmap = c.opt_text("bitmap").value_or("");
  w.money = c.opt_int("money").value_or(0);
  w.page = c.opt_int("page").value_or(0);
  // Integer properties the layout gives the control (`GetPropertyInt32`).
  if (auto props = c.opt_rec("props"))
    for (const auto& kv : props->object())
      w.props[std::string(kv.key())] = jr::to_int(kv.value(), props->at(kv.key()));
  bind_events(w, c);
  // A goods-box row lists its boxes by count: "boxes": 5 makes boxes named "<name>_0" .. "_4".
  for (int b = 0, n = c.opt_int_in("boxes", 0, 256).value_or(0); b < n; ++b)
    make_control(ControlKind::ItemBox, 0, w.name() + "_" + std::to_string(b), &w).visible = true;
  // A panel manager lists its panels by count, each built from the "panel" controls.
  for (int p = 0, n = c.opt_int_in("panels", 0, 256).value_or(0); p < n; ++p) {
    SimWindow& panel = make_control(ControlKind::Window, 0, "", &w);
    panel.visible = true;
    // The same records are read for each panel, so the panels hold controls with equal ids. They
    // do not replace one another, as an id is unique only under its own parent.
    build_controls(panel, c, "panel");
  }
  build_controls(w, c, "controls");
}

// Changes only what the record names, so a session step can set one field and keep the rest. The
// layer is notified at the end, when the new state is complete.
void SimHost::apply_hero(const json::object& o) {
  const jr::Rec r(o, "hero");
  check_keys(r, {"present", "level", "vip", "temp_vip", "actor_id", "uid", "map", "head_pic", "props",
                 "props_ex", "bag", "pets", "suit"});
  const bool was_present = hero_present_;
  if (auto present = r.opt_bool("present")) hero_present_ = *present;
  bool props_changed = false;
  // Short for the level property; an entry for the same property in "props" is read later and
  // wins.
  if (auto level = r.opt_int("level")) hero_.props[host::enProp_Level] = *level, props_changed = true;
  if (auto v = r.opt_int_in("vip", 0, 100)) hero_.vip = *v;
  if (auto v = r.opt_int_in("temp_vip", 0, 100)) hero_.temp_vip = *v;
  if (auto v = r.opt_int("actor_id")) hero_.actor_id = *v;
  if (auto v = r.opt_int("uid")) hero_.uid = static_cast<std::uint64_t>(*v);
  if (auto v = r.opt_int("map")) hero_.map_id = *v;
  if (auto v = r.opt_int("head_pic")) hero_.head_pic = *v;
  // Takes property names only, unlike read_goods_props, which also accepts plain numbers.
  auto read_props = [](const jr::Rec& props, std::map<host::enProp, std::int64_t>& into) {
    for (const auto& kv : props.object()) {
      auto prop = host::enProp_from_name(kv.key());
      if (!prop) throw SimError("unknown property " + std::string(kv.key()) + " in " + props.path());
      into[*prop] = jr::to_int(kv.value(), props.at(kv.key()));
    }
  };
  if (auto props = r.opt_rec("props")) read_props(*props, hero_.props), props_changed = true;
  if (auto ex = r.opt_rec("props_ex")) {
    for (const auto& kv : ex->object())
      hero_.props_ex[std::string(kv.key())] = jr::to_int(kv.value(), ex->at(kv.key()));
    props_changed = true;
  }
  // Presence is what counts: "bag": [] empties the bag, while a record without "bag" leaves it
  // alone.
  if (r.find("bag")) {
    // The whole list is read before the bag is replaced, so a bad entry changes nothing.
    SimBag bag;
    for (const jr::Rec& e : r.recs("bag")) {
      check_keys(e, {"goods", "count", "uid", "locked", "bound", "destroyable", "props"});
      const std::int64_t count = e.opt_int("count").value_or(1);
      SimGoods& g = bag.add(e.need_int("goods"), count,
                            host::UID{static_cast<std::uint64_t>(e.opt_int("uid").value_or(0))});
      g.locked = e.opt_bool("locked").value_or(false);
      // Unless told otherwise, the whole count can be consumed.
      g.destroyable = e.opt_int("destroyable").value_or(count);
      // Set before "props" is read, so an explicit value there overrides it.
      if (e.opt_bool("bound").value_or(false)) g.object.props[host::enProp_Goods_Bind] = 1;
      if (auto props = e.opt_rec("props")) read_goods_props(*props, g.object.props);
    }
    // replace moves only the entries and points them at this bag; the lock callback set in the
    // constructor and the uid count stay those of the hero's own bag.
    hero_.bag.replace(std::move(bag));
  }
  if (r.find("pets")) {
    std::vector<std::unique_ptr<SimPet>> pets;
    for (const jr::Rec& p : r.recs("pets")) {
      check_keys(p, {"uid", "name", "monster", "props"});
      auto pet = std::make_unique<SimPet>();
      pet->uid = host::UID{static_cast<std::uint64_t>(p.need_int("uid"))};
      pet->name = p.opt_text("name").value_or("");
      if (auto props = p.opt_rec("props")) read_props(*props, pet->props);
      // "monster" is applied after "props" and wins over the same property there.
      if (auto monster = p.opt_int("monster")) pet->props[host::enProp_NPC_MonsterID] = *monster;
      pets.push_back(std::move(pet));
    }
    // As with the bag, the new list is complete before the old pets are freed.
    hero_.pets = std::move(pets);
  }
  // A string is taken as it stands and a record is turned into JSON text, because the equipment
  // part gives the suit out as text.
  if (const json::value* suit = r.find("suit"))
    hero_.equipment.suit = suit->is_string() ? std::string(suit->get_string()) : json::serialize(*suit);
  // Sent only when the hero goes from absent to present; repeating "present": true does not
  // announce a second birth.
  if (hero_present_ && !was_present)
    notify(host::make_msgid(host::CIRCULTYPE_CSC, host::MSG_ACTION_HERO_BORN));
  // One message covers all changes of this record. Level, "props" and "props_ex" cause it; a new
  // VIP level alone does not.
  if (props_changed) notify(host::make_msgid(host::CIRCULTYPE_CC, host::MSG_ACTION_SYNC_PROP));
}

// ---- CSV tables, host answers and images --------------------------------------------------------

namespace {

// A table name becomes a file name only when it is a plain name: no folder, no climbing out.
bool plain_table_name(std::string_view name) {
  // Letters, digits, '_' and '-' are all that may appear, so neither a '/' nor a '.' can reach the
  // file path. The comparisons do not depend on the locale.
  if (name.empty() || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

void SimHost::add_csv(std::string_view name, std::string_view csv_text) {
  // Adding a name again frees the old table along with the rows and cells handed out from it.
  csv_[std::string(name)] = std::make_unique<CsvTable>(csv_text);
}

void SimHost::set_answer(std::string_view name, std::string_view key, json::value answer) {
  answers_->by_name[std::string(name)][std::string(key)] = std::move(answer);
}

const json::value* SimHost::answer_exact(std::string_view name, std::string_view key) const {
  auto it = answers_->by_name.find(name);
  if (it == answers_->by_name.end()) return nullptr;
  auto k = it->second.find(key);
  return k == it->second.end() ? nullptr : &k->second;
}

// An answer for this very key comes before the general one under "*"; null means that the data has
// neither.
const json::value* SimHost::answer(std::string_view name, std::string_view key) const {
  if (const json::value* a = answer_exact(name, key)) return a;
  return answer_exact(name, "*");
}

host::IScriptEngine* SimHost::getScripEngine() {
  FL_HOST_CALL("core");
  // The host is its own script engine.
  return this;
}

host::ICsvTable* SimHost::GetCsvScript(std::string_view table_name) {
  FL_HOST_CALL("engine", table_name);
  auto it = csv_.find(table_name);
  // Tables given through add_csv, and files already read, come before the disk, so a table file is
  // read at most once while its entry stays.
  if (it != csv_.end()) return it->second.get();
  if (csv_dir_.empty() || !plain_table_name(table_name)) return nullptr;
  std::optional<std::string> text = read_text_file(csv_dir_ + "/" + std::string(table_name) + ".csv");
  // A failed read is not remembered; the next call tries the file again.
  if (!text) return nullptr;
  auto& slot = csv_[std::string(table_name)];
  slot = std::make_unique<CsvTable>(*text);
  return slot.get();
}

host::IImage* SimHost::RequestIcon2(std::int64_t icon_id) {
  FL_HOST_CALL("resourceMgr", icon_id);
  const json::value* a = answer("RequestIcon2", std::to_string(icon_id));
  // Only a plain `false` refuses the icon here. Other answers fall through to the icon record,
  // which can still refuse it.
  if (a && a->is_bool() && !a->get_bool()) return nullptr;
  return icon(icon_id);
}

host::IImage* SimHost::RequestUIImage(std::string_view path) {
  FL_HOST_CALL("resourceMgr", path);
  return image(path);
}

host::IImage* SimHost::RequestIcon(std::int64_t icon_id) {
  FL_HOST_CALL("resourceMgr", icon_id);
  return icon(icon_id);
}

// An icon by id: the host data's icon record says whether it is served and its width.
SimImage* SimHost::icon(std::int64_t icon_id) {
  auto it = icons_.find(icon_id);
  // An icon without a record counts as served; a null comes only from a record that says so.
  if (it != icons_.end() && !it->second.served) return nullptr;
  SimImage* img = image("icon:" + std::to_string(icon_id));
  // Set on every request, so a width from host data loaded later also reaches an image that
  // already exists.
  if (it != icons_.end() && it->second.width) img->width = *it->second.width;
  return img;
}

SimImage* SimHost::image(std::string_view path) {
  auto& slot = images_[std::string(path)];
  // Images are made once per path and then shared. The "GetWidth" answer is read only at that
  // moment, with 32 as the width when there is none, so a later answer does not change an existing
  // image.
  if (!slot) {
    const json::value* a = answer("GetWidth", path);
    slot = std::make_unique<SimImage>(a ? jr::to_int_in(*a, "answers.GetWidth", 0, 100000) : 32);
  }
  return slot.get();
}

bool SimHost::IsLegalString(std::string_view text) {
  FL_HOST_CALL("filter", text);
  const json::value* a = answer("IsLegalString", text);
  // Text counts as legal unless an answer for it, or for "*", says otherwise.
  return a ? jr::to_bool(*a, "answers.IsLegalString") : true;
}

}  // namespace fl::sim
