/*
 * Shows two windows through callbacks published under global names, which the window events and
 * scripts then use to reach this object. Loading creates both windows hidden and keeps references
 * to them and to the guide's two text controls, so the other methods depend on it having run. A
 * double-click on a bag item passes its uid through a lookup in the hero's bag, and only the guide
 * item goes on to fill and show the guide window.
 */
#include "guide/fresh_help_wnd.h"

#include <string>

namespace fl::guide {

// Six sections, each an orange heading and its lines; the links open the activity centre (866)
// and the honour shop (501).
const std::string_view FreshHelpWnd::kQuickUpgradeHelp =
    "#(color,orange)一、  经验获取:#(color,restore)#(br,1)"
    "1.参加#(link,type=openwindow,winid=866,underlinetype=1,close=0,txt=活动界面)中的"
    "#(color,red)副本#(color,restore)，可获得大量经验；#(br,1)"
    "2.完成#(color,red)除魔令#(color,restore)，可获得丰厚经验；#(br,1)"
    "3.饮用#(color,red)仙酒#(color,restore)，可获得经验。#(br,2)"
    "#(color,orange)二、传说装备:#(color,restore)#(br,1)"
    "参加PvP活动赢取#(color,red)荣誉#(color,restore)，可在"
    "#(link,type=openwindow,winid=501,underlinetype=1,close=0,txt=“荣誉商店”)购买"
    "#(color,red)传说装备#(color,restore)。#(br,2)"
    "#(color,orange)三、游戏币:#(color,restore)#(br,1)"
    "每天可在#(color,red)摇钱树#(color,restore)免费摇取游戏币#(color,red)5次#(color,restore)。#(br,2)"
    "#(color,orange)四、\t伙伴装备和技能书：#(color,restore)#(br,1)"
    "参加#(link,type=openwindow,winid=866,underlinetype=1,close=0,txt=“试练谷”)可获得"
    "#(color,red)伙伴技能书#(color,restore)和#(color,red)伙伴传说装备#(color,restore)。#(br,2)"
    "#(color,orange)五、免费商城道具:#(color,restore)#(br,1)"
    "蟠桃园每天可免费采摘蟠桃#(color,red)10次#(color,restore)，获得免费商城道具。#(br,2)"
    "#(color,orange)六、\t宝石、强化石、神工套装:#(color,restore)#(br,1)"
    "参加#(link,type=openwindow,winid=866,underlinetype=1,close=0,txt=“魔族来袭”、“黄粱梦”、“世界BOSS”)"
    "可获得#(color,red)宝石#(color,restore)、#(color,red)强化石#(color,restore)和"
    "#(color,red)神工套装#(color,restore)。";

namespace {

// A bag item's uid as the host hands it over: a number, or its decimal text.
host::UID uid_of(host::IHost& host, const Value& v) {
  // The integer is signed and the uid unsigned, so the cast keeps the bits instead of rejecting a
  // negative number: -1 becomes 18446744073709551615.
  if (const std::int64_t* n = v.if_integer()) return host::UID{static_cast<std::uint64_t>(*n)};
  if (const std::string* text = v.if_text()) return host.core().strToUID(*text);
  throw ScriptError("show_quick_upGrade_wnd: a bag item's uid is a number or its text (got " +
                    std::string(v.kind_name()) + ")");
}

}  // namespace

void FreshHelpWnd::load() {
  welcome_ = create_window(kWelcomeLayout, kWelcomeID);
  bind(*welcome_, host::XWIN_EVENT_SHOW, "FirstLoginGuideWnd_OnShow");
  bind(*need<host::IButton>(*welcome_, kStartButton), host::XWIN_EVENT_CLICK, "OnBeginGameBtn");
  welcome_->SetVisible(false);

  quick_ = create_window(kQuickUpgradeLayout, kQuickUpgradeID);
  title_ = need<host::IHtml>(*quick_, kTitle);
  content_ = need<host::IHtml>(*quick_, kContent);
  bind(*need<host::IButton>(*quick_, kClose), host::XWIN_EVENT_CLICK, "Quick_UpGrade_Close");
  // Losing activation runs the same handler as the close button, so the guide also disappears when
  // the player turns to another window.
  bind(*quick_, host::XWIN_EVENT_DEACTIVATE, "Quick_UpGrade_Close");
  quick_->SetVisible(false);

  // The welcome window covers the whole desktop.
  global_action("FirstLoginGuideWnd_OnShow",
                [this] { welcome_->SetWindowRect(host().WndSystem().GetGameDesktop().GetWindowXRect()); });
  global_action("OnBeginGameBtn", [this] { welcome_->SetVisible(false); });
  global_action("Quick_UpGrade_Close", [this] { quick_->SetVisible(false); });
  global("OnShowQuick_UpGrade_Wnd", [this](const Args& a) {
    OnShowQuick_UpGrade_Wnd(a[0].to_text_strict("OnShowQuick_UpGrade_Wnd: title"),
                            a[1].to_text_strict("OnShowQuick_UpGrade_Wnd: content"));
  });
  // One function, published by name and appended to the bag double-click list.
  const Function listener =
      function([this](const Args& a) { return Value(show_quick_upGrade_wnd(uid_of(host(), a[0]))); });
  // The name and the listener list share one Function value, so a call by name and a double-click
  // run the same check and give the same boolean result.
  rt().set_global("show_quick_upGrade_wnd", Value(listener));
  rt().add_listener(core::ListenerList::PacketDblClick, listener);
}

// Both controls live as long as the window and are reused, so they are emptied before parsing to
// keep an earlier title or content from staying on screen.
void FreshHelpWnd::OnShowQuick_UpGrade_Wnd(std::string_view title, std::string_view content) {
  title_->Clear();
  content_->Clear();
  title_->ParseContext(title);
  content_->ParseContext(content);
  quick_->SetVisible(true);
}

bool FreshHelpWnd::show_quick_upGrade_wnd(host::UID uid) {
  host::IHero* hero = host().core().getHero();
  host::IPacketPart* bag = hero ? hero->GetPacketPart() : nullptr;
  // Each step yields null when the one before it did, so a missing hero, a missing bag and an
  // unknown uid all end in the same false below.
  host::IContainerGoods* item = bag ? bag->GetContainerGoods2(uid) : nullptr;
  // Returning false leaves the double-click unconsumed, which matters because this listener sees
  // ordinary items too.
  if (!item || item->GetGoodsID() != kGuideGoods) return false;
  OnShowQuick_UpGrade_Wnd("", kQuickUpgradeHelp);
  return true;
}

}  // namespace fl::guide
