// The declarative window builder: `api_create_wnd` and `create_window_item`.
#include "base/window_function.h"

#include "support/fixture.h"

namespace fl::test {
namespace {

// Configs go in as JSON text through the two named calls, and the results are read from the
// simulated windows or from the recorded host calls.
class WindowFunctionTest : public LayerTest {
 protected:
  CallResult create(const std::string& config) { return call("api_create_wnd", {config}); }
  // The parent is passed as a host object and not as an id. The entries are a JSON list or an
  // object whose keys may serve as ids.
  CallResult items(host::WindowId parent, std::string_view entries) {
    return call("create_window_item",
                {static_cast<host::IObject*>(&window(parent).iface()), std::string(entries)});
  }
  /// The builder's host calls on windows, by method name, from a mark on.
  std::vector<std::string> window_calls(std::size_t since) {
    std::vector<std::string> out;
    for (const sim::Event& e : events_since(since)) {
      if (e.kind != "hostcall") continue;
      const std::size_t space = e.text.find(' ');  // "target Method(arguments)"
      const std::size_t paren = e.text.find('(', space);
      // For "core createWindow(...)" the space is at 4 and the bracket at 17, so 12 characters
      // from 5 on are taken: "createWindow". A text without a space or a bracket leaves paren at
      // npos and is skipped.
      if (paren != std::string::npos) out.push_back(e.text.substr(space + 1, paren - space - 1));
    }
    return out;
  }
};

TEST_F(WindowFunctionTest, OnlyAMainWindowWithAnIdIsBuilt) {
  const std::size_t windows = host().window_count();
  // A wrong or missing type gives nil without an error, while a main window without an id is
  // reported as well. All three calls return nil instead of failing.
  EXPECT_TRUE(create(R"({"wndtype":"xwindow","id":5000})").value.is_nil());
  EXPECT_TRUE(create(R"({"id":5000})").value.is_nil());
  expectError("mainwnd id is nil");
  EXPECT_TRUE(create(R"({"wndtype":"mainwnd","subwnd":[{"wndtype":"xlabel"}]})").value.is_nil());
  EXPECT_EQ(host().window_count(), windows) << "nothing was built";
}

TEST_F(WindowFunctionTest, AMainWindowGetsItsKeysAndChildrenAndStandsOnTheDesktop) {
  std::vector<Value> created;
  // The function named by "oncreate" gets the finished window. The check on the created list
  // further down shows that it runs once, with the same object that the call returns.
  runtime().set_global_function("made_it", [&created](const Args& a) {
    created.push_back(a[0]);
    return Value();
  });
  const CallResult r = create(R"({"wndtype":"mainwnd","id":5000,"src":"bg/panel.png","erect":[100,80,400,300],
      "name":"builder","split9_params":[4,4,4,-2],"font":"system20","backcolor":[10,20,300],"align":2,
      "visible":true,"movable":true,"topmost":true,"transparent":1,"onshow":"on_builder_show",
      "onclick":"on_builder_click","weight":7,"oncreate":"made_it",
      "subwnd":[{"wndtype":"xlabel","id":1,"caption":"标题","forecolor":[255,0,0],"erect":[10,10,100,20]}]})");
  ASSERT_TRUE(r.ok()) << r.error;
  sim::SimWindow& w = window(5000);
  EXPECT_EQ(r.value, Value(static_cast<host::IObject*>(&w.iface())));
  EXPECT_EQ(w.bitmap, "bg/panel.png");
  EXPECT_EQ(w.rect, (host::XRect{100, 80, 400, 300}));
  EXPECT_EQ(w.name(), "builder");
  // A negative split value is raised to 0, so the -2 at the end of the config arrives as 0.
  EXPECT_EQ(std::vector<int>(std::begin(w.split), std::end(w.split)), (std::vector<int>{4, 4, 4, 0}));
  EXPECT_EQ(w.font, "system20");
  // Colour parts are cut to the range of a byte: the 300 in the config becomes 255.
  EXPECT_EQ(w.back_color, (host::XColor{10, 20, 255}));
  EXPECT_EQ(w.align, 2);
  EXPECT_EQ(w.align_style, host::AS_CENTERY);
  EXPECT_TRUE(w.visible && w.movable && w.topmost);
  EXPECT_EQ(w.transparent_option, 1);
  // Event handlers are kept by name. No function with these names is defined here, and the build
  // succeeds all the same.
  EXPECT_EQ(w.handlers[host::XWIN_EVENT_SHOW].by_name, "on_builder_show");
  EXPECT_EQ(w.handlers[host::XWIN_EVENT_CLICK].by_name, "on_builder_click");
  // Every numeric key is an integer property, the id and the alignment included.
  EXPECT_EQ(w.props, (std::map<std::string, std::int64_t, std::less<>>{
                         {"align", 2}, {"id", 5000}, {"transparent", 1}, {"weight", 7}}));
  EXPECT_EQ(created, std::vector<Value>{r.value});

