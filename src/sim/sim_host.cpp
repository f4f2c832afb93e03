// The simulated host as tests and sessions drive it: calls of the layer's globals, server
// messages, the player's input on controls, and windows found by path.
#include "sim/sim_host.h"

#include <algorithm>
#include <charconv>

#include <boost/json.hpp>

#include "sim/controls.h"
#include "sim/host_call.h"
#include "sim/json_read.h"

namespace fl::sim {

namespace json = boost::json;

namespace {

// A value as an argument or a stand-in's answer prints: a text in quotes.
std::string shown(const Value& v) {
  // The quotes keep the text "5" apart from the number 5 and make an empty text visible.
  return v.is_text() ? "\"" + to_text(v) + "\"" : SimHost::value_text(v);
}

std::string args_text(const Args& args) {
  std::string out;
  for (const Value& v : args) {
    if (!out.empty()) out += ", ";
    out += shown(v);
  }
  return out;
}

}  // namespace

std::string SimHost::value_text(const Value& v) {
  if (const SimWindow* w = dynamic_cast<const SimWindow*>(v.if_object())) return "window " + window_text(*w);
  return to_text(v);
}

// ---- driving ------------------------------------------------------------------------------------

CallResult SimHost::call_layer(std::string_view name, const Args& args) {
  // Driving a host without a layer is no error: the transcript gets a note and the caller an empty
  // result. stand_in throws instead, since it needs the layer's runtime.
  if (!layer_) {
    note("no layer attached for " + std::string(name));
    return {};
  }
  return layer_->call(name, args);
}

CallResult SimHost::call_layer(const Function& fn, const Args& args) {
  if (!layer_) {
    note("no layer attached for a handler");
    return {};
  }
  return layer_->call(fn, args);
}

void SimHost::note(std::string text) {
  transcript_.add("note", std::move(text));
}

CallResult SimHost::call(std::string_view name, const Args& args) {
  // Recorded before the call runs, so whatever the layer does meanwhile comes after it in the
  // transcript. Testing recording() first saves building the argument text for nothing.
  if (transcript_.recording()) transcript_.add("call", std::string(name) + "(" + args_text(args) + ")");
  CallResult r = call_layer(name, args);
  // A failed call and a nil value get no result line. Unlike an argument, a text result prints
  // without quotes.
  if (r.ok() && !r.value.is_nil() && transcript_.recording()) transcript_.add("result", value_text(r.value));
  return r;
}

// When arg is given it wins over answer. It counts from 0: with arg 1, a call with (7, 8) answers
// 8, and one with (7) answers an empty Value.
void SimHost::stand_in(std::string name, Value answer, std::optional<std::size_t> arg) {
  if (!layer_) throw SimError("no layer attached for the stand-in " + name);
  if (transcript_.recording())
    transcript_.add("standin", name + " answers " +
                                   (arg               ? "its argument " + std::to_string(*arg)
                                    : answer.is_nil() ? std::string("nothing")
                                                      : shown(answer)));
  // The lambda below moves name away, and the order in which arguments are evaluated is not fixed,
  // so the key is a copy of its own.
  const std::string key = name;
  // The function keeps this, so the host must outlive the layer's runtime. SimRig declares host
  // before layer, which destroys the layer first.
  layer_->runtime().set_global_function(
      key,
      [this, name = std::move(name), answer = std::move(answer), arg](const Args& a) -> Value {
        Value result = arg ? (*arg < a.size() ? a[*arg] : Value()) : answer;
        if (transcript_.recording())
          transcript_.add("standin", name + "(" + args_text(a) + ") -> " + shown(result));
        return result;
      },
      core::Redefine::Intended);  // a stand-in may take the place of a definition on purpose
}

void SimHost::stand_in_handler(std::string name, std::string module) {
  if (!layer_) throw SimError("no layer attached for the stand-in " + name);
  if (transcript_.recording()) transcript_.add("standin", name + " handles the messages of " + module);
  const std::string key = name;
  // This global is what the message handler below looks up and calls; it only records its
  // arguments and answers an empty Value.
  layer_->runtime().set_global_function(
      key,
      [this, name = std::move(name)](const Args& a) -> Value {
        if (transcript_.recording()) transcript_.add("standin", name + "(" + args_text(a) + ")");
        return Value();
      },
      core::Redefine::Intended);
  // The message handler keeps this reference, which holds because it is registered in the same
  // runtime. If the name has no function when a message arrives, nothing is called.
  core::Runtime& rt = layer_->runtime();
  // Called through the global, as the host would call a handler registered by name: a later
  // definition of the name is the one that runs.
  rt.reg_module_msg_handler(module, [&rt, key](const core::Msg& msg) {
    if (const Function* fn = rt.find_function(key)) (*fn)({Value(msg.to_record())});
  });
}

CallResult SimHost::server(std::string_view text) {
  // The text is recorded as given before the layer sees it, so a message that the layer refuses is
  // on record too.
  if (transcript_.recording()) transcript_.add("server", std::string(text));
  if (!layer_) {
    note("no layer attached for a server message");
    return {};
  }
  return layer_->dispatch_script_msg(text);
}

// Turns a path that finds nothing into a SimError, so callers can use the reference at once. Once
// a handler has run the reference may be stale, because handlers can destroy windows.
SimWindow& SimHost::need(std::string_view path) const {
  SimWindow* w = find(path);
  if (!w) throw SimError("no control at " + std::string(path));
  return *w;
}

// Input that a control does not take is noted and dropped, not thrown as an error. Only the first
// reason is noted: hidden comes before disabled, and disabled before transparent.
bool SimHost::takes_input(SimWindow& w, std::string_view what) {
  if (!w.shown_on_screen()) {
    note(std::string(what) + " on hidden " + w.path() + " ignored");
    return false;
  }
  if (!w.enabled) {
    note(std::string(what) + " on disabled " + w.path() + " ignored");
    return false;
  }
  // A pointer-transparent button lets the pointer through: nothing of it fires.
  if (w.kind() == ControlKind::Button && w.transparent_option == host::TO_FORCE_TRANSPARENT) {
    note(std::string(what) + " on transparent " + w.path() + " ignored");
    return false;
  }
  return true;
}

void SimHost::click(std::string_view path) {
  SimWindow& w = need(path);
  // Recorded before the input test, so an ignored click leaves its own line and then the note
  // saying why.
  if (transcript_.recording()) transcript_.add("click", w.path());
  click_control(w, true);
}

void SimHost::host_click(std::string_view path) {
  SimWindow& w = need(path);
  // A click by the host skips takes_input and so reaches hidden and disabled controls. The line
  // says which it was, and names disabled when both hold.
  if (transcript_.recording())
    transcript_.add("click", w.path() + " by the host" +
                                 (!w.enabled             ? " (disabled)"
                                  : !w.shown_on_screen() ? " (hidden)"
                                                         : ""));
  click_control(w, false);
}

void SimHost::click_control(SimWindow& w, bool checked) {
  if (checked && !takes_input(w, "click")) return;
  // Triggers registered from here on wait for the next event; click triggers are matched now,
  // on the window clicked, and fire after its handlers and the mouse-up triggers.
  const std::uint64_t limit = trigger_serial_;
  const std::vector<std::uint64_t> click_triggers = matching_triggers(w, host::XWIN_EVENT_CLICK, limit);
  // Copied now because a click handler may destroy w, after which w must not be read; alive() gets
  // this copy before w is used again.
  const std::uint64_t serial = w.serial();
  // The tick changes before the click handlers run, so they read the new state. CHECK_CHANGED
  // follows with the state as those handlers left it, 1 for ticked and 0 for cleared.
  if (w.kind() == ControlKind::CheckBox) w.ticked = !w.ticked;
  fire(w, host::XWIN_EVENT_CLICK);
  if (w.kind() == ControlKind::CheckBox && alive(&w, serial))
    fire(w, host::XWIN_EVENT_CHECK_CHANGED, {w.ticked ? 1 : 0});
  fire_event_triggers(host::enFreshmanHelpEvent_GlobalMouseUp, limit);
  fire_triggers(click_triggers);
}

void SimHost::select_boxes(std::string_view path, const std::vector<int>& boxes) {
  SimWindow& manager = need(path);
  if (manager.kind() != ControlKind::BoxMgr) throw SimError(manager.path() + " is not a goods-box manager");
  // All indexes are checked before the first tap, so a wrong one leaves the row untouched. Repeats
  // are allowed: 2 given twice taps box 2 twice.
  for (int index : boxes)
    if (index < 0 || !manager.element(static_cast<std::size_t>(index)))
      throw SimError(manager.path() + " has no box " + std::to_string(index) + " (" +
                     std::to_string(manager.element_count()) + " boxes)");
  const std::uint64_t serial = manager.serial();
  for (int index : boxes) {
    // A handler may rebuild the row: each box is looked up afresh, and a row gone ends the taps.
    SimWindow* box = alive(&manager, serial) ? manager.element(static_cast<std::size_t>(index)) : nullptr;
    if (!box) break;
    // The path and the centre are copied while the box exists. Its path is looked up again before
    // the mouse-up and the click, because a handler may have removed the box and both calls throw
    // on a missing path.
    const std::string box_path = box->path();
    const host::XRect r = box->screen_rect();
    // The centre uses integer division: left 10 and width 33 give x 26.
    const host::XPoint centre{r.left + r.width / 2, r.top + r.height / 2};
    pointer_event(box_path, host::XWIN_EVENT_MOUSEDOWN, centre);
    if (find(box_path)) pointer_event(box_path, host::XWIN_EVENT_MOUSEUP, centre);
    if (find(box_path)) click(box_path);
  }
}

void SimHost::pointer_event(std::string_view path, host::XWinEvent kind, std::optional<host::XPoint> at) {
  SimWindow& w = need(path);
  // The pointer moves even if the control then ignores the event; without a point it stays where
  // it was.
  if (at) pointer_ = *at;
  if (transcript_.recording())
    transcript_.add(event_word(kind),
                    w.path() + " at " + std::to_string(pointer_.x) + "," + std::to_string(pointer_.y));
  if (!takes_input(w, event_name(kind))) return;
  // Taken before the handlers run, so a trigger that a mouse-up handler registers does not answer
  // this same mouse-up.
  const std::uint64_t limit = trigger_serial_;
  fire(w, kind);
  if (kind == host::XWIN_EVENT_MOUSEUP) fire_event_triggers(host::enFreshmanHelpEvent_GlobalMouseUp, limit);
}

void SimHost::type_text(std::string_view path, std::string_view text) {
  SimWindow& w = need(path);
  if (w.kind() != ControlKind::Edit && w.kind() != ControlKind::MoneyEdit)
    throw SimError(w.path() + " is not an edit box");
  if (transcript_.recording()) transcript_.add("type", w.path() + " \"" + std::string(text) + "\"");
  if (!takes_input(w, "typing")) return;
  w.text = std::string(text);
  if (w.kind() == ControlKind::MoneyEdit) {
    // A money box takes digits only; anything else reads as no amount.
    std::int64_t amount = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), amount);
    // The whole text has to be a number that is not negative: "120" gives 120, while "12a", "-5",
    // an empty text and a number beyond 64 bits give 0. w.text keeps what was typed either way.
    w.money = ec == std::errc() && end == text.data() + text.size() && amount >= 0 ? amount : 0;
  }
  fire(w, host::XWIN_EVENT_EDIT_CHANGED);
}

