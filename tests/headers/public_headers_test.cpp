// The public headers as an embedder includes them, built with the warnings such a build may turn
// on (-Wshadow -Wconversion -Wsign-conversion, as errors): a header that trips one fails this
// target's build. The templates an embedder instantiates are instantiated here too.
#include <gtest/gtest.h>

#include "fl/host/game.h"
#include "fl/host/host.h"
#include "fl/host/types.h"
#include "fl/host/window.h"
#include "fl/layer.h"
#include "fl/value.h"

namespace {

TEST(PublicHeaders, ValuesAndArgumentsAsAnEmbedderMakesThem) {
  const fl::Args args{1, "宝箱", 2.5, std::int64_t{1} << 40, true};
  EXPECT_EQ(args.size(), 5u);
  EXPECT_EQ(args[3].to_integer("tag"), std::int64_t{1} << 40);
  const fl::Value several = fl::results(3, "a", fl::List{1, fl::List{}});
  EXPECT_EQ(several.kind(), fl::Value::Kind::ValueList);
  EXPECT_EQ(several.kind_name(), "list");
  EXPECT_EQ(fl::Value(fl::Record()).kind(), fl::Value::Kind::JsonRecord);
  EXPECT_EQ(fl::to_text(several), R"([3, "a", [1, []]])");
  const fl::Function f = fl::make_action([] {});
  EXPECT_EQ(fl::Value(f).kind(), fl::Value::Kind::Callable);
}

}  // namespace