  sim::SimWindow& label = control("5000/1");
  EXPECT_EQ(label.kind(), sim::ControlKind::Label);
  EXPECT_EQ(label.text, "标题");
  EXPECT_EQ(label.color, (host::XColor{255, 0, 0}));
  // The label's rectangle is relative to its parent: 10,10 inside a window at 100,80 is 110,90 on
  // the screen.
  EXPECT_EQ(label.screen_rect(), (host::XRect{110, 90, 100, 20})) << "inside its parent";
}

TEST_F(WindowFunctionTest, KeysApplyInTheirOrderChildrenBeforeEventsAndProperties) {
  expectError("window_function: caption is not applied to mainwnd 5001, whose kind has no call for it");
  // Recording has to be on before the build, because window_calls() finds nothing in calls made
  // without it.
  recordHostCalls();
  const std::size_t before = mark();
  ASSERT_TRUE(
      create(R"({"transparent":2,"onhide":"h","topmost":false,"movable":false,"visible":true,"align":1,
      "backcolor":[1,2,3],"caption":"x","font":"f","split9_params":[1,1,1,1],"name":"n","erect":[0,0,1,1],
      "src":"s.png","wndtype":"mainwnd","id":5001,"subwnd":[{"wndtype":"xwindow","id":2}]})")
          .ok());
  const std::vector<std::string> calls = window_calls(before);
  const std::vector<std::string> order = {"SetBitmap",
                                          "SetWindowRect",
                                          "SetName",
                                          "Set9SplitParam",
                                          "SetFont",
                                          "SetBackColor",
                                          "SetAlign",
                                          "SetVisible",
                                          "SetMovable",
                                          "SetTopmost",
                                          "SetTransparentOption",
                                          "AddWindow",
                                          "SetLuaEvent",
                                          "SetPropertyInt32"};
  std::size_t at = 0;
  // Each search starts one past the previous match, so the names must appear in this order but
  // other calls may stand between them. After a match at index 4, for example, the next search
  // begins at 5.
  for (const std::string& method : order) {
    auto it = std::find(calls.begin() + static_cast<std::ptrdiff_t>(at), calls.end(), method);
    ASSERT_NE(it, calls.end()) << method << " not in order";
    at = static_cast<std::size_t>(it - calls.begin()) + 1;
  }
}

TEST_F(WindowFunctionTest, ChildrenWithoutAnIdTakeTheirKeyAndUnknownTypesAreSkipped) {
  expectError("unknown wnd type xfancy");
  expectError("unknown wnd type ");
  // The label is third in the list and gets id 3 although the entry before it is skipped: a
  // skipped entry still uses up its position. The nested main window has an id of its own and is
  // skipped all the same.
  ASSERT_TRUE(create(R"({"wndtype":"mainwnd","id":5002,"subwnd":[
      {"wndtype":"xbutton"},{"wndtype":"xfancy"},{"wndtype":"xlabel","name":"third"},{"name":"no type"},
      {"wndtype":"mainwnd","id":9}]})")
                  .ok());
  EXPECT_EQ(control("5002/1").kind(), sim::ControlKind::Button);
  EXPECT_EQ(control("5002/3").name(), "third") << "a list key is a position from 1";
  EXPECT_EQ(window(5002).children().size(), 2u) << "unknown, missing and main types are skipped";
  expectError("unknown wnd type mainwnd");

  // In an object the key takes the place of the position, so "7" becomes id 7. The key "ok" is no
  // number, which does no harm here because the entry brings its own id 8.
  ASSERT_TRUE(
      items(5002, R"({"7":{"wndtype":"xedit","caption":"typed"},"ok":{"wndtype":"xbitmap","id":8}})").ok());
  EXPECT_EQ(control("5002/7").text, "typed");
  EXPECT_EQ(control("5002/8").kind(), sim::ControlKind::Bitmap);
}

