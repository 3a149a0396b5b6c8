#include "ui/transactions/framework/BaseTEBuySellDialog.h"

#include <QEvent>

#include "ui/controls/basic/TabSheet.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

void MakeLink(QToolButton* button) {
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::PointingHandCursor);
  QFont font = button->font();
  font.setUnderline(true);
  button->setFont(font);
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, NavyColor);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xA9, 0xA9, 0xA9));
  button->setPalette(palette);
}

}  // namespace

TdlgBaseTEBuySell::TdlgBaseTEBuySell(const TTransDialogArgs& args) : TdlgBaseTERepeat(args) {
  Ok->setText("Enter Order");
  MakeLink(RepeatLink);
  BuySellPanel->setFrameShape(QFrame::StyledPanel);
  BuySell->setFocusPolicy(Qt::NoFocus);
  BuySell->setExpanding(false);
  BuySell->setDrawBase(false);
  BuySell->setUsesScrollButtons(false);
  BuySell->installEventFilter(this);
  AddDirectionTab(BuyTab, u'B');
  AddDirectionTab(SellTab, u'S');
  On(BuySell, &QTabBar::currentChanged, &TdlgBaseTEBuySell::BuySellChange);
  WhenClicked(RepeatLink, &TdlgBaseTEBuySell::AgainClick);
}

void TdlgBaseTEBuySell::AddDirectionTab(QAction* text, QChar direction) {
  AddTab(BuySell, text->text(), TBuySellTab{direction, direction});
  On(text, &QAction::changed, [=, this] { BuySell->setTabText(IndexOfDirection(direction), text->text()); });
}

void TdlgBaseTEBuySell::SetContent(const TLayoutItem& content) {
  // On a short screen the direction stays in sight above the elements.
  const Column tabs{Row{BuySell, Stretch(), RepeatLink}, Inside(BuySellPanel, Scrollable(content), FormMargin)};
  TdlgBaseTERepeat::SetContent(Spaced(tabs, 0));
}

void TdlgBaseTEBuySell::Loaded() {
  TdlgBaseTERepeat::Loaded();
  const bool linked = IsEntering() && OwnVisible(Again);
  RepeatLink->setVisible(linked);
  if (!linked) return;
  RepeatLink->setText(Again->text());
  RepeatLink->setToolTip(Again->toolTip());
  RepeatControl = RepeatLink;
  Again->hide();
}

void TdlgBaseTEBuySell::FormCreate() {
  TdlgBaseTERepeat::FormCreate();
  fOrigOkCaption = Ok->text();
  TdlgBaseTEBuySell::IndicateBuySell();
}

TBuySellTab TdlgBaseTEBuySell::GetBuySellTab(int index) const {
  return TabObject<TBuySellTab>(BuySell, index);
}

void TdlgBaseTEBuySell::SetBuySellTab(int index, TBuySellTab tab) {
  SetTabObject(BuySell, index, tab);
}

int TdlgBaseTEBuySell::IndexOfDirection(QChar direction) const {
  for (int index = 0; index < BuySell->count(); ++index) {
    if (GetBuySellTab(index).BuySellCode == direction) return index;
  }
  return -1;
}

void TdlgBaseTEBuySell::DisplayParams(TVynParams& params) {
  TdlgBaseTERepeat::DisplayParams(params);
  const TVynParam* wanted = params.Find("BUYSELL");
  const int index = wanted ? IndexOfDirection(VarToStr(wanted->Value()) == "S" ? u'S' : u'B') : 0;
  {
    // The direction is announced once, whether or not it changes.
    const QSignalBlocker blocker(BuySell);
    if (index >= 0) BuySell->setCurrentIndex(index);
    for (int other = BuySell->count() - 1; other >= 0 && !IsEntering(); --other) {
      if (other != BuySell->currentIndex()) BuySell->removeTab(other);
    }
  }
  BuySellChange();
}

void TdlgBaseTEBuySell::GatherParams(TVynParams& params) {
  params.Put("BUYSELL", GetDirection());
  TdlgBaseTERepeat::GatherParams(params);
}

void TdlgBaseTEBuySell::BuySellChange() {
  IndicateBuySell();
  AnnounceBuySell(GetDirection());
}

void TdlgBaseTEBuySell::IndicateBuySell() {
  SetBackColor(BuySellPanel, EntryColor(GetDirectionColorCode()));
}

void TdlgBaseTEBuySell::ToggleBuySell() {
  TdlgBaseTERepeat::ToggleBuySell();
  BuySell->setCurrentIndex(BuySell->currentIndex() == 0 ? 1 : 0);
}

bool TdlgBaseTEBuySell::KeyDown(const TKeyStroke& stroke) {
  if (!stroke.Is(Qt::Key_Tab, Qt::ControlModifier) || Executing() || !CanToggleBuySell()) {
    return TdlgBaseTERepeat::KeyDown(stroke);
  }
  ToggleBuySell();
  return true;
}

bool TdlgBaseTEBuySell::eventFilter(QObject* watched, QEvent* event) {
  if (watched == BuySell) {
    // A stray turn of the wheel must not reverse an order.
    if (event->type() == QEvent::Wheel) return true;
    const bool pressed = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (pressed && !CanToggleBuySell()) return true;
  }
  return TdlgBaseTERepeat::eventFilter(watched, event);
}

void TdlgBaseTEBuySell::SettingsChanged() {
  TdlgBaseTERepeat::SettingsChanged();
  IndicateBuySell();
}

void TdlgBaseTEBuySell::UpdateActions() {
  TdlgBaseTERepeat::UpdateActions();
  UpdateOkCaption();
}

void TdlgBaseTEBuySell::UpdateOkCaption() {
  const QString iceberg = Mode() == dmPacket ? fOrigOkCaption + fIcebergPacket : fIcebergOrder;
  Ok->setText(IsIcebergOrder() ? iceberg : fOrigOkCaption);
}

QString TdlgBaseTEBuySell::WindowMenuCaption() const {
  const QString caption = TdlgBaseTERepeat::WindowMenuCaption();
  return BuySell->count() == 0 ? caption : caption + " - " + BuySell->tabText(BuySell->currentIndex());
}

}  // namespace salvent
