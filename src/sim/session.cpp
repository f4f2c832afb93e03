#include "sim/session.h"

#include <cmath>
#include <string>

namespace fl::sim {

namespace json = boost::json;

Value value_from_json(const json::value& v) {
  switch (v.kind()) {
    case json::kind::null: return {};
    case json::kind::bool_: return v.get_bool();
    case json::kind::int64: return v.get_int64();
    case json::kind::uint64:
      if (v.get_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(v.get_uint64());
      return static_cast<double>(v.get_uint64());
    case json::kind::double_: return v.get_double();
    case json::kind::string: return std::string(v.get_string());
    case json::kind::array:
    case json::kind::object: return Record(std::make_shared<const json::value>(v));
  }
  return {};
}

namespace {

constexpr std::string_view kActions[] = {"call", "server", "click", "advance", "answer", "hero", "note"};

std::string_view action_of(const json::object& step) {
  std::string_view found;
  for (const auto& kv : step) {
    const std::string_view key = kv.key();
    bool is_action = false;
    for (std::string_view a : kActions)
      is_action = is_action || a == key;
    if (is_action) {
      if (!found.empty())
        throw SimError("a step does one thing: both \"" + std::string(found) + "\" and \"" +
                       std::string(key) + "\"");
      found = key;
    } else if (key != "args") {
      throw SimError("unknown key \"" + std::string(key) + "\"");
    }
  }
  if (found.empty()) throw SimError("a step needs one of call, server, click, advance, answer, hero, note");
  if (step.contains("args") && found != "call") throw SimError("\"args\" belongs to a call step");
  return found;
}

const json::string& text_of(const json::value& v, std::string_view what) {
  if (!v.is_string()) throw SimError("\"" + std::string(what) + "\" takes a text");
  return v.get_string();
}

}  // namespace

void play_step(SimHost& host, const json::object& step) {
  const std::string_view action = action_of(step);
  const json::value& arg = step.at(action);
  if (action == "call") {
    std::vector<Value> args;
    if (const json::value* a = step.if_contains("args")) {
      if (!a->is_array()) throw SimError("\"args\" takes a list");
      for (const json::value& v : a->get_array())
        args.push_back(value_from_json(v));
    }
    host.call(text_of(arg, "call"), Args(args));
  } else if (action == "server") {
    if (arg.is_string())
      host.server(arg.get_string());
    else if (arg.is_object() || arg.is_array())
      host.server(json::serialize(arg));
    else
      throw SimError("\"server\" takes a record or a text");
  } else if (action == "click") {
    host.click(text_of(arg, "click"));
  } else if (action == "advance") {
    double seconds = 0;
    if (arg.is_int64())
      seconds = static_cast<double>(arg.get_int64());
    else if (arg.is_uint64())
      seconds = static_cast<double>(arg.get_uint64());
    else if (arg.is_double())
      seconds = arg.get_double();
    else
      throw SimError("\"advance\" takes a number of seconds");
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 10.0 * 365 * 86400)
      throw SimError("\"advance\" takes 0 to ten years of seconds");
    host.advance_ms(static_cast<std::int64_t>(std::llround(seconds * 1000)));
  } else if (action == "answer") {
    if (!arg.is_int64()) throw SimError("\"answer\" takes an answer code");
    host.answer_box(static_cast<int>(arg.get_int64()));
  } else if (action == "hero") {
    if (!arg.is_object()) throw SimError("\"hero\" takes a record");
    if (host.transcript().recording()) host.transcript().add("hero", json::serialize(arg));
    host.apply_hero(arg.get_object());
  } else {
    host.note(std::string(text_of(arg, "note")));
  }
}

void play_session(SimHost& host, std::string_view text) {
  int line_no = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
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
      play_step(host, step.get_object());
    } catch (const SimError& e) {
      throw SessionError(line_no, e.what());
    }
  }
}

}  // namespace fl::sim
