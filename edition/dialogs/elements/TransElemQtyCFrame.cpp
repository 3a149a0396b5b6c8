#include "edition/dialogs/elements/TransElemQtyCFrame.h"

#include <QPainter>
#include <QStyle>

#include "edition/dialogs/elements/TransElemCommissionFrame.h"
#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "market/accounts/DefaultAccount.h"
#include "market/members/TransElemMemberFrame.h"
#include "market/rules/Boards.h"
#include "market/rules/QuickQuantities.h"
#include "risk/calculator/LackOfData.h"
#include "risk/calculator/Money.h"
#include "risk/positions/Positions.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/transactions/frames/ClickableText.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemCpFirmFrame.h"
#include "ui/transactions/frames/TransElemHiddenFrame.h"
#include "ui/transactions/frames/TransElemMktLimitFrame.h"
#include "ui/transactions/frames/TransElemPriceBaseFrame.h"
#include "ui/transactions/frames/TransElemPriceOptionFrames.h"
#include "ui/transactions/frames/TransElemSettleCodeFrame.h"
#include "ui/transactions/frames/TransElemSwapFrames.h"
#include "ui/transactions/frames/TransElemTrdAccFrame.h"
#include "ui/transactions/framework/BaseTEBuySellDialog.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText GrammUnitsShort{"GrammUnitsShort", " gr"};
constexpr TText GrammUnitsLong{"GrammUnitsLong", " grams"};
constexpr TText KiloUnitsShort{"KiloUnitsShort", " kg"};
constexpr TText OunceUnits{"OunceUnits", " oz"};
constexpr TText CalcMaxQtyHint{"TransElemQtyC", "CalcMaxQty.Hint", "Calculate maximum order quantity"};
constexpr TText MaxQtyHint{"TransElemQtyC", "MaxQty.Hint",
                           "Maximum order quantity\nClick to fill Quantity field with this value"};
constexpr TText LoadingPrompt{"TransElemQtyC", "LoadingPrompt", "calculating..."};

const QColor MaxQtyColor(0xFF0066CC);

constexpr QChar PreciousMetal = u'P';

}  // namespace

TfrmTransElemQtyC::TfrmTransElemQtyC(QWidget* owner) : TfrmTransElemQtyA(owner) {
  CalcMaxQty->setIcon(Images().Icon(imgCalculator));
  CalcMaxQty->setAutoRaise(true);
  CalcMaxQty->setFocusPolicy(Qt::NoFocus);
  CalcMaxQty->setToolTip(CalcMaxQtyHint());
  CalcMaxQty->hide();
  MaxQty->setToolTip(MaxQtyHint());
  Max->hide();
  MaxQty->hide();
  // The quick quantities are only as wide as their amounts, so that the order's value and its currency keep to one
  // line beside them. The value's line keeps its room as in every quantity box, which keeps the rows of the two boxes
  // of a two-sided dialog in line. The largest quantity reads under the quick quantities, level with the value's line,
  // so that it needs no line of its own under the lot size.
  const auto button = [this](int index) { return Width(Buttons[index], 6); };
  const TLayoutItem buttons = Spaced(Grid{{button(0), button(1), button(2)}, {button(3), button(4), button(5)}}, 1);
  SetLayout(
      Row{Grow(Column{Field(Qty, Row{edQty, CalcMaxQty, Stretch()}), Field(nullptr, MinWidth(LotSize, LotSizeWidth))}),
          Aligned(Spaced(Column{buttons, Row{Max, MaxQty, Stretch()}}, 1), Qt::AlignTop)});
  // The largest quantity lies below the quick quantities, a little lower than the value's line would under the lot's,
  // so the value's line drops to its baseline (`PaintLotSize`): the lines of the lot and the value take the height
  // beside the quick quantities and the largest quantity, which the element has in any case, and the element takes
  // no more of the dialog's height for them.
  for (QLabel* line : {Max, MaxQty}) line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LotSize->setSizePolicy(LotSize->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
  LotSize->installEventFilter(this);
  WhenClicked(CalcMaxQty, &TfrmTransElemQtyC::CalcMaxQtyClick);
}

bool TfrmTransElemQtyC::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LotSize && event->type() == QEvent::Paint && LevelsTheValueWithTheLargest()) {
    PaintLotSize();
    return true;
  }
  return TfrmTransElemQtyA::eventFilter(watched, event);
}

bool TfrmTransElemQtyC::LevelsTheValueWithTheLargest() const {
  return !Max->isHidden() || Max->sizePolicy().retainSizeWhenHidden();
}