void SimHost::set_check(std::string_view path, bool ticked) {
  SimWindow& w = need(path);
  if (w.kind() != ControlKind::CheckBox) throw SimError(w.path() + " is not a check box");
  if (transcript_.recording()) transcript_.add("check", w.path() + (ticked ? " ticked" : " cleared"));
  if (!takes_input(w, "check")) return;
  // Setting the state the box already has is recorded but fires nothing. A real change fires
  // CHECK_CHANGED alone, without the CLICK event and the triggers that click() brings.
  if (w.ticked == ticked) return;
  w.ticked = ticked;
  fire(w, host::XWIN_EVENT_CHECK_CHANGED, {ticked ? 1 : 0});
}

void SimHost::pick_row(std::string_view path, int row, bool by_player) {
  SimWindow& w = need(path);
  auto* list = dynamic_cast<SimListBox*>(&w);
  if (!list) throw SimError(w.path() + " is not a list box");
  if (!list->has_row(row) && (by_player || row != -1))  // the host alone may clear the selection
    throw SimError(w.path() + " has no row " + std::to_string(row) + " (" + std::to_string(w.rows.size()) +
                   " rows)");
  if (transcript_.recording())
    transcript_.add(by_player ? "pick" : "select", w.path() + " row " + std::to_string(row));
  // The input test and SEL_CHANGED belong to the player's pick; a selection by the host reaches
  // select() even on a hidden or disabled list.
  if (by_player && !takes_input(w, "pick")) return;
  list->select(row);
  if (by_player) fire(w, host::XWIN_EVENT_SEL_CHANGED, {row});
}

