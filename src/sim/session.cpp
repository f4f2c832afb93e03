/*
 * Plays session text against a SimHost. play_session cuts the text into lines, parses each as JSON
 * and hands the record, with the line it came from, to play_step. There step_kind first settles
 * which one action the record asks for and refuses stray keys, so the branches after it only read
 * their own arguments and call the matching host method. raw_member and the skip_ helpers find a
 * member's original spelling in the line, which the server step needs. Bad steps are thrown as
 * SimError, to which play_session adds the line number.
 */
#include "sim/session.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "sim/json_read.h"

namespace fl::sim {

namespace json = boost::json;

Value value_from_json(const json::value& v, std::string_view what) {
  switch (v.kind()) {
    case json::kind::null: return {};
    case json::kind::bool_: return v.get_bool();
    case json::kind::int64: return v.get_int64();
    case json::kind::uint64: return jr::to_int(v, what);  // refused: beyond 64 bits
    case json::kind::double_:
      if (!std::isfinite(v.get_double()))
        throw SimError("field '" + std::string(what) + "' is a number beyond the double range");
      return v.get_double();
    case json::kind::string: return std::string(v.get_string());
    // Lists and records are copied whole into a shared, read-only value, so the result stays valid
    // after the parsed step is gone.
    case json::kind::array:
    case json::kind::object: return Record(std::make_shared<const json::value>(v));
  }
  return {};
}

namespace {

// ---- raw text of a member -----------------------------------------------------------------------

std::size_t skip_ws(std::string_view t, std::size_t i) {
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n'))
    ++i;
  return i;
}

// The end of the string token that starts at `i` (at its opening quote).
std::size_t skip_string(std::string_view t, std::size_t i) {
  // The first ++i steps over the opening quote. A backslash takes the next character with it, so
  // an escaped quote does not end the token: for "a\"b" starting at 0, the closing quote is at 5
  // and 6 is returned.
  for (++i; i < t.size(); ++i) {
    if (t[i] == '\\')
      ++i;
    else if (t[i] == '"')
      return i + 1;
  }
  return t.size();
}

// The end of the JSON value that starts at `i`.
std::size_t skip_value(std::string_view t, std::size_t i) {
  if (i >= t.size()) return i;
  if (t[i] == '"') return skip_string(t, i);
  // One counter serves braces and brackets, since only the end is sought and their pairing is not
  // checked. Texts are jumped over whole, so a brace inside one does not count: {"a":"}"} from 0
  // ends at 9, not at 7.
  if (t[i] == '{' || t[i] == '[') {
    int depth = 0;
    while (i < t.size()) {
      const char c = t[i];
      if (c == '"') {
        i = skip_string(t, i);
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') {
        if (--depth == 0) return i + 1;
      }
      ++i;
    }
    return i;
  }
  while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && t[i] != ' ' && t[i] != '\t')
    ++i;
  return i;
}

}  // namespace

// The view returned points into t, so t must outlive it. For {"server":{"n":1e309}} and the key
// server the result is {"n":1e309}, with the number as it was written. Text that is not a record,
// or that breaks off before the key is found, gives an empty view.
std::string_view raw_member(std::string_view t, std::string_view key) {
  std::size_t i = skip_ws(t, 0);
  if (i >= t.size() || t[i] != '{') return {};
  ++i;
  while (true) {
    i = skip_ws(t, i);
    if (i >= t.size() || t[i] != '"') return {};
    const std::size_t key_end = skip_string(t, i);
    std::string_view token = t.substr(i, key_end - i);
    bool same = false;
    if (token.find('\\') == std::string_view::npos) {
      same = token.size() >= 2 && token.substr(1, token.size() - 2) == key;
    } else {
      json::error_code ec;
      const json::value decoded = json::parse(token, ec);
      same = !ec && decoded.is_string() && decoded.get_string() == key;
    }
    i = skip_ws(t, key_end);
    if (i >= t.size() || t[i] != ':') return {};
    const std::size_t start = skip_ws(t, i + 1);
    const std::size_t end = skip_value(t, start);
    if (same) return t.substr(start, end - start);
    i = skip_ws(t, end);
    if (i >= t.size() || t[i] != ',') return {};
    ++i;
  }
}