TEST_F(WindowFunctionTest, ABadConfigFailsItsCallAndBuildsNothing) {
  // The first two fail on a child's key that has to serve as its id: one is no number, the other
  // is too large for an id. In the third the first child is valid and the second has a rectangle
  // of three numbers, so the parts already built must go too. The rest have a value of the wrong
  // type, a panel manager without its sizes, a list instead of an object and JSON that breaks off.
  const char* bad[] = {
      R"({"wndtype":"mainwnd","id":5003,"subwnd":{"ok":{"wndtype":"xlabel"}}})",
      R"({"wndtype":"mainwnd","id":5003,"subwnd":{"99999999999":{"wndtype":"xlabel"}}})",
      R"({"wndtype":"mainwnd","id":5003,"subwnd":[{"wndtype":"xlabel","id":1},{"wndtype":"xlabel","erect":[1,2,3]}]})",
      R"({"wndtype":"mainwnd","id":5003,"caption":7})",
      R"({"wndtype":"mainwnd","id":5003,"subwnd":5})",
      R"({"wndtype":"mainwnd","id":5003,"subwnd":[{"wndtype":"xpanelmgr","sub_panel":{}}]})",
      R"({"wndtype":"mainwnd","id":"5003"})",
      R"([{"wndtype":"mainwnd","id":5003}])",
      R"({"wndtype":"mainwnd",)",
  };
  const std::size_t windows = host().window_count();
  for (const char* config : bad) {
    expectFailure("api_create_wnd");
    EXPECT_FALSE(create(config).ok()) << config;
    // The count is compared after each config, so a window left over from one case is reported
    // with the config that caused it.
    EXPECT_EQ(host().window_count(), windows) << config;
  }
  EXPECT_FALSE(call("api_create_wnd", {5}).ok());
  expectFailure("create_window_item: the parent is not a window");
  EXPECT_FALSE(call("create_window_item", {1, "[]"}).ok());
  // The id 5003 was used by failed builds above. That it can be built now shows that none of them
  // left it taken.
  EXPECT_TRUE(create(R"({"wndtype":"mainwnd","id":5003})").ok()) << "the next call works";
}

TEST_F(WindowFunctionTest, PanelManagersGetRowsTimesColumnsPanelsFromTheirSubPanel) {
  struct Case {
    int rows, cols;
    std::size_t panels;
  };
  // No cap of its own: 20 by 15 builds 300 panels (the limit on controls per call still holds).
  const Case cases[] = {{2, 3, 6}, {1, 1, 1}, {0, 5, 0}, {-2, 3, 0}, {20, 15, 300}};
  // Each case gets a main window id of its own, since the windows of earlier cases still exist.
  host::WindowId id = 5100;
  for (const Case& c : cases) {
    SCOPED_TRACE(id);
    const std::string config = R"({"wndtype":"mainwnd","id":)" + std::to_string(id) +
                               R"(,"subwnd":[{"wndtype":"xpanelmgr","id":1,"rowsize":)" +
                               std::to_string(c.rows) + R"(,"colsize":)" + std::to_string(c.cols) +
                               R"(,"sub_panel":{"wndtype":"xbutton","erect":[0,0,80,40],"subwnd":[
                                 {"wndtype":"xlabel","id":1,"caption":"格"}]}}]})";
    ASSERT_TRUE(create(config).ok());
    sim::SimWindow& mgr = control(std::to_string(id) + "/1");
    ASSERT_EQ(mgr.element_count(), c.panels);
    for (std::size_t i = 0; i < c.panels; ++i) {
      const sim::SimWindow& panel = *mgr.element(i);
      // Panels are numbered from 0 in the order of the elements, unlike children in a list, which
      // count from 1.
      EXPECT_EQ(panel.id(), static_cast<host::WindowId>(i));
      EXPECT_EQ(panel.kind(), sim::ControlKind::Window) << "a panel window, whatever the entry's type";
      EXPECT_EQ(panel.rect, (host::XRect{0, 0, 80, 40}));
      // The children of "sub_panel" are built anew in each panel. They can share the id 1 because
      // each has a different parent.
      ASSERT_EQ(panel.children().size(), 1u);
      EXPECT_EQ(panel.children()[0]->text, "格");
    }
    ++id;
  }
}

