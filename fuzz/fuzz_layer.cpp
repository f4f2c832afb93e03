// Drives the whole layer with every module loaded from an arbitrary input: a script of one
// action a line, interleaving server messages with host calls by name (every kind of argument),
// clicks and pointer events on every bound control, typed texts, list picks, window events,
// clock advances and box answers. Any call may fail (reported through the host and ignored here)
// but nothing may crash the layer, and its coverage grows with every module that lands.
//
//   M<text>                     the server delivers a script message
//   C<n>[|<arg>]...             the host calls global n (modulo the number of globals) with arguments:
//                               ~ nothing, t / f, #<integer>, .<number>, '<text>, [<n> a list of n
//                               integers, @ a host object (a bound control), & a function
//   K<n> / D<n> / U<n>,<x>      click, double click, mouse down and up at x, on bound control n
//   T<n>,<text>  R<n>,<row>     type into / pick a row of bound control n
//   E<n>,<id>,<p1>,<p2>         a window event on bound control n
//   A<ms>                       the clock moves on (at most a day)
//   B<answer>                   the latest open message box is answered
//   W<n>                        the layer's builder replaces top-level window n (`api_create_wnd` with
//                               its id), destroying it with everything in it
//   H<n>                        the host rebuilds its top-level window n from its layout or its data
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime.h"
#include "fl/layer.h"
#include "sim/controls.h"
#include "sim/rig.h"

namespace {

using fl::Value;

// One host and layer for the whole run; state carried from one input to the next is part of
// what is explored. Recording is off so the transcript does not grow.
struct Target : fl::sim::SimRig {
  Target() : SimRig(/*recording=*/false) {
    for (const auto& [name, defs] : layer.runtime().global_definitions())
      globals.push_back(name);
  }
  std::vector<std::string> globals;
  // The host keeps every message box the layer opens, even with recording off; past a bound the
  // pair starts afresh so a long run stays within the memory limit.
  bool worn() const { return host.boxes().size() > 10000 || host.window_count() > 20000; }
};

std::int64_t number(std::string_view s) {
  std::int64_t v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

Value argument(Target& t, std::string_view token) {
  if (token.empty()) return {};
  const std::string_view rest = token.substr(1);
  switch (token[0]) {
    case 't': return true;
    case 'f': return false;
    case '#': return number(rest);
    case '.': {
      double d = 0;
      std::from_chars(rest.data(), rest.data() + rest.size(), d);
      return d;
    }
    case '\'': return std::string(rest);
    case '[': {
      fl::List list;
      for (std::int64_t i = 0, n = number(rest) % 16; i < n; ++i)
        list.push_back(i);
      return list;
    }
    case '@': {
      const auto bound = t.host.bound_windows();
      if (bound.empty()) return {};
      return static_cast<fl::host::IObject*>(
          &bound[static_cast<std::size_t>(number(rest)) % bound.size()]->iface());
    }
    case '&': return fl::make_action([] {});
    default: return {};
  }
}

// The id of the top-level window a line names (0 when there is none).
fl::host::WindowId top_level(Target& t, std::string_view index) {
  std::vector<fl::host::WindowId> ids;
  for (const fl::sim::SimWindow* w : t.host.desktop().children())
    if (w->id() != 0) ids.push_back(w->id());
  return ids.empty() ? 0 : ids[static_cast<std::size_t>(number(index)) % ids.size()];
}

// The bound control a line names, by its path (the host may have rebuilt windows since).
std::string control(Target& t, std::string_view index) {
  const auto bound = t.host.bound_windows();
  if (bound.empty()) return {};
  return bound[static_cast<std::size_t>(number(index)) % bound.size()]->path();
}

void play(Target& t, std::string_view line) {
  if (line.empty()) return;
  const std::string_view body = line.substr(1);
  const auto parts = split(body, ',');
  switch (line[0]) {
    case 'M': t.layer.dispatch_script_msg(body); break;
    case 'C': {
      if (t.globals.empty()) break;
      const auto tokens = split(body, '|');
      const std::string& name = t.globals[static_cast<std::size_t>(number(tokens[0])) % t.globals.size()];
      fl::Args args;
      for (std::size_t i = 1; i < tokens.size() && i < 8; ++i)
        args.push_back(argument(t, tokens[i]));
      t.host.call(name, args);
      break;
    }
    case 'K':
      if (auto p = control(t, parts[0]); !p.empty()) t.host.click(p);
      break;
    case 'D':
      if (auto p = control(t, parts[0]); !p.empty()) t.host.pointer_event(p, fl::host::XWIN_EVENT_DBCLK, {});
      break;
    case 'U':
      if (auto p = control(t, parts[0]); !p.empty()) {
        const int x = parts.size() > 1 ? static_cast<int>(number(parts[1]) % 4096) : 0;
        t.host.pointer_event(p, fl::host::XWIN_EVENT_MOUSEDOWN, fl::host::XPoint{x, 0});
        t.host.pointer_event(p, fl::host::XWIN_EVENT_MOUSEUP, fl::host::XPoint{x + 3, 0});
      }
      break;
    case 'T':
      if (auto p = control(t, parts[0]); !p.empty())
        t.host.type_text(p, parts.size() > 1 ? body.substr(parts[0].size() + 1) : std::string_view());
      break;
    case 'R':
      if (auto p = control(t, parts[0]); !p.empty())
        t.host.pick_row(p, parts.size() > 1 ? static_cast<int>(number(parts[1]) % 64) : 0, true);
      break;
    case 'E':
      if (auto p = control(t, parts[0]); !p.empty())
        t.host.raise_event(p, parts.size() > 1 ? number(parts[1]) : 0,
                           parts.size() > 2 ? number(parts[2]) : 0, parts.size() > 3 ? number(parts[3]) : 0);
      break;
    case 'A': {
      const std::int64_t ms = number(body);
      t.host.advance_ms(ms < 0 ? 0 : ms % (86400 * 1000));
      break;
    }
    case 'B':
      if (!t.host.boxes().empty() && t.host.boxes().back().open)
        t.host.answer_box(static_cast<int>(number(body)));
      break;
    case 'W':
      if (const fl::host::WindowId id = top_level(t, body); id != 0)
        t.host.call("api_create_wnd", {"{\"wndtype\": \"mainwnd\", \"id\": " + std::to_string(id) + "}"});
      break;
    case 'H':
      if (const fl::host::WindowId id = top_level(t, body); id != 0) t.host.rebuild_window(std::to_string(id));
      break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<Target> target;
  if (!target || target->worn()) {
    target.reset();
    target = std::make_unique<Target>();
  }
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  int lines = 0;
  for (std::string_view line : split(input, '\n')) {
    if (++lines > 64) break;  // keeps one input's work bounded
    try {
      play(*target, line);
    } catch (const fl::sim::SimError&) {
      // The simulated host refusing a request (a control that cannot take it) is not a fault of
      // the layer.
    }
  }
  return 0;
}