void SimHost::flip_to(std::string_view path, std::int64_t tag) {
  SimWindow& w = need(path);
  if (w.kind() != ControlKind::FlipPage) throw SimError(w.path() + " is not a flip control");
  for (std::size_t i = 0; i < w.element_count(); ++i) {
    SimWindow* button = w.element(i);
    if (button->tag1 != tag) continue;
    if (transcript_.recording()) transcript_.add("flip", w.path() + " to tag " + std::to_string(tag));
    // The test is made on the page button, not on the flip control, and before cur_page changes,
    // so an ignored flip leaves the page alone.
    if (!takes_input(*button, "flip")) return;
    // Set before the click, so the button's handlers already read the new page.
    w.cur_page = static_cast<int>(i);
    click(button->path());
    // The first button with the tag ends the search. The click may have rebuilt the control, so w
    // is not touched again.
    return;
  }
  throw SimError(w.path() + " has no page button with tag " + std::to_string(tag));
}

void SimHost::scroll_to(std::string_view path, int chunk) {
  SimWindow& w = need(path);
  if (w.kind() != ControlKind::ScrollMgr) throw SimError(w.path() + " is not a scroll manager");
  if (transcript_.recording()) transcript_.add("scroll", w.path() + " to " + std::to_string(chunk));
  // Stored before the event fires, so a handler that reads the position sees the new one. No input
  // test is made here, so a hidden manager scrolls too.
  w.chunk = chunk;
  fire(w, host::XWIN_EVENT_CHUNK_TO, {chunk});
}