void TfrmTransElemQtyC::PaintLotSize() {
  QPainter painter(LotSize);
  const QRect area = LotSize->contentsRect();
  const QFontMetrics metrics = LotSize->fontMetrics();
  // Where the largest quantity's baseline lies, less the ascent of the lot's lines, whether it shows or keeps its room.
  const QPoint largest = LotSize->mapFrom(this, Max->mapTo(this, Max->contentsRect().topLeft()));
  const int level = largest.y() + Max->fontMetrics().ascent() - metrics.ascent();
  const QStringList lines = LotSize->text().split(u'\n');
  int top = area.top();
  for (qsizetype line = 0; line < lines.size(); ++line) {
    if (line == 1) top = std::max(top, level);
    LotSize->style()->drawItemText(&painter, QRect(area.left(), top, area.width(), metrics.height()),
                                   Qt::AlignLeft | Qt::AlignTop, LotSize->palette(), LotSize->isEnabled(), lines[line],
                                   LotSize->foregroundRole());
    top += metrics.lineSpacing();
  }
}

void TfrmTransElemQtyC::InitializeControls() {
  TfrmTransElemQtyA::InitializeControls();
  const TVynStore& store = *Dialog()->Store();
  // Without these the calculator has nothing to work on.
  constexpr const char* Needed[] = {"BANKACC", "RM_PRICERANGE", "TRDACC"};
  const bool calculable =
      std::ranges::all_of(Needed, [&](const char* table) { return store.Tables().Find(table) != nullptr; });
  CalcMaxQty->setVisible(calculable);
  // The line of the largest quantity keeps its room while it is hidden, so that the rows below stay where they are when
  // the button shows it.
  for (QWidget* line : {static_cast<QWidget*>(Max), static_cast<QWidget*>(MaxQty)}) {
    QSizePolicy policy = line->sizePolicy();
    policy.setRetainSizeWhenHidden(calculable);
    line->setSizePolicy(policy);
  }
  // Each of the two quantities of a two-sided dialog works with the elements of its own side.
  TdlgBaseTE* dialog = Dialog();
  const QWidget* side = parentWidget();
  fPriceFrame = dialog->FindNearestFrame<TfrmTransElemPriceBase>(side);
  fFirmFrame = dialog->FindNearestFrame<TfrmTransElemMember>(side);
  fTrdAccFrame = dialog->FindNearestFrame<TfrmTransElemTrdAcc>(side);
  fSettleFrame = dialog->FindNearestFrame<TfrmTransElemSettleCode>(side);
  fSwapPosn = dialog->FindNearestFrame<TfrmTransElemPositionSWAP>(side);
  fCpFirmFrame = dialog->FindNearestFrame<TfrmTransElemCpFirm>(side);
  fMktLimitFrame = dialog->FindNearestFrame<TfrmTransElemMktLimit>(side);
  fImmCancelFrame = dialog->FindNearestFrame<TfrmTransElemImmCancel>(side);
  fSplitFlagFrame = dialog->FindNearestFrame<TfrmTransElemSplitFlag>(side);
  fWaPriceFrame = dialog->FindNearestFrame<TfrmTransElemWaPrice>(side);
  fCommissionFrame = dialog->FindNearestFrame<TfrmTransElemCommission>(side);
  SetTextColor(MaxQty, MaxQtyColor);
  sNotLimited = MaxQty->text();
  sSavedHint = MaxQty->toolTip();
}

void TfrmTransElemQtyC::InitializeColors() {
  TfrmTransElemQtyA::InitializeColors();
  SetTextColor(Max, InfoFontColor());
}

void TfrmTransElemQtyC::UpdateMaxQty(bool hide) {
  CalcMaxQty->setEnabled(OwnVisible(CalcMaxQty) && CanCalculate(rmMaxQty));
  if (!hide) return;
  MaxQty->hide();
  Max->hide();
  fNeedToCalculate = false;
}

void TfrmTransElemQtyC::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmTransElemQtyA::SecurityChanged(secRow, orderMethods);
  UpdateMaxQty(true);
}

void TfrmTransElemQtyC::BuySellChanged(QChar direction) {
  TfrmTransElemQtyA::BuySellChanged(direction);
  UpdateMaxQty(true);
}

