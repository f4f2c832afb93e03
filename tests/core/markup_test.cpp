// Other players' texts inside markup: no "#(" of theirs opens a tag.
#include "core/markup.h"

#include <gtest/gtest.h>

namespace fl::core {
namespace {

TEST(Markup, EveryTagOpeningAndTextKeyOfAPlainTextIsBroken) {
  const std::string zw(kMarkupBreak);
  struct Case {
    std::string_view text;
    std::string escaped;
  };
  const Case cases[] = {
      {"", ""},
      {"斩妖除魔", "斩妖除魔"},
      {"#", "#"},
      {"(#)", "(#)"},
      {"# (", "# ("},
      {"#(", "#" + zw + "("},
      {"##(", "##" + zw + "("},
      {"#(#(", "#" + zw + "(#" + zw + "("},
      {"a#(link,type=openwindow,winid=542,txt=充值)b#(color,red)c#(color,restore)",
       "a#" + zw + "(link,type=openwindow,winid=542,txt=充值)b#" + zw + "(color,red)c#" + zw +
           "(color,restore)"},
      {"末尾#", "末尾#"},
      // Text keys: every at sign is followed by the break, so no two enclose a key.
      {"@goods_ingot_get@", "@" + zw + "goods_ingot_get@" + zw},
      {"a@b", "a@" + zw + "b"},
      {"@@", "@" + zw + "@" + zw},
      {"#(@quxiao@", "#" + zw + "(@" + zw + "quxiao@" + zw},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escape_markup(c.text), c.escaped) << c.text;
    EXPECT_EQ(escape_markup(c.text).find("#("), std::string::npos) << c.text;
    const std::string out = escape_markup(c.text);
    for (std::size_t at = out.find('@'); at != std::string::npos; at = out.find('@', at + 1))
      EXPECT_EQ(out.substr(at + 1, zw.size()), zw) << c.text;
  }
}

TEST(Markup, AppendingKeepsTheMarkupAroundIt) {
  // A text ending in "#" next to a tag of the layer's own leaves that tag whole.
  std::string markup = "#(color,red)";
  append_plain_text(markup, "名#");
  markup += "#(color,restore)";
  EXPECT_EQ(markup, "#(color,red)名##(color,restore)");
}

}  // namespace
}  // namespace fl::core