void SimHost::host_window(std::string_view path, host::XWinEvent kind) {
  SimWindow& w = need(path);
  // Show and hide change the window's state and go through set_visible; the other events have no
  // state to set here and are recorded and fired directly.
  switch (kind) {
    case host::XWIN_EVENT_SHOW: set_visible(w, true); break;
    case host::XWIN_EVENT_HIDE: set_visible(w, false); break;
    default:
      if (transcript_.recording()) transcript_.add(event_word(kind), w.path());
      fire(w, kind);
  }
}

void SimHost::raise_event(std::string_view path, std::int64_t event_id, std::int64_t param1,
                          std::int64_t param2) {
  SimWindow& w = need(path);
  if (transcript_.recording())
    transcript_.add("event", w.path() + " " + std::to_string(event_id) + " (" + std::to_string(param1) +
                                 ", " + std::to_string(param2) + ")");
  fire(w, host::XWIN_EVENT_ON_EVENT, {event_id, param1, param2});
}

void SimHost::guidance_event(host::enFreshmanHelpEvent event) {
  if (transcript_.recording()) transcript_.add("guide", "event " + std::to_string(event));
  fire_event_triggers(event, trigger_serial_);
}

void SimHost::pick_popup(int index) {
  SimWindow* list = nullptr;
  // The search runs from the end of popups_, so of several lists on screen the last one is picked
  // from.
  for (auto it = popups_.rbegin(); it != popups_.rend() && !list; ++it)
    if ((*it)->shown_on_screen()) list = *it;
  if (!list) throw SimError("no popup list is shown");
  if (index < 0 || index >= static_cast<int>(list->popup_entries.size()))
    throw SimError("the popup list has no entry " + std::to_string(index) + " (" +
                   std::to_string(list->popup_entries.size()) + " entries)");
  // Entry and callback are copied so that nothing done while the list is hidden can change what
  // the callback receives.
  const SimWindow::PopupEntry entry = list->popup_entries[static_cast<std::size_t>(index)];
  const std::string callback = list->popup_callback;
  if (transcript_.recording())
    transcript_.add("popup", "picked " + std::to_string(index) + " \"" + entry.text + "\" -> " + callback);
  // Hidden before the callback runs, so a popup list that the callback opens stays open.
  set_visible(*list, false);
  if (!callback.empty()) call_layer(callback, {index, entry.data});
}