namespace {

// ---- steps --------------------------------------------------------------------------------------

struct StepKind {
  std::string_view action;
  std::initializer_list<std::string_view> extra;  // the other keys the step takes
};
// Each row needs its own branch in play_step, whose last else plays whatever is left as a note. An
// extra key must not share its name with an action, because step_kind would count it as a second
// action and refuse the step.
const StepKind kSteps[] = {
    {"call", {"args"}},
    {"server", {}},
    {"click", {"x", "y"}},
    {"host_click", {}},
    {"select_boxes", {"boxes"}},
    {"dblclick", {"x", "y"}},
    {"mousedown", {"x", "y"}},
    {"mouseup", {"x", "y"}},
    {"mousemove", {"x", "y"}},
    {"type", {"text"}},
    {"check", {"state"}},
    {"pick", {"row"}},
    {"select", {"row"}},
    {"flip", {"tag"}},
    {"scroll", {"chunk"}},
    {"show", {}},
    {"hide", {}},
    {"activate", {}},
    {"deactivate", {}},
    {"event", {"id", "p1", "p2"}},
    {"guide", {}},
    {"popup", {}},
    {"tree", {"item", "expand"}},
    {"switch", {"forward"}},
    {"move_done", {}},
    {"rebuild", {}},
    {"tooltip", {"uid"}},
    {"press", {"button"}},
    {"advance", {}},
    {"clock", {}},
    {"timer", {"id"}},
    {"answer", {}},
    {"hero", {}},
    {"data", {}},
    {"inspect", {"rect"}},
    {"stand_in", {"returns", "returns_arg", "module"}},
    {"drop_task", {}},
    {"weekday", {}},
    {"note", {}},
};

const StepKind& step_kind(const json::object& step) {
  const StepKind* found = nullptr;
  // Every key is tested against the whole table, so two actions in one record are an error in
  // either order, and neither of them is played.
  for (const auto& kv : step) {
    for (const StepKind& s : kSteps) {
      if (s.action != kv.key()) continue;
      if (found)
        throw SimError("a step does one thing: both \"" + std::string(found->action) + "\" and \"" +
                       std::string(kv.key()) + "\"");
      found = &s;
    }
  }
  // Without an action, a key that no step takes is named first: {"clik": "bag", "x": 1} reports
  // clik. An empty record, or one that holds only extra keys, gets the general message.
  if (!found) {
    for (const auto& kv : step) {
      bool known = false;
      for (const StepKind& s : kSteps)
        known = known || std::find(s.extra.begin(), s.extra.end(), kv.key()) != s.extra.end();
      if (!known) throw SimError("unknown key \"" + std::string(kv.key()) + "\"");
    }
    throw SimError(
        "a step needs one of call, server, click, advance, answer, hero, note (see the README's table)");
  }
  // Each remaining key must be an extra of the action found. {"click": "bag", "row": 2} is told
  // that row belongs to a pick step, the first table row that takes it.
  for (const auto& kv : step) {
    if (kv.key() == found->action) continue;
    if (std::find(found->extra.begin(), found->extra.end(), kv.key()) != found->extra.end()) continue;
    for (const StepKind& s : kSteps)
      if (std::find(s.extra.begin(), s.extra.end(), kv.key()) != s.extra.end())
        throw SimError("\"" + std::string(kv.key()) + "\" belongs to a " + std::string(s.action) + " step");
    throw SimError("unknown key \"" + std::string(kv.key()) + "\"");
  }
  return *found;
}

std::string text_of(const json::value& v, std::string_view what) {
  if (!v.is_string()) throw SimError("\"" + std::string(what) + "\" takes a text");
  return std::string(v.get_string());
}

// The days of a month of the Gregorian calendar.
int days_in_month(int year, int month) noexcept {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A year divisible by 100 is a leap year only if 400 divides it too: February has 28 days in
  // 2100 and 29 in 2000. The month must already be 1 to 12, as it indexes the table.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// "2027-01-01 08:00:00", "2027-01-01 08:00" or "2027-01-01", in the host's time zone. A date
// the calendar does not have (2027-02-30) is refused, not carried into the next month.
host::DateStruct parse_clock(std::string_view t) {
  host::DateStruct d;
  // Fields are filled in this order, and seps[n] is the character expected after field n. Fields
  // the text does not reach keep what DateStruct starts with.
  int* parts[] = {&d.year, &d.month, &d.day, &d.hour, &d.min, &d.sec};
  const char seps[] = {'-', '-', ' ', ':', ':'};
  std::size_t i = 0;
  int n = 0;
  for (; n < 6; ++n) {
    const std::size_t start = i;
    int v = 0;
    // At most four digits are taken for a field, so v cannot overflow; a fifth digit is left over
    // and gets the text refused.
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - start < 4)
      v = v * 10 + (t[i++] - '0');
    if (i == start) break;
    *parts[n] = v;
    // n has to end as the number of fields read, so it is raised before leaving: "2027-01-01"
    // gives 3. After the seconds the loop must stop here, because seps has no sixth entry.
    if (i == t.size() || n == 5) {
      ++n;
      break;
    }
    if (t[i] != seps[n]) break;
    ++i;
  }
  // Only a date (3 fields), a time to the minute (5) or to the second (6) passes; "2027-01-01 08"
  // ends with 4 and is refused. The month is checked here, before days_in_month uses it as an
  // index.
  if (i != t.size() || (n != 3 && n != 5 && n != 6) || d.month < 1 || d.month > 12 || d.day < 1 ||
      d.day > 31 || d.hour > 23 || d.min > 59 || d.sec > 59)
    throw SimError("\"clock\" takes a time \"YYYY-MM-DD HH:MM:SS\" (got \"" + std::string(t) + "\")");
  if (d.day > days_in_month(d.year, d.month))
    throw SimError("\"clock\": " + std::to_string(d.year) + "-" + (d.month < 10 ? "0" : "") +
                   std::to_string(d.month) + " has no day " + std::to_string(d.day) + " (got \"" +
                   std::string(t) + "\")");
  return d;
}

std::optional<host::XPoint> point_of(const jr::Rec& r) {
  auto x = r.opt_int_in("x", -100000, 100000);
  auto y = r.opt_int_in("y", -100000, 100000);
  // One coordinate is enough, and the other is then 0. With neither there is no point, and the
  // pointer stays where it was.
  if (!x && !y) return std::nullopt;
  return host::XPoint{x.value_or(0), y.value_or(0)};
}

}  // namespace

