// The test fixture: a fresh simulated host and layer per test, and verbs in the domain's words.
// Any error trace, call failure or missing control that a test did not declare fails it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/message_ask_box.h"
#include "core/module.h"
#include "core/runtime.h"
#include "fl/layer.h"
#include "sim/rig.h"
#include "sim/session.h"
#include "sim/sim_host.h"
#include "support/transcript_lines.h"

namespace fl::test {

/// A script message as the layer sent it, read-only; two compare equal when their fields are
/// equal, whatever their order.
class SentMessage {
 public:
  /// Parses a message text; a text that is not a JSON record fails the test that reads it.
  explicit SentMessage(std::string_view text) : text_(text) {
    boost::json::error_code ec;
    boost::json::value v = boost::json::parse(text, ec);
    if (ec || !v.is_object()) throw std::runtime_error("not a JSON record: " + std::string(text));
    fields_ = std::move(v.get_object());
  }
  /// The `module` field ("" when absent).
  std::string module() const { return text_field("module"); }
  /// The `msg_code` field ("" when absent).
  std::string code() const { return text_field("msg_code"); }
  /// Whether a field is present.
  bool has(std::string_view key) const { return fields_.contains(key); }
  /// An integer field; fails the test when absent or of another kind.
  std::int64_t integer(std::string_view key) const {
    const boost::json::value* v = fields_.if_contains(key);
    if (!v || !v->is_int64())
      throw std::runtime_error("no integer field " + std::string(key) + " in " + text_);
    return v->get_int64();
  }
  /// A text field; fails the test when absent or of another kind.
  std::string text(std::string_view key) const {
    const boost::json::value* v = fields_.if_contains(key);
    if (!v || !v->is_string()) throw std::runtime_error("no text field " + std::string(key) + " in " + text_);
    return std::string(v->get_string());
  }
  /// The fields as the JSON library holds them (lists, nested records).
  const boost::json::object& fields() const noexcept { return fields_; }
  /// The text as sent.
  const std::string& raw() const noexcept { return text_; }

  friend bool operator==(const SentMessage& a, const SentMessage& b) { return a.fields_ == b.fields_; }
  friend void PrintTo(const SentMessage& m, std::ostream* os) { *os << m.text_; }

 private:
  std::string text_field(std::string_view key) const {
    const boost::json::value* v = fields_.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : std::string();
  }
  std::string text_;
  boost::json::object fields_;
};

/// A message written in a test, to compare with what was sent: `msg(R"({"module": ...})")`.
inline SentMessage msg(std::string_view json) {
  return SentMessage(json);
}

/// Whether a host shows the question box.
inline bool ask_box_shown(const sim::SimHost& host) {
  const sim::SimWindow* w = host.window(base::MsgAskBox::kWndID);
  return w && w->visible;
}

class LayerTest : public ::testing::Test {
 protected:
  LayerTest() { restart(); }

  /// Throws away the host and layer and starts anew, with another module table when given.
  void restart(const core::ModuleTable* table = nullptr) {
    rig_.reset();
    use(table ? std::make_unique<sim::SimRig>(*table) : std::make_unique<sim::SimRig>());
  }
  /// Throws away the host and layer and starts anew on a host with more host data (a JSON record,
  /// as in host.json) applied before the layer loads.
  void restartWithHostData(std::string_view json) {
    rig_.reset();
    use(std::make_unique<sim::SimRig>(boost::json::parse(json).as_object()));
  }

  /// Throws away the host and layer and starts anew over the bundled host data, with only the
  /// given CSV tables (name, text) served.
  void restart(const sim::SimRig::CsvTables& tables) {
    rig_.reset();
    rig_ = std::make_unique<sim::SimRig>(
        tables, *sim::read_text_file(sim::SimHost::default_data_dir() + "/host.json"),
        sim::SimHost::default_data_dir());
    host_ = &rig_->host;
    layer_ = &rig_->layer;
  }

  void TearDown() override { check_declared(); }

