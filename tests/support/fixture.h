// The test fixture: a fresh simulated host and layer per test, and verbs in the domain's words.
// Any error trace or call failure that a test did not declare fails it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "core/runtime.h"
#include "fl/layer.h"
#include "sim/rig.h"
#include "sim/sim_host.h"

namespace fl::test {

class LayerTest : public ::testing::Test {
 protected:
  LayerTest() { restart(); }

  /// Throws away the host and layer and starts anew, with another module table when given.
  void restart(const core::ModuleTable* table = nullptr) {
    rig_.reset();
    rig_ = table ? std::make_unique<sim::SimRig>(*table) : std::make_unique<sim::SimRig>();
    host_ = &rig_->host;
    layer_ = &rig_->layer;
  }

  void TearDown() override { check_declared(); }

  // ---- verbs ----
  CallResult login() { return host_->call("On_HeroLogin"); }
  CallResult call(std::string_view name, Args args = {}) { return host_->call(name, args); }
  CallResult serverSends(std::string_view json) { return host_->server(json); }
  void click(std::string_view path) { host_->click(path); }
  void advance(double seconds) { host_->advance_ms(static_cast<std::int64_t>(seconds * 1000)); }
  void answerBox(int answer) { host_->answer_box(answer); }
  void setLevel(std::int64_t level) { host_->hero().props[host::enProp_Level] = level; }
  /// Every script message the layer sent so far.
  const std::vector<std::string>& sent() const { return host_->sent(); }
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
  std::vector<std::string> events(std::string_view kind) const {
    std::vector<std::string> out;
    for (const auto& e : host_->transcript().events())
      if (e.kind == kind) out.push_back(e.text);
    return out;
  }
  /// The number of events so far, to read only what follows with `events_since`.
  std::size_t mark() const { return host_->transcript().size(); }
  std::vector<sim::Event> events_since(std::size_t mark) const {
    const auto& all = host_->transcript().events();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
  }

  /// Declares an error trace the test expects (exact text); it must occur.
  void expectError(std::string text) { declared_errors_.push_back({std::move(text), false}); }
  /// Declares a call failure the test expects (a part of its text); it must occur.
  void expectFailure(std::string part) { declared_failures_.push_back({std::move(part), false}); }

  sim::SimHost& host() { return *host_; }
  Layer& layer() { return *layer_; }
  core::Runtime& runtime() { return layer_->runtime(); }

 private:
  struct Declared {
    std::string text;
    bool seen;
  };

  void check_declared() {
    if (!host_) return;
    for (const auto& e : host_->transcript().events()) {
      if (e.kind == "error") {
        bool ok = false;
        for (auto& d : declared_errors_)
          if (d.text == e.text) ok = d.seen = true;
        EXPECT_TRUE(ok) << "undeclared error trace: " << e.text;
      } else if (e.kind == "failure") {
        bool ok = false;
        for (auto& d : declared_failures_)
          if (e.text.find(d.text) != std::string::npos) ok = d.seen = true;
        EXPECT_TRUE(ok) << "undeclared call failure: " << e.text;
      }
    }
    for (const auto& d : declared_errors_)
      EXPECT_TRUE(d.seen) << "expected error trace did not occur: " << d.text;
    for (const auto& d : declared_failures_)
      EXPECT_TRUE(d.seen) << "expected failure did not occur: " << d.text;
  }

  std::unique_ptr<sim::SimRig> rig_;
  sim::SimHost* host_ = nullptr;
  Layer* layer_ = nullptr;
  std::vector<Declared> declared_errors_;
  std::vector<Declared> declared_failures_;
};

}  // namespace fl::test