void SimHost::tree_item(std::string_view path, const json::value& item, std::optional<bool> expand) {
  SimWindow& w = need(path);
  auto* tree = dynamic_cast<SimTree*>(&w);
  if (!tree) throw SimError(w.path() + " is not a tree control");
  host::HXTreeItem handle = host::HXTreeRoot;
  if (item.is_string())
    handle = tree->item_by_text(item.get_string());
  else
    handle = jr::to_int(item, "item");
  SimWindow::TreeItem* t = tree->tree_item(handle);
  if (!t) throw SimError(w.path() + " has no item " + jr::got(item));
  if (transcript_.recording())
    transcript_.add("tree", w.path() + " item " + std::to_string(handle) + " \"" + t->text + "\"" +
                                (expand ? (*expand ? " expanded" : " collapsed") : " picked"));
  // An absent expand picks the item, while false collapses it, so the optional itself is tested
  // here and not its value.
  if (!expand) {
    tree->tree_sel = handle;
    fire(w, host::XWIN_EVENT_CLICK, {handle});
    return;
  }
  // Set before the event, so a handler reads the new state. t is not used afterwards, because the
  // handler may rebuild the tree.
  t->expanded = *expand;
  fire(w, host::XWIN_EVENT_TREE_EXPAND, {handle, *expand ? 1 : 0});
}

SimPacketView& SimHost::packet_view(std::string_view path) const {
  SimWindow& w = need(path);
  auto* view = dynamic_cast<SimPacketView*>(&w);
  if (!view) throw SimError(w.path() + " is not a packet view");
  return *view;
}

