// The simulated controls that show one thing: plain windows, the desktop, buttons, check boxes,
// labels, edit boxes, rich texts, bitmaps, animations, money labels, progress bars and creature
// previews.
#include "sim/controls.h"

#include <algorithm>

#include "sim/window_impl_members.h"

namespace fl::sim {

template class WindowImpl<host::IWindow>;
template class WindowImpl<host::IDesktop>;
template class WindowImpl<host::IButton>;
template class WindowImpl<host::ICheckBox>;
template class WindowImpl<host::ILabel>;
template class WindowImpl<host::IEdit>;
template class WindowImpl<host::IMoneyEdit>;
template class WindowImpl<host::IHtml>;
template class WindowImpl<host::IStaticBitmap>;
template class WindowImpl<host::IAni>;
template class WindowImpl<host::IMoneyLabel>;
template class WindowImpl<host::IProgressBar>;
template class WindowImpl<host::ICreaturePreview>;

SimPlainWindow::~SimPlainWindow() = default;
SimButton::~SimButton() = default;
SimCheckBox::~SimCheckBox() = default;
SimLabel::~SimLabel() = default;
SimEdit::~SimEdit() = default;
SimMoneyEdit::~SimMoneyEdit() = default;
SimBitmap::~SimBitmap() = default;
SimAni::~SimAni() = default;
SimMoneyLabel::~SimMoneyLabel() = default;
SimProgressBar::~SimProgressBar() = default;
SimPreview::~SimPreview() = default;

host::XPoint SimDesktop::GetMouseXY() {
  FL_SIM_CALL();
  return host().pointer();
}

void SimHtml::ParseContext(std::string_view m) {
  FL_SIM_CALL(m);
  markup.append(m);
  if (host().transcript().recording()) host().transcript().add("html", path() + " " + std::string(m));
}

void SimHtml::SetPlainText(std::string_view t) {
  FL_SIM_CALL(t);
  markup.assign(t);  // keeps its buffer: names are redrawn at every ranking
  if (host().transcript().recording()) host().transcript().add("html", path() + " (plain) " + std::string(t));
}

}  // namespace fl::sim
