// What the tests of an exchange shop's offers page share: the controls of its offer panels by
// position and the names the panels show.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/fixture.h"

namespace fl::test {

class ShopPageTest : public LayerTest {
 protected:
  /// A page at a path ("1032/1069") with that many offer panels.
  ShopPageTest(std::string page, int panels) : page_(std::move(page)), panels_(panels) {}

  /// A control of offer panel k (from 0).
  sim::SimWindow& part(int k, std::string_view name) {
    return control(panel_path(k) + "/" + std::string(name));
  }
  /// The names the panels show, "-" for a hidden panel.
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (int k = 0; k < panels_; ++k)
      out.push_back(control(panel_path(k)).visible ? part(k, "name").text : "-");
    return out;
  }
  /// The names of the first panels, and "-" for the rest.
  std::vector<std::string> names(std::initializer_list<std::string> first) const {
    std::vector<std::string> out(first);
    out.resize(static_cast<std::size_t>(panels_), "-");
    return out;
  }

  const std::string page_;
  const int panels_;

 private:
  std::string panel_path(int k) const { return page_ + "/panelmgr/[" + std::to_string(k) + "]"; }
};

}  // namespace fl::test