  // ---- verbs ----
  CallResult login() { return host_->call("On_HeroLogin"); }
  CallResult call(std::string_view name, const Args& args = {}) { return host_->call(name, args); }
  CallResult serverSends(std::string_view json) { return host_->server(json); }
  void click(std::string_view path) { host_->click(path); }
  void advance(double seconds) { host_->advance_ms(static_cast<std::int64_t>(seconds * 1000)); }
  void answerBox(int answer) { host_->answer_box(answer); }
  /// Plays session steps (one JSON step a line) against this test's host.
  void play(std::string_view steps) { sim::play_session(*host_, steps); }
  /// The host rebuilds one of its windows (see `SimHost::rebuild_window`).
  void rebuildWindow(std::string_view path) { host_->rebuild_window(path); }
  /// Applies host data (a JSON record, as in host.json) over what the host has.
  void hostData(std::string_view json) { host_->apply_host_data(boost::json::parse(json).as_object()); }

  /// A global the host calls by name: the control whose event binds it by name ("" for a callback
  /// or entry point no control binds), the event kind, the arguments after (control, event kind)
  /// or, without a control, all of them, what to set up before the call and what to check after.
  struct ByName {
    std::string_view name;
    std::string control;
    host::XWinEvent kind = host::XWIN_EVENT_CLICK;
    Args args;
    std::function<void()> prepare;
    std::function<void()> check;
  };
  /// For each: checks the control binds the global by name, calls it through the layer (the call
  /// must succeed) and checks its effect.
  void callEachByName(std::span<const ByName> cases) {
    for (const ByName& c : cases) {
      SCOPED_TRACE(std::string(c.name));
      Args args;
      if (!c.control.empty()) {
        EXPECT_EQ(control(c.control).handlers[c.kind].by_name, c.name);
        args = {Value(&control(c.control).iface()), Value(static_cast<int>(c.kind))};
      }
      for (const Value& v : c.args)
        args.push_back(v);
      if (c.prepare) c.prepare();
      const CallResult result = call(c.name, args);
      EXPECT_TRUE(result.ok()) << result.error;
      if (c.check) c.check();
    }
  }

  // ---- the hero ----
  void setLevel(std::int64_t level) { host_->hero().props[host::enProp_Level] = level; }
  /// Sets a numbered property of the hero.
  void setProp(host::enProp prop, std::int64_t value) { host_->hero().props[prop] = value; }
  /// Sets an extended property of the hero (`GetPropEx`).
  void setPropEx(std::string_view name, std::int64_t value) {
    host_->hero().props_ex[std::string(name)] = value;
  }
  /// Sets the VIP level and the temporary VIP level.
  void setVip(int level, int temp_level = 0) {
    host_->hero().vip = level;
    host_->hero().temp_vip = temp_level;
  }
  /// Puts a new entry into the bag and gives it (set `locked`, `destroyable`, `object.props` on it).
  sim::SimGoods& addBagEntry(host::GoodsId goods, std::int64_t count = 1, std::uint64_t uid = 0) {
    return host_->hero().bag.add(goods, count, host::UID{uid});
  }
  /// Empties the bag.
  void clearBag() { host_->hero().bag.clear(); }
  /// Adds a static goods record.
  void addGoods(host::GoodsId id, std::string name, std::int64_t need_level = 0, std::int64_t cls = 0,
                std::int64_t sub_class = 0) {
    host::GoodsConfig c;
    c.id = id;
    c.szName = std::move(name);
    c.lNeedLevel = need_level;
    c.lClass = cls;
    c.lSubClass = sub_class;
    host_->add_goods(std::move(c));
  }

