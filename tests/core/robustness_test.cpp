// Every registered message module against malformed and mistyped messages built from its own
// samples: each one succeeds or fails cleanly (a reported failure that ends only that call), and
// the module still handles its first sample afterwards. A module is covered the moment it
// registers a handler with samples.
#include <boost/json.hpp>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "core/msg.h"
#include "support/fixture.h"

namespace fl::test {
namespace {

namespace json = boost::json;

constexpr std::string_view kEntry = "api_dispatch_script_msg: ";

// One step into a message: a field of a record, or the first element of a list (rows of a list
// share their shape, so the first stands for all).
struct Step {
  std::string key;
  bool first_element = false;
};
using Path = std::vector<Step>;

std::string path_text(const Path& path) {
  std::string out;
  for (const Step& s : path)
    out += s.first_element ? "/0" : "/" + s.key;
  return out;
}

// Every field at every depth, except the routing fields of the top record.
void collect_paths(const json::value& v, Path& prefix, std::vector<Path>& out) {
  if (const json::object* o = v.if_object()) {
    for (const auto& kv : *o) {
      if (prefix.empty() && (kv.key() == "module" || kv.key() == "msg_code")) continue;
      prefix.push_back({std::string(kv.key())});
      out.push_back(prefix);
      collect_paths(kv.value(), prefix, out);
      prefix.pop_back();
    }
  } else if (const json::array* a = v.if_array(); a && !a->empty()) {
    prefix.push_back({"", true});
    out.push_back(prefix);
    collect_paths(a->front(), prefix, out);
    prefix.pop_back();
  }
}

// A copy of the message with the value at a path taken out (replacement null) or replaced.
std::string vary(const json::value& message, const Path& path, const json::value* replacement) {
  json::value copy = message;
  json::value* parent = &copy;
  for (std::size_t i = 0; i + 1 < path.size(); ++i)
    parent = path[i].first_element ? &parent->as_array().front() : &parent->as_object().at(path[i].key);
  const Step& last = path.back();
  if (last.first_element) {
    json::array& a = parent->as_array();
    if (replacement)
      a.front() = *replacement;
    else
      a.erase(a.begin());
  } else {
    json::object& o = parent->as_object();
    if (replacement)
      o[last.key] = *replacement;
    else
      o.erase(last.key);
  }
  return json::serialize(copy);
}

std::string with_field(json::object message, std::string_view key, const json::value* value) {
  if (value)
    message[key] = *value;
  else
    message.erase(key);
  return json::serialize(message);
}

std::string nested_lists(const json::object& message, int depth) {
  std::string deep(static_cast<std::size_t>(depth), '[');
  deep += std::string(static_cast<std::size_t>(depth), ']');
  std::string text = json::serialize(message);
  text.pop_back();
  return text + (message.empty() ? "" : ",") + "\"deep\":" + deep + "}";
}

struct Case {
  std::string label;
  std::string text;
};

// The malformed and mistyped messages made from one valid sample.
std::vector<Case> cases_from(const std::string& module, const std::string& sample) {
  const json::value message = json::parse(sample);
  const json::object& record = message.as_object();
  const json::value kinds[] = {nullptr,
                               2.5,
                               "text",
                               true,
                               json::array{1, "a"},
                               json::object{{"id", 1}},
                               json::value(std::uint64_t{18446744073709551615ULL}),
                               -1};
  std::vector<Case> cases;

  std::vector<Path> paths;
  Path prefix;
  collect_paths(message, prefix, paths);
  for (const Path& path : paths) {
    cases.push_back({path_text(path) + " removed", vary(message, path, nullptr)});
    for (const json::value& kind : kinds)
      cases.push_back({path_text(path) + " = " + json::serialize(kind), vary(message, path, &kind)});
  }

  const json::value codes[] = {"NoSuchCode", "", 1, nullptr, json::array{}, json::object{}, false};
  cases.push_back({"msg_code removed", with_field(record, "msg_code", nullptr)});
  for (const json::value& code : codes)
    cases.push_back({"msg_code = " + json::serialize(code), with_field(record, "msg_code", &code)});

  auto recased = [&](auto change) {
    std::string name = module;
    for (char& c : name)
      c = static_cast<char>(change(static_cast<unsigned char>(c)));
    return name;
  };
  for (const std::string& name :
       {recased([](int c) { return std::tolower(c); }), recased([](int c) { return std::toupper(c); })}) {
    if (name == module) continue;
    const json::value v(name);
    cases.push_back({"module = " + name, with_field(record, "module", &v)});
  }
  const json::value not_text = 1;
  cases.push_back({"module = 1", with_field(record, "module", &not_text)});
  cases.push_back({"module removed", with_field(record, "module", nullptr)});

  cases.push_back({"cut in half", sample.substr(0, sample.size() / 2)});
  cases.push_back({"last byte cut", sample.substr(0, sample.size() - 1)});
  cases.push_back({"trailing text", sample + "x"});
  cases.push_back({"two records", sample + sample});
  cases.push_back({"in a list", "[" + sample + "]"});
  cases.push_back({"nested at the depth limit", nested_lists(record, core::kMaxScriptMsgDepth - 1)});
  cases.push_back({"nested past the depth limit", nested_lists(record, core::kMaxScriptMsgDepth + 1)});
  cases.push_back({"over the size limit", sample + std::string(core::kMaxScriptMsgBytes, ' ')});
  if (const json::value* code = record.if_contains("msg_code"); code && code->is_string()) {
    json::object bad = record;
    bad["msg_code"] = "@@";
    std::string text = json::serialize(bad);
    text.replace(text.find("@@"), 2, "\xff\xc0");
    cases.push_back({"bad UTF-8 in msg_code", text});
  }
  return cases;
}

class RobustnessTest : public LayerTest {
 protected:
  /// Sends a text; a failed call must carry a fault's own message and be reported to the host.
  void expect_clean(const std::string& module, const Case& c) {
    const auto before = mark();
    const CallResult r = serverSends(c.text);
    if (r.ok()) return;
    EXPECT_NE(r.error, "unknown fault")
        << module << " " << c.label << ": a fault that is not a std::exception";
    bool reported = false;
    for (const sim::Event& e : events_since(before))
      if (e.kind == "failure" && e.text == std::string(kEntry) + r.error) reported = true;
    EXPECT_TRUE(reported) << module << " " << c.label << ": failure not reported: " << r.error;
  }