void TfrmTransElemQtyC::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmTransElemQtyA::FrameChanged(frame, sender);
  if (frame && (frame == fPriceFrame || frame == fFirmFrame)) UpdateMaxQty(true);
  // Any change of what the order is made of outdates its commission and limits.
  const TfrmBaseTransaction* const parts[] = {
      fPriceFrame,  fFirmFrame,   this,           fTrdAccFrame,    fSettleFrame,    fSwapPosn,
      fHiddenFrame, fCpFirmFrame, fMktLimitFrame, fImmCancelFrame, fSplitFlagFrame, fWaPriceFrame};
  if (fCommissionFrame && frame && std::ranges::find(parts, frame) != std::end(parts))
    fCommissionFrame->UpdateCommission(true);
}

void TfrmTransElemQtyC::CalcMaxQtyClick() {
  ClearMaxQty(LoadingPrompt());
  MaxQty->show();
  Max->show();
  fNeedToCalculate = true;
  UpdateActions();
}

void TfrmTransElemQtyC::UpdateActions() {
  TfrmTransElemQtyA::UpdateActions();
  UpdateMaxQty(false);
  const IOrderRisk* risk = OrderRisk();
  // The answer waits for the risk tables: until they are in, it would be the lack of data.
  if (fNeedToCalculate && CalcMaxQty->isEnabled() && risk && risk->Ready()) CalculateMaxQty();
}

void TfrmTransElemQtyC::CalculateMaxQty() {
  fNeedToCalculate = false;
  std::optional<TRMOrder> order = CreateOrder(true);
  std::int64_t quantity = 0;
  double value = 0;
  const bool ok = CalculateMaxQtyAndValue(order ? &*order : nullptr, quantity, value);
  const std::int64_t editLimit = Factor(std::min(edQty->MaxLength(), 18));
  if (quantity >= MAX_QTY || quantity >= editLimit) {
    ClearMaxQty(sNotLimited);
  } else {
    MaxQty->setText(FormatFloat(",0", double(quantity)));
    MaxQty->setToolTip(sSavedHint);
    SetTextColor(MaxQty, MaxQtyColor);
    MakeClickable(MaxQty, [this] { MaxQtyClick(); }, [this] { return edQty->isEnabled(); });
  }
  MaxQty->setVisible(ok);
  Max->setVisible(ok);
}

void TfrmTransElemQtyC::ClearMaxQty(const QString& text) {
  MakeClickable(MaxQty, {});
  MaxQty->setText(text);
  MaxQty->setToolTip({});
  SetTextColor(MaxQty, InfoFontColor());
}

void TfrmTransElemQtyC::MaxQtyClick() {
  if (!edQty->isEnabled()) return;
  edQty->setText(CleanNumericString(MaxQty->text()));
  ReportChange(edQty);
}

QChar TfrmTransElemQtyC::GetDirection() const {
  if (const auto* dialog = dynamic_cast<const TdlgBaseTEBuySell*>(Dialog())) return dialog->GetDirection();
  return fDirection;
}

const TVynRecord* TfrmTransElemQtyC::FindAccountRow() const {
  const TKelmaIface* market = Dialog()->Market();
  if (market && market->Options.Has(kmoClientCode))
    return fTrdAccFrame ? fTrdAccFrame->Lookup()->CurrentRow() : nullptr;
  const auto* account = Dialog()->findChild<TDefaultAccount*>({}, Qt::FindDirectChildrenOnly);
  if (!account || !account->IsReady() || account->GetAccount().isEmpty()) return nullptr;
  const TVynTable* accounts = Dialog()->Store()->Tables().Find("TRDACC");
  return accounts ? accounts->Records().Find({Variant(account->GetAccount()), Variant(account->FirmID())}) : nullptr;
}

bool TfrmTransElemQtyC::CanCalculate(TRMCalculationType kind) const {
  TdlgBaseTE* dialog = Dialog();
  if (!dialog->CurrentSecRow() || !fPriceFrame || !fPriceFrame->PriceEdit()->Valid()) return false;
  if (fFirmFrame && OwnVisible(fFirmFrame) && fFirmFrame->EnteringFirmID().isEmpty()) return false;
  const TVynRecord* account = FindAccountRow();
  const IOrderRisk* risk = OrderRisk();
  if (!account || !risk) return false;
  if (fSettleFrame) {
    const TVynLookupCombo* codes = fSettleFrame->Lookup();
    if (!codes->CurrentRow() || !risk->ConsiderSettleCode(VarToStr(codes->KeyValue()))) return false;
  }
  const bool quantity = edQty->Valid() && edQty->AsInteger() > 0;
  switch (kind) {
    case rmMaxQty: return Enabled() && risk->CanCalculateBankAcc(account);
    case rmMaxValue: return false;
    case rmSingleLimit: return quantity && risk->CanCalculateBankAcc(account);
    case rmCommission: return quantity;
  }
  return false;
}

