// The error the simulated host raises for bad data given to it (host data, a session step).
#pragma once

#include <stdexcept>

namespace fl::sim {

/// Bad data given to the simulated host (host data, a session step); the layer never sees it.
class SimError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace fl::sim
