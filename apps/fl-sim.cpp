// fl-sim: plays a session against the simulated host and prints what the layer did.
//
//   fl-sim [--json] [--host-calls] [--startup] [--data DIR] [SESSION]
//
// With no session it plays the bundled demo (data/demo.session). With --host-calls every host call
// the layer makes is printed too (kind "hostcall"). The start-up (every module loading, building
// and binding its windows) is left out but for what went wrong in it; --startup keeps all of it.
// Exit status: 0 played to the end, 1 bad usage or an unreadable file or folder, 2 a step of the
// session could not be played.
#include <iostream>
#include <string>

#include "fl/layer.h"
#include "sim/rig.h"
#include "sim/session.h"
#include "sim/sim_host.h"

namespace {

int usage() {
  std::cerr << "usage: fl-sim [--json] [--host-calls] [--startup] [--data DIR] [SESSION]\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool as_json = false;
  bool host_calls = false;
  bool startup = false;
  std::string data_dir = fl::sim::SimHost::default_data_dir();
  std::string session_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--json")
      as_json = true;
    else if (arg == "--host-calls")
      host_calls = true;
    else if (arg == "--startup")
      startup = true;
    else if (arg == "--data" && i + 1 < argc)
      data_dir = argv[++i];
    else if (arg == "--help" || arg == "-h")
      return usage();
    else if (!arg.empty() && arg[0] == '-')
      return usage();
    else if (session_path.empty())
      session_path = arg;
    else
      return usage();
  }
  if (session_path.empty()) session_path = data_dir + "/demo.session";

  const std::optional<std::string> session = fl::sim::read_text_file(session_path);
  if (!session) {
    std::cerr << "fl-sim: cannot read " << session_path << "\n";
    return 1;
  }

  int status = 0;
  std::size_t printed = 0;
  try {
    const std::optional<std::string> host_data = fl::sim::read_text_file(data_dir + "/host.json");
    if (!host_data) {
      std::cerr << "fl-sim: cannot read " << data_dir << "/host.json\n";
      return 1;
    }
    fl::sim::SimRig rig(*host_data, data_dir + "/csv", true, host_calls && startup);
    if (!startup) rig.trim_startup();
    fl::sim::SimHost& host = rig.host;
    host.set_record_host_calls(host_calls);
    auto flush = [&] {
      const auto& events = host.transcript().events();
      for (; printed < events.size(); ++printed)
        std::cout << (as_json ? fl::sim::Transcript::json(events[printed])
                              : fl::sim::Transcript::readable(events[printed]))
                  << "\n";
    };
    try {
      fl::sim::play_session(host, *session);
    } catch (const fl::sim::SimError& e) {
      flush();
      std::cerr << "fl-sim: " << session_path << ": " << e.what() << "\n";
      status = 2;
    }
    flush();
  } catch (const std::exception& e) {
    std::cerr << "fl-sim: " << e.what() << "\n";
    return 1;
  }
  return status;
}
