// Feeds arbitrary texts to `api_dispatch_script_msg` of a layer with every module loaded. A text
// may fail its call (reported through the host and ignored here) but must never crash the layer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fl/layer.h"
#include "sim/rig.h"

namespace {

// One host and layer for the whole run; state carried from one input to the next is part of
// what is explored. Recording is off so the transcript does not grow.
struct Target : fl::sim::SimRig {
  Target() : SimRig(/*recording=*/false) {}

  // The host keeps every message box the layer opens, even with recording off (a box stays
  // answerable); past a bound the pair starts afresh so a long run stays within the memory limit.
  bool worn() const { return host.boxes().size() > 10000; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<Target> target;
  if (!target || target->worn()) {
    target.reset();
    target = std::make_unique<Target>();
  }
  target->layer.dispatch_script_msg(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
