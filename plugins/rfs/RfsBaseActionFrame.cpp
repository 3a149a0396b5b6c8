#include "plugins/rfs/RfsBaseActionFrame.h"

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "platform/Exceptions.h"
#include "plugins/rfs/RfsDisplayFrame.h"
#include "plugins/rfs/RfsModule.h"
#include "settings/Settings.h"
#include "settings/storage/ParamsStorage.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/desktop/windows/BaseChild.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/toolkit/helpers/TextLimit.h"

namespace salvent {
namespace {

constexpr TText ConnectionDrop{"RfsBaseAction", "ConnectionDrop", "RFS service is temporarily unavailable"};
constexpr TText BuyDeal{"RfsBaseAction", "BuyDeal", "You buy at %s"};
constexpr TText SellDeal{"RfsBaseAction", "SellDeal", "You sell at %s"};

}  // namespace

TfrRfsBaseAction::TfrRfsBaseAction(QWidget* owner) : TfrBase(owner) {
  // The program's focus that goes nowhere, as the program gives way to another, leaves the window holding it, so that
  // the focus that comes back with the program moves nothing.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) {
    if (!now) return;
    const QWidget* window = DisplayOf(*this);
    const bool came = !std::exchange(fHoldsFocus, window && window->isAncestorOf(now)) && fHoldsFocus;
    if (came && QGuiApplication::mouseButtons() == Qt::NoButton) BringButtonsIntoSight();
  });
}

QString TfrRfsBaseAction::ConnectionDropText() {
  return ConnectionDrop();
}

bool TfrRfsBaseAction::SessionReady() {
  const TmdlRFS* module = TmdlRFS::Instance();
  return module && module->Connected() && module->Client() && module->Client()->State() == kcsConnected &&
         module->Store() && module->SecsTable();
}

QString TfrRfsBaseAction::PriceText(TFixed price, int decimals, bool thousands) {
  return FixedToStr(price, FormatSettings(), thousands, decimals);
}

QString TfrRfsBaseAction::BuyDealText() {
  return BuyDeal();
}

QString TfrRfsBaseAction::SellDealText() {
  return SellDeal();
}

void TfrRfsBaseAction::Loaded() {
  fOriginalSize = sizeHint();
  TfrBase::Loaded();
}

void TfrRfsBaseAction::showEvent(QShowEvent* event) {
  TfrBase::showEvent(event);
  if (fShowCount++ > 0) return;
  DoInitializeColors();
  DoUpdateControls();
}

void TfrRfsBaseAction::Display(TVynParams& params) {
  ++fDisplayCount;
  fContextParams = &params;
  if (const auto& saved = Settings().Storage().Find(StorageName()).Params) fSavedParams = *saved;
  DoInitializeControls();
  DoUpdateControls();
}

void TfrRfsBaseAction::SaveLastParams(const TVynParams& params) const {
  Settings().Storage().Find(StorageName()).Params = params;
}

void TfrRfsBaseAction::BeginTransaction(int kind) {
  if (++fTransCount != 1) return;
  fTransaction = kind;
  DoUpdateControls();
}

void TfrRfsBaseAction::EndTransaction() {
  if (--fTransCount != 0) return;
  fTransaction = 0;
  DoUpdateControls();
}

QWidget* TfrRfsBaseAction::Container() const {
  for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
    if (const auto* child = qobject_cast<TfrBaseChild*>(parent); child && child->Frame()) return child->Frame();
    if (qobject_cast<TForm*>(parent)) return parent;
  }
  throw Exception("Can't find container object for RfsBaseAction frame");
}

QColor TfrRfsBaseAction::ContainerColor() const {
  return Container()->palette().color(QPalette::Window);
}

QWidget* TfrRfsBaseAction::ContainerForm() const {
  if (TForm* form = ParentForm()) return form;
  throw Exception("Can't find container form for RfsBaseAction frame");
}

QString TfrRfsBaseAction::ExistingFields(const TVynTable& table, const QString& fields) {
  QStringList present;
  for (const QString& field : fields.split(u';')) {
    if (table.Columns().Find(field)) present.append(field);
  }
  return present.join(u';');
}

void TfrRfsBaseAction::SetUpAccountBoxes(TVynLookupCombo* trdAcc, TVynLookupCombo* clientCode, QLineEdit* brokerRef) {
  trdAcc->SetKeyField("TRDACCID");
  trdAcc->SetListFields(AccountFields);
  trdAcc->SetStyle(lcsDropDownList);
  trdAcc->setPlaceholderText("Trading account");
  clientCode->SetKeyField("CLIENTCODE");
  clientCode->SetListFields(ClientFields);
  clientCode->setPlaceholderText("Client ID");
  TTextLimit::Set(brokerRef, 20);
  brokerRef->setPlaceholderText("Comments");
}

QColor TfrRfsBaseAction::GetButtonColor(const QAbstractButton& button, const TButtonColors& colors) {
  if (button.underMouse() || button.hasFocus()) return colors[1];
  return button.isDown() ? colors[2] : colors[0];
}

Variant TfrRfsBaseAction::GetDefaultAccount() const {
  TmdlRFS* module = TmdlRFS::Instance();
  TVynStore* mainStore = module ? module->MainStore() : nullptr;
  TVynTable* accounts = mainStore ? mainStore->Tables().Find("TRDACC") : nullptr;
  TVynTable* rfsAccounts = module && module->Store() ? module->Store()->Tables().Find("TRDACC") : nullptr;
  if (!accounts || !rfsAccounts) return Null;
  const QString firm = TmdlRFS::UlmarManager().FirmID();
  const TVynColumn* firmColumn = accounts->Columns().Find("FIRMID");
  const TVynColumn* kind = accounts->Columns().Find("TRDACCTYPE");
  const TVynViewPtr own = accounts->Select("TRDACCID", {}, [&](TVynView*, TVynRecord* row, bool& accept) {
    accept = accept && row->AsString(firmColumn) == firm && (!kind || row->AsChar(kind) == u'M');
  });
  for (const TVynRecord* row : own->Records()) {
    const Variant account = row->GetDataN("TRDACCID");
    if (rfsAccounts->Records().Find({account, firm})) return account;
  }
  return Null;
}

QScrollArea* TfrRfsBaseAction::ScrollingArea() const {
  QScrollArea* area = nullptr;
  for (QWidget* parent = parentWidget(); parent && !area; parent = parent->parentWidget()) {
    area = qobject_cast<QScrollArea*>(parent);
  }
  return area && area->widget() == this ? area : nullptr;
}

void TfrRfsBaseAction::BringIntoSight(const QWidget& control, TSightEnd end) const {
  QScrollArea* area = ScrollingArea();
  // The window doesn't pull its view away from under the trader who drags its scroll bar.
  if (!area || area->verticalScrollBar()->isSliderDown()) return;
  const QRect place(control.mapTo(this, QPoint()), control.size());
  const int first = place.bottom() + 1 - area->viewport()->height();
  QScrollBar* bar = area->verticalScrollBar();
  const int value = std::clamp(bar->value(), first, std::max(first, place.top()));
  bar->setValue(end == TSightEnd::Top ? std::min(value, place.top()) : value);
}

}  // namespace salvent
