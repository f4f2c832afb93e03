// A scratch path of a test's own: several test processes (ctest -j, and builds of other trees on
// the same machine) share one temporary folder, so a fixed name there is a race between them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace fl::test {

/// `name` under the test temporary folder, made this process's own.
inline std::string own_temp_path(std::string_view name) {
  return ::testing::TempDir() + std::string(name) + "-" + std::to_string(::getpid());
}

}  // namespace fl::test