TVynParams TfrmTransElemQtyC::OrderParams() const {
  TdlgBaseTE* dialog = Dialog();
  TVynParams params{
      {"SECBOARD", dialog->CurrentBoard()}, {"SECCODE", dialog->CurrentSec()}, {"BUYSELL", QString(GetDirection())}};
  if (fPriceFrame && fPriceFrame->PriceEdit()->Valid()) params.Put("PRICE", fPriceFrame->PriceEdit()->AsDouble());
  if (fSwapPosn && fSwapPosn->CustomBasePrice() && fSwapPosn->BasePriceEdit()->Valid())
    params.Put("BASEPRICE", fSwapPosn->BasePriceEdit()->AsDouble());
  if (edQty->Valid()) params.Put("QUANTITY", Variant(TryGetQuantity().value_or(0)));
  if (const TVynRecord* account = FindAccountRow()) {
    params.Put("ACCOUNT", account->GetDataN("TRDACCID"));
    params.Put("FIRMID", account->GetDataN("FIRMID"));
    if (FindColumn(account->Table(), "BANKACCID")) params.Put("BANKACCID", account->GetDataN("BANKACCID"));
  }
  if (fSettleFrame) {
    if (const TVynRecord* code = fSettleFrame->Lookup()->CurrentRow())
      params.Put("SETTLECODE", code->GetDataN("SETTLECODE"));
  }
  return params;
}

std::optional<TRMOrder> TfrmTransElemQtyC::CreateOrder(bool raiseErrors) const {
  IOrderRisk* risk = OrderRisk();
  if (!risk) return std::nullopt;
  try {
    std::optional<TRMOrder> order = risk->CreateOrder(OrderParams());
    if (!order) return order;
    order->IsNegdeal = fCpFirmFrame != nullptr;
    if (fCpFirmFrame && fCpFirmFrame->Lookup()->CurrentRow())
      order->CpFirmID = VarToStr(fCpFirmFrame->Lookup()->KeyValue());
    if (fMktLimitFrame) order->MktLimit = fMktLimitFrame->OrderType();
    if (fSplitFlagFrame) order->SplitFlag = fSplitFlagFrame->OrderType();
    if (fImmCancelFrame) order->ImmCancel = fImmCancelFrame->OrderType();
    if (fWaPriceFrame) order->PriceEnterType = fWaPriceFrame->Checked() ? u'W' : u'P';
    return order;
  } catch (const ELackOfData& error) {
    if (raiseErrors) throw;
    TPositions::ShowLackOfDataError(Dialog(), error);
    return std::nullopt;
  }
}

bool TfrmTransElemQtyC::CalculateMaxQtyAndValue(TRMOrder* order, std::int64_t& quantity, double& /*value*/) {
  IOrderRisk* risk = OrderRisk();
  return order && risk && risk->CalculateMaxOrderQty(Dialog(), *order, quantity);
}

bool TfrmTransElemQtyC::CalculateSingleLimit(const TRMOrder* order, TOrderLimits& limits) {
  IOrderRisk* risk = OrderRisk();
  return order && risk && risk->CalculateOrderSingleLimit(Dialog(), *order, limits);
}

QString TfrmTransElemQtyC::GetAssetUnits(const TVynRecord* secRow) const {
  if (IsOunce(secRow)) return OunceUnits();
  const TKelmaIface* market = Dialog()->Market();
  if (secRow && market && market->SecuritiesTable->AssetType(secRow) == PreciousMetal) return GrammUnitsLong();
  return {};
}

std::int64_t TfrmTransElemQtyC::ButtonValue(const TVynRecord* secRow, int index, bool inLots, QString& suffix,
                                            bool& exact) const {
  const std::int64_t plain = TfrmTransElemQtyA::ButtonValue(secRow, index, inLots, suffix, exact);
  const TKelmaIface* market = Dialog()->Market();
  if (!secRow || !market) return plain;
  const QString board = secRow->AsString("SECBOARD");
  const TQuickAmount amount =
      CurrencyQuickAmount({.board = board,
                           .lotSize = market->SecuritiesTable->LotSize(secRow),
                           .ounces = IsOunce(secRow),
                           .preciousMetal = market->SecuritiesTable->AssetType(secRow) == PreciousMetal},
                          index, plain);
  switch (amount.units) {
    case quNone: break;
    case quOunces: suffix = OunceUnits(); break;
    case quGrams: suffix = GrammUnitsShort(); break;
    case quKilograms: suffix = KiloUnitsShort(); break;
  }
  exact = amount.exact;
  return inLots ? amount.lots : amount.value;
}

}  // namespace salvent