void SimHost::open_tooltip(std::string_view path, host::UID uid) {
  SimPacketView& view = packet_view(path);
  if (transcript_.recording()) transcript_.add("tooltip", view.path() + " uid " + uid.ToString());
  if (!takes_input(view, "tooltip")) return;
  const std::vector<const SimGoods*> items = packet_items(view);
  auto listed =
      std::find_if(items.begin(), items.end(), [&](const SimGoods* g) { return g->GetUID() == uid; });
  if (listed == items.end()) throw SimError(view.path() + " lists no bag item " + uid.ToString());
  const std::uint64_t serial = view.serial();
  // The handler is called through a copy, which stays whole even if the call replaces the view's
  // handler or destroys the view.
  const CallResult r = call_layer(Function(view.tooltip_text), packet_args(**listed));
  if (!alive(&view, serial)) return;
  // Three texts; an empty one, or anything but a text, is no button.
  std::array<std::string, 3> captions;
  // A list of "Use", "" and 5 gives the captions "Use", "" and "", recorded as 1 "Use". A fourth
  // element is ignored, and a result that is no list leaves all three empty; the tooltip counts as
  // open even then.
  if (const List* texts = r.value.if_list())
    for (std::size_t i = 0; i < captions.size() && i < texts->size(); ++i)
      if (const std::string* t = (*texts)[i].if_text()) captions[i] = *t;
  view.tooltip_uid = uid;
  view.tooltip_captions = captions;
  if (!transcript_.recording()) return;
  std::string buttons;
  for (std::size_t i = 0; i < captions.size(); ++i)
    if (!captions[i].empty())
      buttons += (buttons.empty() ? "" : ", ") + std::to_string(i + 1) + " \"" + captions[i] + "\"";
  transcript_.add("buttons", buttons.empty() ? "none" : buttons);
}

void SimHost::press_tooltip(std::string_view path, int button) {
  SimPacketView& view = packet_view(path);
  if (button < 1 || button > 3)
    throw SimError("a tooltip has buttons 1 to 3 (got " + std::to_string(button) + ")");
  if (!view.tooltip_uid) throw SimError("no tooltip is open in " + view.path());
  // The uid is copied because closing the tooltip below clears the view's own.
  const host::UID uid = view.tooltip_uid;
  const std::string caption = view.tooltip_captions[static_cast<std::size_t>(button - 1)];
  if (transcript_.recording())
    transcript_.add("press", view.path() + " uid " + uid.ToString() + " button " + std::to_string(button));
  // An ignored press returns before the tooltip is closed, so it can be pressed again later.
  if (!takes_input(view, "press")) return;
  view.tooltip_uid = {};  // a press closes the tooltip
  if (caption.empty()) {
    note("button " + std::to_string(button) + " of the tooltip has no caption: nothing pressed");
    return;
  }
  // The item is looked up in the bag again, since it may have gone after the tooltip was opened.
  // The handler needs the entry for its arguments and is not called without it.
  const SimGoods* entry = hero_.bag.entry(uid);
  if (!entry) {
    note("bag item " + uid.ToString() + " of the tooltip is gone: nothing pressed");
    return;
  }
  call_layer(Function(view.tooltip_click), packet_args(*entry, button));
}

void SimHost::switch_pet(std::string_view path, bool forward) {
  SimWindow& w = need(path);
  auto* pets = dynamic_cast<SimPetSwitch*>(&w);
  if (!pets) throw SimError(w.path() + " is not a pet switch control");
  if (transcript_.recording()) transcript_.add("switch", w.path() + (forward ? " forward" : " back"));
  if (!takes_input(w, "switch")) return;
  pets->move(forward);
}

void SimHost::complete_move(std::string_view path) {
  SimWindow& w = need(path);
  if (!w.moving) throw SimError(w.path() + " is not moving");
  // Both coordinates have to be the parking value; a target with only one of them there completes
  // like any other.
  if (w.move_target.x == host::kParkingPoint && w.move_target.y == host::kParkingPoint)
    throw SimError(w.path() + " is parked: a parking move never completes");
  // The move is finished before the callbacks run, so they see the new position, and a move that
  // one of them starts is not cleared afterwards.
  w.moving = false;
  w.rect.left = w.move_target.x;
  w.rect.top = w.move_target.y;
  if (transcript_.recording())
    transcript_.add(
        "moved", w.path() + " to " + std::to_string(w.move_target.x) + "," + std::to_string(w.move_target.y));
  const std::vector<std::string> callbacks = w.ani_end_callbacks;  // a callback may change them
  const std::uint64_t serial = w.serial();
  for (const std::string& name : callbacks) {
    // An earlier callback may have destroyed w, and the next one would be given its interface.
    if (!alive(&w, serial)) break;
    call_layer(name, {static_cast<host::IObject*>(&w.iface())});
  }
}

