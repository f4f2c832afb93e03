// fuzz-seeds DIR [DICT]: writes a seed corpus for fuzz-layer into DIR: every sample message that a
// loaded module registered with its handler (as a message line), a few hand-written edge texts,
// and scripts that call every global, click every bound control and move the clock between
// messages. With DICT, also writes a libFuzzer dictionary of the JSON tokens, keys and texts
// found in the samples and of the script's action letters.
#include <boost/json.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime.h"
#include "fl/layer.h"
#include "sim/rig.h"

namespace {

namespace fs = std::filesystem;

// Module names become file names: anything but letters, digits, '-' and '_' turns into '_'.
std::string file_stem(std::string_view module) {
  std::string out;
  for (char c : module) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    out += plain ? c : '_';
  }
  return out.empty() ? std::string("_") : out;
}

bool write_file(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

std::string nested(std::string_view open, std::string_view close, int depth) {
  std::string text = R"({"module":"CommonMsg","msg_code":"OpenWnd","wndID":1028,"deep":)";
  for (int i = 0; i < depth; ++i)
    text += open;
  text += "1";
  for (int i = 0; i < depth; ++i)
    text += close;
  return text + "}";
}

// Texts at the edges of the decoder and the router: depth at and past the limit, values that are
// not records, records without a usable module, and broken JSON.
std::vector<std::pair<std::string, std::string>> edge_seeds() {
  return {
      {"edge-depth-at-limit", nested("[", "]", fl::core::kMaxScriptMsgDepth - 2)},
      {"edge-depth-past-limit", nested("[", "]", fl::core::kMaxScriptMsgDepth + 1)},
      {"edge-deep-records", nested(R"({"a":)", "}", fl::core::kMaxScriptMsgDepth + 1)},
      {"edge-empty-object", "{}"},
      {"edge-list", R"([{"module":"CommonMsg","msg_code":"OpenWnd","wndID":1028}])"},
      {"edge-null", "null"},
      {"edge-text", R"("CommonMsg")"},
      {"edge-number", "18446744073709551615"},
      {"edge-empty", ""},
      {"edge-module-number", R"({"module":7,"msg_code":"OpenWnd"})"},
      {"edge-module-record", R"({"module":{"module":"CommonMsg"},"msg_code":"OpenWnd"})"},
      {"edge-code-missing", R"({"module":"CommonMsg","wndID":1028})"},
      {"edge-code-number", R"({"module":"CommonMsg","msg_code":1,"wndID":1028})"},
      {"edge-duplicate-keys",
       R"({"module":"CommonMsg","module":"commonmsg","msg_code":"OpenWnd","wndID":1028})"},
      {"edge-malformed", R"({"module":"CommonMsg","msg_code":"OpenWnd",)"},
      {"edge-bad-utf8", "{\"module\":\"CommonMsg\",\"msg_code\":\"\xff\xfe\",\"wndID\":1028}"},
      {"edge-trailing", R"({"module":"CommonMsg","msg_code":"OpenWnd","wndID":1028} {})"},
  };
}

// Every key and text of a decoded sample, as dictionary entries.
void collect_words(const boost::json::value& v, std::set<std::string>& words) {
  if (const auto* o = v.if_object()) {
    for (const auto& kv : *o) {
      words.insert("\"" + std::string(kv.key()) + "\"");
      collect_words(kv.value(), words);
    }
  } else if (const auto* a = v.if_array()) {
    for (const auto& e : *a)
      collect_words(e, words);
  } else if (const auto* s = v.if_string()) {
    words.insert("\"" + std::string(*s) + "\"");
  }
}

// A dictionary line: the word quoted, with quotes, backslashes and non-printing bytes escaped.
std::string dict_line(std::string_view word) {
  std::string line = "\"";
  for (unsigned char c : word) {
    if (c == '"' || c == '\\') {
      line += '\\';
      line += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      line += buf;
    } else {
      line += static_cast<char>(c);
    }
  }
  return line + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: fuzz-seeds DIR [DICT]\n";
    return 2;
  }
  const fs::path dir = argv[1];
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    std::cerr << "fuzz-seeds: cannot create " << dir << ": " << ec.message() << "\n";
    return 1;
  }

  fl::sim::SimRig rig;
  if (!rig.started.ok()) {
    std::cerr << "fuzz-seeds: the layer did not start: " << rig.started.error << "\n";
    return 1;
  }
  fl::Layer& layer = rig.layer;

  std::set<std::string> words = {
      "{",          "}",           "[",  "]", ":",   ",",     "null",
      "true",       "false",       "-1", "0", "1.5", "1e999", "18446744073709551615",
      "\"module\"", "\"msg_code\""};
  int written = 0;
  bool ok = true;
  for (const std::string& module : layer.runtime().message_modules()) {
    const auto& samples = layer.runtime().message_samples(module);
    if (samples.empty()) std::cerr << "fuzz-seeds: module " << module << " registered no sample\n";
    for (std::size_t i = 0; i < samples.size(); ++i) {
      ok &= write_file(dir / (file_stem(module) + "-" + std::to_string(i) + ".txt"), "M" + samples[i]);
      ++written;
      boost::json::error_code parse_ec;
      const boost::json::value decoded = boost::json::parse(samples[i], parse_ec);
      if (parse_ec)
        std::cerr << "fuzz-seeds: a sample of " << module << " is not valid JSON\n";
      else
        collect_words(decoded, words);
    }
  }
  for (const auto& [name, text] : edge_seeds()) {
    ok &= write_file(dir / (name + ".txt"), "M" + text);
    ++written;
  }
  // Scripts: each global called with a spread of arguments, the bound controls clicked, the clock
  // moved and a box answered, with a message of each module between.
  const std::size_t globals = layer.runtime().global_definitions().size();
  const char* argument_sets[] = {"", "|#1", "|'text|#29103", "|~|t|.2.5", "|[3|@0", "|&|f|#-1"};
  for (std::size_t g = 0; g < globals; g += 8) {
    std::string script;
    for (std::size_t k = g; k < g + 8 && k < globals; ++k)
      script += "C" + std::to_string(k) + argument_sets[k % std::size(argument_sets)] + "\n";
    script += "K" + std::to_string(g) + "\nD" + std::to_string(g + 1) + "\nU" + std::to_string(g + 2) +
              ",40\nA60000\nB1\n";
    ok &= write_file(dir / ("script-" + std::to_string(g) + ".txt"), script);
    ++written;
  }
  // Windows replaced under the layer, by its builder and by the host, then a message of each
  // module and the clock moved, so every module uses what it held.
  for (int w = 0; w < 48; w += 6) {
    std::string script = "W" + std::to_string(w) + "\nH" + std::to_string(w + 3) + "\n";
    for (const std::string& module : layer.runtime().message_modules())
      if (const auto& samples = layer.runtime().message_samples(module); !samples.empty())
        script += "M" + samples.front() + "\n";
    script += "A60000\n";
    ok &= write_file(dir / ("replace-" + std::to_string(w) + ".txt"), script);
    ++written;
  }
  for (const char* w : {"M", "C", "K", "D", "U", "T", "R", "E", "A", "B", "W", "H", "|#", "|'", "|[", "|@", "|&"})
    words.insert(w);

  if (argc == 3) {
    std::ofstream dict(argv[2], std::ios::binary | std::ios::trunc);
    for (const std::string& w : words)
      dict << dict_line(w) << "\n";
    ok &= static_cast<bool>(dict);
  }
  if (!ok) {
    std::cerr << "fuzz-seeds: could not write every file\n";
    return 1;
  }
  std::cout << "fuzz-seeds: wrote " << written << " seeds to " << dir.string() << "\n";
  return 0;
}