TEST_F(WindowFunctionTest, NestedPanelManagersCannotBuildWithoutEnd) {
  // 256 panels of 256 panels: a short config that would build 65,000 controls builds none.
  const std::string nested = R"({"wndtype":"xpanelmgr","rowsize":16,"colsize":16,"sub_panel":{"subwnd":[)"
                             R"({"wndtype":"xpanelmgr","id":1,"rowsize":16,"colsize":16,"sub_panel":{}}]}})";
  const std::size_t windows = host().window_count();
  // The limit counts the controls of the whole call, nested ones included, and going over it fails
  // the call as a whole.
  expectFailure("more than 10000 controls");
  EXPECT_FALSE(create(R"({"wndtype":"mainwnd","id":5300,"subwnd":[)" + nested + "]}").ok());
  EXPECT_FALSE(items(60, "[" + nested + "]").ok());
  std::string many = "[";
  // One manager with its 16 by 16 panels is 257 controls, well within the limit. Forty of them
  // make 10280, so this fails only if the count runs on from one entry to the next.
  for (int i = 1; i <= 40; ++i)
    many +=
        std::string(i > 1 ? "," : "") + R"({"wndtype":"xpanelmgr","rowsize":16,"colsize":16,"sub_panel":{}})";
  EXPECT_FALSE(items(60, many + "]").ok()) << "forty managers of 257 controls each";
  // The product 100000 * 100000 does not fit in 32 bits, so the size has to be worked out in a
  // wider type before it is compared with the limit.
  EXPECT_FALSE(items(60, R"([{"wndtype":"xpanelmgr","rowsize":100000,"colsize":100000,"sub_panel":{}}])").ok())
      << "ten billion panels";
  // A refused build must also take away what it had made before the limit was reached.
  EXPECT_EQ(host().window_count(), windows);
}

TEST_F(WindowFunctionTest, NumericKeysAreKeptAsWholeIntegerPropertiesAndTheRestIsBuilt) {
  struct Case {
    const char* given;
    std::optional<std::int64_t> kept;  // none: traced and not kept
  };
  // Fractions are cut toward zero, so -1.5 gives -1 and not -2. 9007199254740993 is 2^53 + 1,
  // which a double cannot hold, so whole numbers must not pass through one. 1e19 lies above the
  // largest 64-bit integer, about 9.22e18, and is dropped instead of being cut to the limit.
  const Case cases[] = {
      {"7", 7},
      {"1.5", 1},
      {"-1.5", -1},
      {"0.9", 0},
      {"1e3", 1000},
      {"4294967296", 4294967296},
      {"9007199254740993", 9007199254740993},
      {"-9223372036854775808", INT64_MIN},
      {"1e19", std::nullopt},
      {"-1.5e300", std::nullopt},
  };
  host::WindowId id = 5400;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    const std::size_t from = mark();
    // The number is put into the config as written, so the parser sees "1e3" or "1.5" itself and
    // not a form that C++ has already converted.
    ASSERT_TRUE(create(R"({"wndtype":"mainwnd","id":)" + std::to_string(id) +
                       R"(,"subwnd":[{"wndtype":"xlabel","id":1,"scale":)" + c.given + R"(,"weight":2}]})")
                    .ok());
    const sim::SimWindow& label = control(std::to_string(id) + "/1");
    EXPECT_EQ(label.props.at("weight"), 2) << "the other keys are kept";
    // Only errors after this case's mark are read, so a dropped number in one case does not count
    // against the next.
    const std::vector<std::string> errors = events("error", from);
    if (c.kept) {
      EXPECT_EQ(label.props.at("scale"), *c.kept);
      EXPECT_TRUE(errors.empty());
    } else {
      EXPECT_FALSE(label.props.contains("scale"));
      ASSERT_EQ(errors.size(), 1u);
      // rfind with position 0 matches only at the start, which makes this a test of the prefix.
      // The whole recorded line is then passed on as expected, so the rest of its wording is not
      // fixed here.
      EXPECT_EQ(errors[0].rfind("window_function: the property scale (", 0), 0u) << errors[0];
      expectError(errors[0]);
    }
    ++id;
  }
}