void SimHost::answer_box(int answer) {
  // Searched from the end: with boxes 1, 2 and 3 in the list and 3 already closed, 2 is answered.
  // Closed boxes are passed over, not removed here.
  auto open = std::find_if(boxes_.rbegin(), boxes_.rend(), [](const SimBox& b) { return b.open; });
  if (open == boxes_.rend()) throw SimError("no message box is open");
  // Closed before the callback runs, so an answer given from inside the callback goes to another
  // box.
  open->open = false;
  const SimBox box = *open;  // the callback may open another box
  if (transcript_.recording())
    transcript_.add("answer", "box " + std::to_string(box.number) + " answered " + std::to_string(answer));
  if (!box.callback.empty()) call_layer(box.callback, {answer, box.wparam, box.lparam});
}

std::vector<SimWindow*> SimHost::bound_windows() const {
  std::vector<SimWindow*> out;
  for (const auto& w : windows_)
    for (const auto& [kind, h] : w->handlers)
      if (!h.by_name.empty() || !h.values.empty()) {
        // One bound handler is enough; the break keeps a window from being listed once for each
        // event kind. An entry with neither names nor values does not count.
        out.push_back(w.get());
        break;
      }
  return out;
}

SimWindow* SimHost::window(host::WindowId id) const noexcept {
  return desktop_->child_by_id(id);
}

SimWindow* SimHost::find(std::string_view path) const {
  // Each part between slashes goes one step down from the desktop: [2] is the element at 2, 17 the
  // child with that id, and other text a name, so "bag/17/[0]" uses all three. The first step that
  // finds nothing ends the search.
  SimWindow* at = desktop_;
  std::size_t start = 0;
  while (at && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Empty parts are skipped, so "bag//17" and "bag/17/" both mean "bag/17".
    if (!part.empty()) {
      std::int64_t n = 0;
      const bool indexed = part.size() > 2 && part.front() == '[' && part.back() == ']';
      const std::string_view digits = indexed ? part.substr(1, part.size() - 2) : part;
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      // The number has to fill the whole part: "12a" is a name, and so is a number beyond 64 bits.
      // Inside brackets, text that is no number, or a negative one, finds nothing.
      const bool number = ec == std::errc() && end == digits.data() + digits.size();
      if (indexed)
        at = number && n >= 0 ? at->element(static_cast<std::size_t>(n)) : nullptr;
      else if (number)
        at = at->child_by_id(n);
      else
        at = at->find_by_name(part);
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // A path without any part, such as an empty text or "/", ends on the desktop itself, which
  // counts as not found.
  return at == desktop_ ? nullptr : at;
}

void SimHost::inspect(std::string_view path) {
  // The control is looked up even when nothing is recorded, so a wrong path fails the step in
  // either case.
  SimWindow& w = need(path);
  if (transcript_.recording()) transcript_.add("inspect", w.path() + " " + w.describe());
}

int SimHost::host_calls(std::string_view name) const {
  auto it = host_calls_.find(name);
  return it == host_calls_.end() ? 0 : it->second;
}

void SimHost::count_host_call(std::string_view name) {
  auto it = host_calls_.find(name);
  // A std::string for the key is built only the first time a name is counted; after that the entry
  // found is raised in place.
  if (it == host_calls_.end())
    host_calls_.emplace(std::string(name), 1);
  else
    ++it->second;
}

void SimHost::log_call(std::string_view target, std::string_view method, std::string args) {
  std::string text(target);
  text += ' ';
  text += method;
  text += '(';
  text += args;
  text += ')';
  // Added without a recording() test of its own, as in note(). For the target "bag", the method
  // "Show" and the arguments "1" the line reads: bag Show(1).
  transcript_.add("hostcall", std::move(text));
}

}  // namespace fl::sim