  /// Sends a valid sample: the call succeeds and nothing in it fails.
  void expect_works(const std::string& module, const std::string& sample) {
    const auto before = mark();
    const CallResult r = serverSends(sample);
    EXPECT_TRUE(r.ok()) << module << ": " << sample << "\n" << r.error;
    for (const sim::Event& e : events_since(before))
      EXPECT_NE(e.kind, "failure") << module << ": " << sample << "\n" << e.text;
  }
};

TEST_F(RobustnessTest, EveryMessageModuleRegistersValidSamples) {
  const std::vector<std::string> modules = runtime().message_modules();
  ASSERT_FALSE(modules.empty());
  for (const std::string& module : modules) {
    const auto& samples = runtime().message_samples(module);
    EXPECT_FALSE(samples.empty()) << "module " << module << " registered no sample message";
    for (const std::string& sample : samples) {
      json::error_code ec;
      const json::value v = json::parse(sample, ec);
      ASSERT_FALSE(ec) << module << ": sample is not JSON: " << sample;
      const json::object* o = v.if_object();
      ASSERT_NE(o, nullptr) << module << ": sample is not a record: " << sample;
      const json::value* name = o->if_contains("module");
      EXPECT_TRUE(name && name->is_string() && name->get_string() == module)
          << module << ": sample names another module: " << sample;
      const json::value* code = o->if_contains("msg_code");
      EXPECT_TRUE(code && code->is_string()) << module << ": sample has no msg_code text: " << sample;
      expect_works(module, sample);
    }
  }
  // Valid samples may write refusal traces (a feature not open yet); only failures count here.
  host().transcript().clear();
}

TEST_F(RobustnessTest, MalformedMessagesFailCleanlyAndTheModuleKeepsWorking) {
  const std::vector<std::string> modules = runtime().message_modules();
  for (const std::string& module : modules) {
    restart();
    const auto& samples = runtime().message_samples(module);
    if (samples.empty()) continue;  // reported by the test above
    for (const std::string& sample : samples)
      for (const Case& c : cases_from(module, sample))
        expect_clean(module, c);
    expect_works(module, samples.front());
    // Which error traces a module writes for bad input is its own tests' business.
    host().transcript().clear();
  }
}

}  // namespace
}  // namespace fl::test