void play_step(SimHost& host, const json::object& step, std::string_view raw) {
  const std::string_view action = step_kind(step).action;
  // The empty path makes errors name the bare key, such as "x".
  const jr::Rec r(step, "");
  const json::value& arg = step.at(action);
  if (action == "call") {
    Args args;
    if (const json::value* a = step.if_contains("args")) {
      if (!a->is_array()) throw SimError("\"args\" takes a list");
      for (std::size_t i = 0; i < a->get_array().size(); ++i)
        args.push_back(value_from_json(a->get_array()[i], "args[" + std::to_string(i) + "]"));
    }
    host.call(text_of(arg, "call"), args);
  } else if (action == "server") {
    if (arg.is_string()) {
      host.server(arg.get_string());
    } else if (arg.is_object() || arg.is_array()) {
      // The text of the line is preferred because parsing and writing it again could change a
      // number such as 1e309. Without a raw line the parsed value is serialised instead; that
      // temporary lives until host.server returns.
      const std::string_view text = raw.empty() ? std::string_view() : raw_member(raw, "server");
      host.server(text.empty() ? std::string_view(json::serialize(arg)) : text);
    } else {
      throw SimError("\"server\" takes a record or a text");
    }
  } else if (action == "click") {
    if (auto p = point_of(r)) host.set_pointer(*p);
    host.click(text_of(arg, "click"));
  } else if (action == "host_click") {
    host.host_click(text_of(arg, "host_click"));
  } else if (action == "select_boxes") {
    const json::value* boxes = step.if_contains("boxes");
    if (!boxes || !boxes->is_array())
      throw SimError("\"select_boxes\" needs \"boxes\": a list of box indexes from 0");
    std::vector<int> indexes;
    for (std::size_t i = 0; i < boxes->get_array().size(); ++i)
      indexes.push_back(jr::to_int_in(boxes->get_array()[i], "boxes[" + std::to_string(i) + "]", 0, 255));
    host.select_boxes(text_of(arg, "select_boxes"), indexes);
  } else if (action == "dblclick" || action == "mousedown" || action == "mouseup" || action == "mousemove") {
    // The action words double as event words. event_from_word must know each of the four, since
    // its result is dereferenced without a test.
    host.pointer_event(text_of(arg, action), *event_from_word(action), point_of(r));
  } else if (action == "type") {
    host.type_text(text_of(arg, "type"), r.opt_text("text").value_or(""));
  } else if (action == "check") {
    auto state = r.opt_bool("state");
    if (!state) throw SimError("\"check\" needs \"state\": true or false");
    host.set_check(text_of(arg, "check"), *state);
  } else if (action == "pick" || action == "select") {
    // The range lets -1 through for both actions; pick_row tells them apart and keeps clearing the
    // selection for "select".
    auto row = r.opt_int_in("row", -1, INT_MAX);
    if (!row) throw SimError("\"" + std::string(action) + "\" needs a \"row\" from 0");
    host.pick_row(text_of(arg, action), *row, action == "pick");
  } else if (action == "flip") {
    auto tag = r.opt_int("tag");
    if (!tag) throw SimError("\"flip\" needs the page button's \"tag\"");
    host.flip_to(text_of(arg, "flip"), *tag);
  } else if (action == "scroll") {
    host.scroll_to(text_of(arg, "scroll"), r.opt_int_in("chunk", -1, INT_MAX).value_or(0));
  } else if (action == "show" || action == "hide" || action == "activate" || action == "deactivate") {
    host.host_window(text_of(arg, action), *event_from_word(action));
  } else if (action == "event") {
    auto id = r.opt_int("id");
    if (!id) throw SimError("\"event\" needs an event \"id\"");
    host.raise_event(text_of(arg, "event"), *id, r.opt_int("p1").value_or(0), r.opt_int("p2").value_or(0));
  } else if (action == "guide") {
    const std::string name = text_of(arg, "guide");
    const std::optional<host::enFreshmanHelpEvent> event = guide_event_from_name(name);
    if (!event) throw SimError("unknown guidance event " + name);
    host.guidance_event(*event);
  } else if (action == "popup") {
    host.pick_popup(jr::to_int_in(arg, "popup", 0, INT_MAX));
  } else if (action == "tree") {
    const json::value* item = step.if_contains("item");
    if (!item) throw SimError("\"tree\" needs an \"item\" (its number or text)");
    host.tree_item(text_of(arg, "tree"), *item, r.opt_bool("expand"));
  } else if (action == "switch") {
    host.switch_pet(text_of(arg, "switch"), r.opt_bool("forward").value_or(true));
  } else if (action == "move_done") {
    host.complete_move(text_of(arg, "move_done"));
  } else if (action == "rebuild") {
    host.rebuild_window(text_of(arg, "rebuild"));
  } else if (action == "tooltip") {
    const json::value* uid = step.if_contains("uid");
    if (!uid) throw SimError("\"tooltip\" needs the bag item's \"uid\"");
    host.open_tooltip(text_of(arg, "tooltip"),
                      host::UID{static_cast<std::uint64_t>(jr::to_int(*uid, "uid"))});
  } else if (action == "press") {
    auto button = r.opt_int_in("button", 1, 3);
    if (!button) throw SimError("\"press\" needs the tooltip's \"button\", 1 to 3");
    host.press_tooltip(text_of(arg, "press"), *button);
  } else if (action == "advance") {
    double seconds = 0;
    if (arg.is_int64() || arg.is_uint64() || arg.is_double())
      seconds = jr::to_number(arg, "advance");
    else
      throw SimError("\"advance\" takes a number of seconds");
    // The upper bound is 315360000 seconds, so the milliseconds stay far inside 64 bits. Fractions
    // are rounded to the nearest millisecond: 1.2346 advances by 1235.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 10.0 * 365 * 86400)
      throw SimError("\"advance\" takes 0 to ten years of seconds");
    host.advance_ms(static_cast<std::int64_t>(std::llround(seconds * 1000)));
  } else if (action == "clock") {
    host.set_time(arg.is_string() ? host.seconds_of(parse_clock(arg.get_string()))
                                  : jr::to_int(arg, "clock"));
  } else if (action == "timer") {
    auto id = r.opt_int("id");
    if (!id) throw SimError("\"timer\" needs the timer's \"id\"");
    host.fire_timer(text_of(arg, "timer"), *id);
  } else if (action == "answer") {
    host.answer_box(jr::to_int_in(arg, "answer", INT_MIN, INT_MAX));
  } else if (action == "hero") {
    if (!arg.is_object()) throw SimError("\"hero\" takes a record");
    // Recorded before it is applied, so the transcript shows the record even if apply_hero throws.
    if (host.transcript().recording()) host.transcript().add("hero", json::serialize(arg));
    host.apply_hero(arg.get_object());
  } else if (action == "data") {
    if (!arg.is_object()) throw SimError("\"data\" takes a host data record");
    if (host.transcript().recording()) host.transcript().add("data", json::serialize(arg));
    host.apply_host_data(arg.get_object());
  } else if (action == "inspect") {
    if (!arg.is_object()) {
      // Every inspect line gives the control's rectangles: "rect" is taken and changes nothing.
      r.opt_bool("rect");
      host.inspect(text_of(arg, "inspect"));
      return;
    }
    // What is not a control: {"guide_flag": KEY}, {"triggers": GROUP} or {"bag": UID}.
    const jr::Rec what(arg.get_object(), "inspect");
    // With exactly one key, at most one branch below can match; a key that none of them knows ends
    // in the same error.
    if (what.object().size() != 1)
      throw SimError("\"inspect\" takes a path, or one of guide_flag, triggers, bag");
    if (auto key = what.opt_text("guide_flag"))
      host.inspect_guide_flag(*key);
    else if (auto group = what.opt_text("triggers"))
      host.inspect_triggers(*group);
    else if (auto uid = what.opt_int("bag"))
      host.inspect_bag_entry(host::UID{static_cast<std::uint64_t>(*uid)});
    else
      throw SimError("\"inspect\" takes a path, or one of guide_flag, triggers, bag");
  } else if (action == "stand_in") {
    const std::string name = text_of(arg, "stand_in");
    const json::value* returns = step.if_contains("returns");
    const auto returns_arg = r.opt_int_in("returns_arg", 0, 64);
    const auto module = r.opt_text("module");
    if ((returns != nullptr) + returns_arg.has_value() + module.has_value() > 1)
      throw SimError("a stand-in either returns a value, returns an argument, or handles a module");
    if (module)
      host.stand_in_handler(name, *module);
    else
      host.stand_in(
          name, returns ? value_from_json(*returns, "returns") : Value(),
          returns_arg ? std::optional<std::size_t>(static_cast<std::size_t>(*returns_arg)) : std::nullopt);
  } else if (action == "drop_task") {
    host.drop_task(jr::to_int(arg, "drop_task"));
  } else if (action == "weekday") {
    // A null passes on no weekday at all, while a number has to be 0 to 6.
    host.set_weekday(arg.is_null() ? std::nullopt : std::optional<int>(jr::to_int_in(arg, "weekday", 0, 6)));
  } else {
    host.note(text_of(arg, "note"));
  }
}

void play_session(SimHost& host, std::string_view text) {
  std::uint64_t line_no = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack its newline: end is then the size of the text and start one past it,
    // which ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // session text.
    ++line_no;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
      line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;

    json::error_code ec;
    json::value step = json::parse(line, ec);
    if (ec) throw SessionError(line_no, "not a JSON step: " + ec.message());
    if (!step.is_object()) throw SessionError(line_no, "a step is a JSON record");
    try {
      play_step(host, step.get_object(), line);
    } catch (const SimError& e) {
      // Only a SimError gains the line number; other exceptions leave play_session as they are.
      throw SessionError(line_no, e.what());
    }
  }
}

}  // namespace fl::sim