  // ---- what the layer did ----
  /// Every script message text the layer sent so far.
  const std::vector<std::string>& sent() const { return host_->sent(); }
  /// The script message texts sent after the first `count` (a `sent().size()` read before).
  std::vector<std::string> sentSince(std::size_t count) const {
    const auto& all = host_->sent();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end()};
  }
  /// Every script message the layer sent so far, parsed.
  std::vector<SentMessage> sentMessages() const {
    std::vector<SentMessage> out;
    for (const std::string& text : host_->sent())
      out.emplace_back(text);
    return out;
  }
  /// The last message sent for a module; fails the test when none was.
  SentMessage lastSent(std::string_view module) const {
    const auto& all = host_->sent();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      SentMessage m(*it);
      if (m.module() == module) return m;
    }
    throw std::runtime_error("nothing was sent for module " + std::string(module));
  }
  /// Records every host call the layer makes from here on (read them with `events("hostcall")`).
  void recordHostCalls(bool on = true) { host_->set_record_host_calls(on); }
  /// A top-level window; fails the test when there is none.
  sim::SimWindow& window(host::WindowId id) {
    sim::SimWindow* w = host_->window(id);
    if (!w) throw std::runtime_error("no window " + std::to_string(id));
    return *w;
  }
  /// The control at a path; fails the test when there is none.
  sim::SimWindow& control(std::string_view path) {
    sim::SimWindow* w = host_->find(path);
    if (!w) throw std::runtime_error("no control at " + std::string(path));
    return *w;
  }
  /// The texts of the transcript's events of one kind, in order.
  std::vector<std::string> events(std::string_view kind) const { return events(kind, 0); }
  /// The texts of the events of one kind since a mark, in order.
  std::vector<std::string> events(std::string_view kind, std::size_t since) const {
    return texts_of(host_->transcript(), since, {kind});
  }
  /// The number of events so far, to read only what follows with `events_since` and the others.
  std::size_t mark() const { return host_->transcript().size(); }
  std::vector<sim::Event> events_since(std::size_t mark) const {
    const auto& all = host_->transcript().events();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
  }
  /// The events of some kinds since a mark, as "kind text".
  std::vector<std::string> lines_since(std::size_t from,
                                       std::initializer_list<std::string_view> kinds) const {
    return lines_of(host_->transcript(), from, kinds);
  }
  /// Whether the question box is shown.
  bool askBoxShown() const { return ask_box_shown(*host_); }

  /// Declares an error trace the test expects (exact text); it must occur.
  void expectError(std::string text) { declared_errors_.push_back({std::move(text), false}); }
  /// Declares a call failure the test expects (a part of its text); it must occur.
  void expectFailure(std::string part) { declared_failures_.push_back({std::move(part), false}); }
  /// Declares a `missing` line the test expects (exact text, such as `button "确定" in 792`).
  void expectMissing(std::string text) { declared_missing_.push_back({std::move(text), false}); }

  sim::SimHost& host() { return *host_; }
  Layer& layer() { return *layer_; }
  core::Runtime& runtime() { return layer_->runtime(); }

 private:
  struct Declared {
    std::string text;
    bool seen;
  };

  void use(std::unique_ptr<sim::SimRig> rig) {
    rig_ = std::move(rig);
    host_ = &rig_->host;
    layer_ = &rig_->layer;
  }

  void check_declared() {
    if (!host_) return;
    auto exact = [](const std::string& declared, const std::string& seen) { return declared == seen; };
    auto part = [](const std::string& declared, const std::string& seen) {
      return seen.find(declared) != std::string::npos;
    };
    struct Rule {
      const char* kind;
      std::vector<Declared>& declared;
      bool (*matches)(const std::string&, const std::string&);
      const char* what;
    };
    const Rule rules[] = {{"error", declared_errors_, exact, "error trace"},
                          {"failure", declared_failures_, part, "call failure"},
                          {"missing", declared_missing_, exact, "missing control"}};
    for (const auto& e : host_->transcript().events()) {
      for (const Rule& r : rules) {
        if (e.kind != r.kind) continue;
        bool ok = false;
        for (auto& d : r.declared)
          if (r.matches(d.text, e.text)) ok = d.seen = true;
        EXPECT_TRUE(ok) << "undeclared " << r.what << ": " << e.text;
      }
    }
    for (const Rule& r : rules)
      for (const auto& d : r.declared)
        EXPECT_TRUE(d.seen) << "expected " << r.what << " did not occur: " << d.text;
  }

  std::unique_ptr<sim::SimRig> rig_;
  sim::SimHost* host_ = nullptr;
  Layer* layer_ = nullptr;
  std::vector<Declared> declared_errors_;
  std::vector<Declared> declared_failures_;
  std::vector<Declared> declared_missing_;
};

}  // namespace fl::test