TEST_F(WindowFunctionTest, TextKeysGoWhereTheKindHasTheCallAndAreTracedOncePerBuildElsewhere) {
  expectError("window_function: forecolor is not applied to xwindow 2, whose kind has no call for it");
  expectError("window_function: caption is not applied to xbitmap 4, whose kind has no call for it");
  // The raw string needs its own delimiter J because the rich text ends in a bracket followed by a
  // quote, which would close a plain R"( string.
  ASSERT_TRUE(create(R"J({"wndtype":"mainwnd","id":5500,"subwnd":[
      {"wndtype":"xlabel","id":1,"caption":"字","forecolor":[1,2,3],"backcolor":[4,5,6]},
      {"wndtype":"xwindow","id":2,"forecolor":[1,2,3],"backcolor":[4,5,6]},
      {"wndtype":"xhtml","id":3,"caption":"#(color,red)红#(color,restore)","forecolor":[1,2,3]},
      {"wndtype":"xbitmap","id":4,"caption":"图","backcolor":[4,5,6]},
      {"wndtype":"xbutton","id":5,"caption":"买","forecolor":[7,8,9]},
      {"wndtype":"xbitmap","id":6,"caption":"图"}]})J")
                  .ok());
  EXPECT_EQ(control("5500/1").text, "字");
  EXPECT_EQ(control("5500/1").color, (host::XColor{1, 2, 3}));
  EXPECT_EQ(control("5500/5").color, (host::XColor{7, 8, 9}));
  for (const char* w : {"5500/1", "5500/2", "5500/4"})
    EXPECT_EQ(control(w).back_color, (host::XColor{4, 5, 6})) << "every kind takes a back colour";
  // Rich text takes its caption as its text and parses it.
  EXPECT_EQ(control("5500/3").text, "#(color,red)红#(color,restore)");
  EXPECT_EQ(control("5500/3").markup, "#(color,red)红#(color,restore)");
  // Each key is traced once per build: the next build traces again.
  expectError("window_function: forecolor is not applied to xwindow 1, whose kind has no call for it");
  // Two windows are given the same unfit key, and the expected line names only the first, which
  // has id 1 from its position.
  ASSERT_TRUE(items(5500, R"([{"wndtype":"xwindow","forecolor":[1,2,3]},{"wndtype":"xwindow","forecolor":[1,2,3]}])")
                  .ok());
}

TEST_F(WindowFunctionTest, EachKindGetsItsOwnKeys) {
  // Each entry carries keys that only some kinds know, so a key sent to the wrong call shows up as
  // a wrong field on the control.
  ASSERT_TRUE(create(R"J({"wndtype":"mainwnd","id":5200,"subwnd":[
      {"wndtype":"xbutton","id":1,"upimg":"u.png","downimg":"d.png","hoverimg":"h.png","disableimg":"x.png",
       "caption":"买","tag1":4294967296,"tag2":-3},
      {"wndtype":"wbutton","id":2,"tag1":9},
      {"wndtype":"xanimate","id":3,"resID":77,"play":true},
      {"wndtype":"xhtml","id":4,"caption":"#(color,red)红#(color,restore)","margin":[3,5],"autowrap":true},
      {"wndtype":"xflip_page","id":5,"subwnd":[{"wndtype":"xbutton","id":1},{"wndtype":"xlabel","id":2},
                                              {"wndtype":"wbutton","id":3}]},
      {"wndtype":"xscrollmgr","id":6},{"wndtype":"itemviewbox","id":7},{"wndtype":"panel_wnd","id":8}]})J")
                  .ok());
  const sim::SimWindow& button = control("5200/1");
  EXPECT_EQ(button.bitmap_up, "u.png");
  EXPECT_EQ(button.bitmap_down, "d.png");
  EXPECT_EQ(button.bitmap_hover, "h.png");
  EXPECT_EQ(button.text, "买");
  // 4294967296 is 2^32 and would turn into 0 if a tag passed through 32 bits.
  EXPECT_EQ(button.tag1, 4294967296) << "tags are 64-bit; the disabled image is not a tag";
  EXPECT_EQ(button.tag2, -3);
  EXPECT_EQ(control("5200/2").tag1, 9);
  EXPECT_EQ(control("5200/3").ani_res, 77);
  EXPECT_TRUE(control("5200/3").playing);
  const sim::SimWindow& html = control("5200/4");
  EXPECT_EQ(html.markup, "#(color,red)红#(color,restore)");
  EXPECT_EQ(html.text, "#(color,red)红#(color,restore)") << "a caption is the text, and parsed";
  EXPECT_EQ(std::vector<int>(std::begin(html.margin), std::end(html.margin)), (std::vector<int>{3, 5}));
  EXPECT_TRUE(html.auto_wrap);
  // The flip page has three children, an xbutton, an xlabel and a wbutton. All are its children,
  // but only the two buttons are added as pages.
  EXPECT_EQ(control("5200/5").element_count(), 2u) << "both button kinds are pages, the label is not";
  EXPECT_EQ(control("5200/6").kind(), sim::ControlKind::ScrollMgr);
  EXPECT_EQ(control("5200/7").kind(), sim::ControlKind::ItemBox);
  // A panel_wnd entry creates a plain window; there is no separate control kind for it.
  EXPECT_EQ(control("5200/8").kind(), sim::ControlKind::Window);
}

}  // namespace
}  // namespace fl::test
