#include "clan/marry_client.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "core/markup.h"
#include "core/number_text.h"
#include "core/ui_kit.h"

namespace fl::clan::marry {

namespace {

// The officiant's words. The first line names both players in a colour of their own; their
// names are other players' texts and go in as plain text.
constexpr std::string_view kNameColour = "#(color,%%0,255,255%%)";
constexpr std::string_view kVowMiddle =
    "#(color,restore)，无论顺境还是逆境，无论贫穷还是富有，无论健康还是疾病，你愿意和#(color,%%0,255,255%%)";
constexpr std::string_view kVowTail = "#(color,restore)相亲相爱不离不弃直到永远吗？";
constexpr std::string_view kVowLine2 = "你愿意吗";
constexpr std::string_view kRingsWords = "请交换结婚戒指";
constexpr std::string_view kCongratulation = "恭喜你们有情人终成眷属，祝愿你们百年好合，幸福永远！";
// The officiant's words are drawn a few characters at a time.
constexpr int kStepRender = 4;

constexpr std::string_view kAbandoned = "别等了，对方把你抛弃了";
constexpr std::string_view kAbandonedButton = "知道了";
constexpr std::string_view kCloseQuestion = "证婚人：结婚可是一件很神圣的事情，请你们考虑好后再来举办婚礼！";
constexpr std::string_view kCloseCallback = "Marry_OnWndCloseCallBack";

// The give flower window: where the flowers come from when the bag holds none (both links close
// the window as the host opens theirs), and the refusal of a gift with no flower chosen.
constexpr std::string_view kNoFlowerHint =
    "你身上没有鲜花，可通过#(color,%%11,224,234%%)#(link,0,underlinetype=1,close=1,type=openwindow,"
    "winid=1071,optype=0,txt=冰雪狂欢)#(color,restore),或#(color,%%11,224,234%%)#(link,0,underlinetype=1,"
    "close=1,type=openwindow,winid=542,optype=0,txt=商城)#(color,restore)获得。";
constexpr std::string_view kChooseFirst = "请先选择一种花再送";
// The panel of slots stands further right the fewer flowers it shows.
constexpr std::int64_t kPanelLeft = 88;
constexpr std::int64_t kPanelTop = 76;
constexpr std::int64_t kSlotWidth = 30;

// "OnOpenMarryWnd": the two players, every field optional; the handler decides what an absent id
// does.
struct Opening {
  std::optional<std::int64_t> actorID1;
  std::optional<std::int64_t> actorID2;
  std::string_view actorID1Name;
  std::string_view actorID2Name;
};
constexpr auto kOpeningRow = core::row_reader<Opening>(
    core::optional("actorID1", &Opening::actorID1), core::optional("actorID2", &Opening::actorID2),
    core::optional("actorID1Name", &Opening::actorID1Name), core::optional("actorID2Name", &Opening::actorID2Name));

// "showSpecialFlower": a gift the hero received ("to") or made (any other flag, of any type). The
// count matters only for a gift received, so it is kept unread until the flag is known.
struct Gift {
  std::int64_t actorID = 0;
  std::string_view actorName;
  host::GoodsId flowerID = 0;
  std::optional<core::MsgField> flowerNum;
  bool to_hero = false;
};
bool flag_is_to(const core::MsgField& f) {
  return f.kind() == core::MsgKind::Text && f.as<std::string_view>() == "to";
}
constexpr auto kGiftRow = core::row_reader<Gift>(
    core::required("actorID", &Gift::actorID), core::optional("actorName", &Gift::actorName),
    core::required("flowerID", &Gift::flowerID), core::optional("flowerNum", &Gift::flowerNum),
    core::converted("fromFlag", &Gift::to_hero, flag_is_to, false));

int to_int(std::int64_t v) noexcept {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// An actor id a window event carries in param1, read as a number: an integer, a whole number, or
// the decimal text of one (a link's parameter); anything else names no actor.
std::optional<std::int64_t> read_as_number(const Value& v) noexcept {
  if (const std::optional<std::int64_t> i = core::integer_arg(v)) return i;
  const std::string* text = v.if_text();
  if (!text || text->empty()) return std::nullopt;
  std::int64_t out = 0;
  const char* end = text->data() + text->size();
  const auto [stop, ec] = std::from_chars(text->data(), end, out);
  if (ec != std::errc() || stop != end) return std::nullopt;
  return out;
}

}  // namespace

// ---- messages -----------------------------------------------------------------------------------

const core::Route<MarryClient> MarryClient::kRoutes[] = {
    {"OnOpenMarryWnd", &MarryClient::on_open_marry,
     R"({"module":"marry","msg_code":"OnOpenMarryWnd","actorID1":10001,"actorID2":20002,)"
     R"("actorID1Name":"林逸","actorID2Name":"苏晴"})"},
    {"marry_succeed", &MarryClient::on_succeed, R"({"module":"marry","msg_code":"marry_succeed"})"},
    {"marry_failed", &MarryClient::on_failed, R"({"module":"marry","msg_code":"marry_failed"})"},
    {"fullScreenEffect", &MarryClient::on_full_screen_effect,
     R"({"module":"marry","msg_code":"fullScreenEffect"})"},
    {"OpenGiveFlowerWnd", &MarryClient::on_open_give,
     R"({"module":"marry","msg_code":"OpenGiveFlowerWnd","targetActorID":20002})"},
    {"showSpecialFlower", &MarryClient::on_special_flower,
     R"({"module":"marry","msg_code":"showSpecialFlower","actorID":20002,"actorName":"苏晴","flowerID":21214,)"
     R"("flowerNum":99,"fromFlag":"to"})"},
    {"useFlower", &MarryClient::on_use_flower, R"({"module":"marry","msg_code":"useFlower"})"},
};

// ---- load ---------------------------------------------------------------------------------------

void MarryClient::load() {
  routes(kModule, kRoutes, core::UnknownCode::ignore());
  global_msg_handler("Marry_msg_handler", kModule);
  build_wedding();
  build_give();
  build_receive();
  build_effect();

  global("OnOpenGiveFlowerWnd", [this](const Args& a) {
    OnOpenGiveFlowerWnd(a[0].is_nil() ? std::nullopt
                                      : std::optional(a[0].to_integer("OnOpenGiveFlowerWnd: actor id")));
  });
  global("GiveFlowerWndEvent", [this](const Args& a) { GiveFlowerWndEvent(a); });
  global_action("OnGiveFlowerWndShow", [this] { OnGiveFlowerWndShow(); });
  box_callback(kCloseCallback, [this](const core::BoxAnswer& b) { Marry_OnWndCloseCallBack(b); });
}

void MarryClient::build_wedding() {
  wedding_ = create_window(kLayout, kWeddingWnd);
  groom_preview_ = need<host::ICreaturePreview>(wedding_, "cp_actor_male");
  bride_preview_ = need<host::ICreaturePreview>(wedding_, "cp_actor_female");
  officiant_preview_ = need<host::ICreaturePreview>(wedding_, "cp_zhenghun_npc");
  words_ = need<host::IHtml>(wedding_, "证婚词");
  agree_back_ = need<host::IStaticBitmap>(wedding_, "同意背景");
  agree_ = need<host::IButton>(wedding_, "同意按钮");
  rings_ = need<host::IAni>(wedding_, "交换戒指");
  fireworks1_ = need<host::IAni>(wedding_, "烟花1");
  fireworks2_ = need<host::IAni>(wedding_, "烟花2");
  // The server hears the hero's answer and decides; the button stays until it does.
  on_click(agree_, [this](const Event&) { send(kModule, "agree"); });
  on_click(need<host::IButton>(wedding_, "关闭按钮"), [this](const Event&) { on_close_wedding(); });

  flush_npc_talk_ = timer("Marry_FlushNpcTalk", [this](std::int64_t) { show_vow_line(); });
  npc_talk_after_change_ = timer("Marry_NpcTalkAfterChange", [this](std::int64_t) {
    npc_talk_after_change_.stop(kWeddingWnd);
    show_words(kCongratulation, false);
  });
  start_fireworks_ = timer("Marry_StartFireWorks", [this](std::int64_t) {
    rings_->PlayAni(false);
    start_fireworks_.stop(kWeddingWnd);
    on_fireworks1_.start(kWeddingWnd, kFireworks1Period);
    on_fireworks2_.start(kWeddingWnd, kFireworks2Period);
  });
  on_fireworks1_ = timer("Marry_OnFireWorks1", [this](std::int64_t) { fireworks(*fireworks1_); });
  on_fireworks2_ = timer("Marry_OnFireWorks2", [this](std::int64_t) { fireworks(*fireworks2_); });
}

void MarryClient::build_give() {
  give_ = create_window(kLayout, kGiveWnd);
  give1_ = need<host::IButton>(give_, "送一朵");
  give10_ = need<host::IButton>(give_, "送十朵");
  panel_ = need<host::IWindow>(give_, "flowerPanel");
  hint_ = need<host::IHtml>(give_, "没有提示");
  description_ = need<host::IHtml>(give_, "花描述");
  const core::Ref<host::IViewBoxMgr> row = need<host::IViewBoxMgr>(panel_, "物品栏");
  std::string name;
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    host::IItemViewBox* box = row->GetViewBox(static_cast<int>(i));
    if (!box)
      throw ScriptError("marryClient: the goods-box row 物品栏 of window 1043 has no box " +
                        std::to_string(i) + ": the six flower slots need six");
    boxes_[i] = hold(*box);
    name.assign("花").append(core::NumberText(static_cast<std::int64_t>(i) + 1).view());
    slot_buttons_[i] = need<host::IButton>(panel_, name);
    // The button lies over its box: the box still shows its tooltip and frame.
    slot_buttons_[i]->SetEventToWindow(box);
    on_click(slot_buttons_[i], [this](const Event& e) { choose(e.tag1()); });
  }
  hint_->Clear();
  hint_->ParseContext(kNoFlowerHint);
  on_click(give1_, [this](const Event&) { give("give_Flower_1"); });
  on_click(give10_, [this](const Event&) { give("give_Flower_10"); });
  on_click(need<host::IButton>(give_, "关闭按钮"), [this](const Event&) {
    give_->SetVisible(false);
    chosen_ = 0;
  });
  bind(give_, host::XWIN_EVENT_SHOW, "OnGiveFlowerWndShow");
  on_event(give_, [this](const Event& e) { GiveFlowerWndEvent(e.args()); });
}

void MarryClient::build_receive() {
  receive_ = create_window(kLayout, kReceiveWnd);
  giver_ = need<host::ILabel>(receive_, "赠送人");
  gift_text_ = need<host::ILabel>(receive_, "赠送说明");
  give_back_ = need<host::IButton>(receive_, "回赠按钮");
  on_click(give_back_, [this](const Event&) {
    OnOpenGiveFlowerWnd(giver_id_);
    receive_->SetVisible(false);
  });
  on_click(need<host::IButton>(receive_, "关闭按钮"), [this](const Event&) { receive_->SetVisible(false); });
}

void MarryClient::build_effect() {
  effect_ = create_window(kLayout, kEffectWnd);
  bind(effect_, host::XWIN_EVENT_SHOW, "EffectFlowerWndShow");
  global_action("EffectFlowerWndShow", [this] { effect_close_.start(kEffectWnd, kEffectPeriod); });
  effect_close_ = timer("EffectFlowerWndClose", [this](std::int64_t) {
    effect_close_.stop(kEffectWnd);
    effect_->SetVisible(false);
  });
}

// ---- server messages ----------------------------------------------------------------------------

void MarryClient::on_open_marry(const core::Msg& msg) {
  // Everything is read before anything is kept: a mistyped field changes nothing.
  Opening o;
  kOpeningRow.read(msg, o);
  actorID1_ = o.actorID1;
  actorID2_ = o.actorID2;
  actorID1Name_.assign(o.actorID1Name);
  actorID2Name_.assign(o.actorID2Name);
  if (!o.actorID1 || !o.actorID2) {
    trace_error("male_actorID or female_actorID is nil");
    return;
  }
  // A new ceremony: what an earlier success started stops, and a closing question still open
  // belongs to the earlier one.
  stop_success_timers();
  ++ceremony_;
  asked_to_close_.reset();
  vow_line_ = 1;
  agree_flag_ = false;
  wedding_->SetVisible(true);
  agree_back_->SetVisible(false);
  agree_->SetVisible(false);
  fireworks1_->PlayAni(false);
  fireworks2_->PlayAni(false);
  rings_->PlayAni(false);
  groom_preview_->SetActorID(*o.actorID1);
  bride_preview_->SetActorID(*o.actorID2);
  officiant_preview_->SetCreatureID(kOfficiant);
  show_vow_line();
  flush_npc_talk_.start(kWeddingWnd, kVowPeriod);
}

void MarryClient::on_succeed(const core::Msg&) {
  agree_flag_ = true;
  agree_back_->SetVisible(false);
  agree_->SetVisible(false);
  show_words(kRingsWords, true);
  rings_->PlayAni(true);
  start_fireworks_.start(kWeddingWnd, kRingPeriod);
  npc_talk_after_change_.start(kWeddingWnd, kRingPeriod);
}

void MarryClient::on_failed(const core::Msg&) {
  host().g_pGlobal().GetMainUI().ShowMessageBox(kAbandoned, "", 0, 0, kAbandonedButton);
  agree_flag_ = true;
}

void MarryClient::on_full_screen_effect(const core::Msg&) {
  effect_->SetVisible(true);
}

void MarryClient::on_open_give(const core::Msg& msg) {
  OnOpenGiveFlowerWnd(core::optional_field<std::int64_t>(msg, "targetActorID"));
}

void MarryClient::on_special_flower(const core::Msg& msg) {
  Gift g;
  kGiftRow.read(msg, g);
  // The count is shown, and so must be there, only for flowers the hero received.
  const std::int64_t count = !g.to_hero   ? 0
                             : g.flowerNum ? g.flowerNum->as<std::int64_t>()
                                           : core::field<std::int64_t>(msg, "flowerNum");
  const std::string_view name = g.actorName;
  const host::GoodsId flower = g.flowerID;

  giver_->setText(name);
  giver_id_ = g.actorID;
  gift_to_hero_ = g.to_hero;
  if (g.to_hero) {
    text_.assign("向你赠送了").append(core::NumberText(count).view()).append("束").append(goods_name(flower));
    giver_->SetVisible(true);
    give_back_->setText("回赠");
  } else {
    text_.assign("您向").append(name).append("赠送了").append(goods_name(flower));
    giver_->SetVisible(false);
    give_back_->setText("继续");
  }
  gift_text_->setText(text_);
  receive_->SetVisible(true);
}

void MarryClient::on_use_flower(const core::Msg&) {
  host().WndSystem().ShowWnd(kRelationWnd, 1);
}

// ---- the ceremony -------------------------------------------------------------------------------

void MarryClient::show_vow_line() {
  if (vow_line_ != 2) {
    // The groom sees his own name first; the bride and anyone else see hers first.
    const host::IHero* hero = host().core().getHero();
    const bool groom = hero && actorID1_ && hero->GetActorDBID() == *actorID1_;
    text_.assign(kNameColour);
    core::append_plain_text(text_, groom ? actorID1Name_ : actorID2Name_);
    text_.append(kVowMiddle);
    core::append_plain_text(text_, groom ? actorID2Name_ : actorID1Name_);
    text_.append(kVowTail);
    show_words(text_, true);
    vow_line_ = 2;
    return;
  }
  show_words(kVowLine2, true);
  flush_npc_talk_.stop(kWeddingWnd);
  agree_back_->SetVisible(true);
  agree_->SetVisible(true);
  vow_line_ = 1;
}

void MarryClient::show_words(std::string_view markup, bool stepped) {
  words_->Clear();
  words_->ParseContext(markup);
  if (stepped) words_->StartStepRenderMode(kStepRender);
}

void MarryClient::on_close_wedding() {
  if (agree_flag_) {
    close_wedding();
    return;
  }
  asked_to_close_ = ceremony_;
  host().g_pGlobal().GetMainUI().ShowMessageBox(kCloseQuestion, kCloseCallback, 0, 0, "是的", "取消");
}

void MarryClient::Marry_OnWndCloseCallBack(const core::BoxAnswer& answer) {
  if (!answer.confirmed()) return;
  // The question closes the ceremony it was asked about, and only while that one stands.
  if (asked_to_close_ != ceremony_) return;
  close_wedding();
}

void MarryClient::close_wedding() {
  flush_npc_talk_.stop(kWeddingWnd);
  stop_success_timers();
  wedding_->SetVisible(false);
  if (!agree_flag_) send(kModule, "disagree");
  ++ceremony_;
  asked_to_close_.reset();
}

void MarryClient::stop_success_timers() {
  npc_talk_after_change_.stop(kWeddingWnd);
  start_fireworks_.stop(kWeddingWnd);
  on_fireworks1_.stop(kWeddingWnd);
  on_fireworks2_.stop(kWeddingWnd);
}

void MarryClient::fireworks(host::IAni& ani) {
  // Anywhere from near the desktop's corner to the wedding window's right and bottom edges.
  const host::XRect r = wedding_->GetWindowXRect();
  const std::int64_t x = draw(std::int64_t{r.left} + r.width);
  const std::int64_t y = draw(std::int64_t{r.top} + r.height);
  ani.MoveWindowTo(to_int(x), to_int(y));
  ani.PlayAni(true);
}

std::int64_t MarryClient::draw(std::int64_t high) const {
  // A window too far up or left leaves no range: the fireworks stay at its near end.
  if (high < kFireworksMin) return kFireworksMin;
  return std::clamp(host().env().RandomInt(kFireworksMin, high), kFireworksMin, high);
}

// ---- the flowers --------------------------------------------------------------------------------

void MarryClient::OnOpenGiveFlowerWnd(std::optional<std::int64_t> actor) {
  receiver_ = actor;
  if (!actor) {
    give_->SetVisible(false);
    return;
  }
  give_->SetVisible(true);
  chosen_ = 0;
  description_->SetVisible(false);
  for (const core::Ref<host::IItemViewBox>& box : boxes_) {
    box->SetAlwaysLight(false);
    box->SetShowToolTip(false);
  }
}

void MarryClient::GiveFlowerWndEvent(const Args& a) {
  if (core::integer_arg(a[2]) != kOpenGiveEvent) return;
  OnOpenGiveFlowerWnd(read_as_number(a[3]));
}

void MarryClient::OnGiveFlowerWndShow() {
  std::size_t k = 0;
  for (const host::GoodsId goods : flowersIDs) {
    const std::int64_t count = bag_count(goods);
    if (count < 1) continue;
    host::IItemViewBox& box = *boxes_[k];
    box.ClearItem();
    box.SetItem(goods, count);
    slots_[k] = Slot{goods, count};
    show_slot(k, true);
    ++k;
  }
  if (k == 0) {
    hint_->SetVisible(true);
    give1_->SetEnabled(false);
    give10_->SetEnabled(false);
    panel_->SetVisible(false);
  } else {
    hint_->SetVisible(false);
    panel_->SetVisible(true);
  }
  for (std::size_t i = k; i < slots_.size(); ++i) {
    show_slot(i, false);
    slots_[i] = Slot{};
  }
  const host::XRect r = give_->GetWindowXRect();
  const auto filled = static_cast<std::int64_t>(k);
  panel_->MoveWindowTo(to_int(std::int64_t{r.left} + kPanelLeft + (5 - filled) * kSlotWidth),
                       to_int(std::int64_t{r.top} + kPanelTop));
}

void MarryClient::choose(std::int64_t slot) {
  if (slot < 1 || slot > static_cast<std::int64_t>(slots_.size()))
    throw ScriptError("marryClient: a slot button's Tag1 " + std::to_string(slot) + " names no slot 1 to 6");
  const auto index = static_cast<std::size_t>(slot - 1);
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    boxes_[i]->SetAlwaysLight(i == index);
  const Slot& s = slots_[index];
  if (s.count <= 0) {
    // A slot without a flower chooses none.
    chosen_ = 0;
    description_->SetVisible(false);
    give1_->SetEnabled(false);
    give10_->SetEnabled(false);
    return;
  }
  chosen_ = s.goods;
  give1_->SetEnabled(s.count >= 1);
  give10_->SetEnabled(s.count >= 10);
  const host::GoodsConfig* config = host().core().getGoodsConfig(s.goods);
  description_->Clear();
  description_->ParseContext(config ? std::string_view(config->strDescDetail) : std::string_view());
  description_->SetVisible(true);
}

void MarryClient::give(std::string_view msg_code) {
  if (chosen_ == 0) {
    notice(kChooseFirst);
    return;
  }
  core::OutRecord payload;
  payload.set("flowerID", chosen_);
  if (receiver_) payload.set("targetActorID", *receiver_);
  send(kModule, msg_code, payload);
  // The slots are filled again from the bag as it stands; the server's answer comes later.
  give_->SetVisible(false);
  give_->SetVisible(true);
  if (chosen_ == kClosingFlower) give_->SetVisible(false);
}

void MarryClient::show_slot(std::size_t index, bool shown) {
  boxes_[index]->SetVisible(shown);
  slot_buttons_[index]->SetVisible(shown);
}

std::int64_t MarryClient::bag_count(host::GoodsId goods) const {
  // Without a hero or a bag there are no flowers to give.
  host::IHero* hero = host().core().getHero();
  host::IPacketPart* bag = hero ? hero->GetPacketPart() : nullptr;
  return bag ? bag->GetNumByGoodsID(goods) : 0;
}

std::string_view MarryClient::goods_name(host::GoodsId goods) const {
  const host::GoodsConfig* config = host().core().getGoodsConfig(goods);
  return config ? std::string_view(config->szName) : std::string_view();
}

}  // namespace fl::clan::marry
