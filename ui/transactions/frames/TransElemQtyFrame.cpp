#include "ui/transactions/frames/TransElemQtyFrame.h"

#include <QEvent>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/OrderMethods.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "platform/Checked.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextFitting.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemHiddenFrame.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr int DefaultEditLength = 18;
constexpr std::int64_t QtyValues[] = {1, 10, 50, 100, 500, 1000};
constexpr TText SecuritiesCaption{"TransElemQty", "SecuritiesCaption", "Secs"};
constexpr TText ValueCaption{"TransElemQty", "ValueCaption", "Value"};
constexpr TText FaceValueCaption{"TransElemQty", "FaceValueCaption", "face value"};
constexpr char Multipliers[] = "KMB";
constexpr TText QtyButtonHint{"TransElemQtyA", "QtyButton.Hint", "Click to fill Quantity field with this value"};

std::optional<std::int64_t> PromptQuantity(const TKelmaNumberEdit* edit) {
  bool ok = false;
  const std::int64_t value = CleanNumericString(edit->placeholderText()).toLongLong(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

}  // namespace

TfrmTransElemQtyBase::TfrmTransElemQtyBase(QWidget* owner) : TfrmBaseTransElem(owner) {
  RequireValue = rvNotNullOrZero;
  edQty->FitLargest();
  LayOut(nullptr);
  WhenChanged({edQty}, [this] { ReportChange(edQty); });
}

void TfrmTransElemQtyBase::LayOut(const TLayoutItem& beside, const TLayoutItems& below) {
  TLayoutItems rows{Field(Qty, beside.widget || beside.layout ? Row{edQty, beside} : TLayoutItem(edQty))};
  rows.insert(rows.end(), below.begin(), below.end());
  SetLayout(Column(rows));
}

bool TfrmTransElemQtyBase::OnMarket(TVynMarketType market) const {
  const TUlmarManager& manager = *Dialog()->Manager();
  return manager.Market() && manager.MarketType().Has(market);
}

void TfrmTransElemQtyBase::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  edQty->SetThousands(Settings().Profile().ThousandSeparators);
}

void TfrmTransElemQtyBase::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  if (edQty->MaxLength() == DefaultEditLength) {
    const TKelmaIface* market = Dialog()->Market();
    edQty->SetMaxLength(market && market->Options.Has(kmoBigQuantity) ? 16 : 10);
  }
  // Lots that can't be zero begin at 1, and a 0 is refused with that range rather than only keep the dialog from going.
  edQty->SetLeast(RequireValue == rvNotNullOrZero ? std::optional(TNumberEditValue{1, 0}) : std::nullopt);
  fOrderValueFrame = Dialog()->FindFrame<TfrmTransElemOrderValue>();
  fHiddenFrame = Dialog()->FindFrame<TfrmTransElemHidden>();
  SecurityChanged(nullptr, 0);
}

bool TfrmTransElemQtyBase::IsDisabled() const {
  return !FrameEnabled() || (fOrderValueFrame && fOrderValueFrame->ValueEdit()->Valid());
}

void TfrmTransElemQtyBase::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  const bool disabled = IsDisabled();
  const TDialogMode mode = Dialog()->Mode();
  const std::int64_t methods = Dialog()->CurrentOrderMethods();
  const bool amendable = HasOrderMethod(methods, {2, 10, 21}) && HasOrderMethod(methods, {QuoteNegotiationBit});
  SetEnabled(!disabled && ((mode != dmAccept && mode != dmAmend) || amendable));
  if (disabled && !Dialog()->Initializing() && ClearDisabled()) edQty->Clear();
}

void TfrmTransElemQtyBase::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  InitNumberEdit(edQty, params.Get(ValueParamName), true);
}

void TfrmTransElemQtyBase::AfterDisplayParams() {
  TfrmBaseTransElem::AfterDisplayParams();
  UpdateEnabledState();
}

void TfrmTransElemQtyBase::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (edQty->Valid()) params.Put(ValueParamName, Variant(edQty->AsInteger()));
}

void TfrmTransElemQtyBase::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (frame && frame == fOrderValueFrame) UpdateEnabledState();
}

void TfrmTransElemQtyBase::SetupFocus() {
  TfrmBaseTransElem::SetupFocus();
  TdlgBaseTE* dialog = Dialog();
  if (OwnEnabled(edQty) && edQty->Valid() && !dialog->isVisible() && dialog->Mode() == dmEnter && CanFocus(edQty)) {
    edQty->setFocus();
  }
}

bool TfrmTransElemQtyBase::InputAccepted() const {
  if (!TfrmBaseTransElem::InputAccepted()) return false;
  if (RequireValue == rvAny || !OwnEnabled(edQty) || !OwnVisible(edQty)) return true;
  return edQty->Valid() && (RequireValue == rvNotNull || !edQty->IsZero());
}

bool TfrmTransElemQtyBase::Validate(TVynParams& params) {
  if (!TfrmBaseTransElem::Validate(params)) return false;
  TdlgBaseTE* dialog = Dialog();
  const std::optional<std::int64_t> quantity = TryGetQuantity();
  if (dialog->Mode() == dmPacket || !quantity) return true;
  const TKelmaIface* market = dialog->Market();
  const TFixed lotSize = market ? market->SecuritiesTable->LotSize(dialog->CurrentSecRow()) : TFixed(1);
  const bool valid = dialog->ValidateParameter(ValidationNameQty, TFixed(*quantity), params) &&
                     dialog->ValidateParameter(ValidationNameAmount, TFixed(*quantity) * lotSize, params);
  if (!valid && CanFocus(edQty)) edQty->setFocus();
  return valid;
}

void TfrmTransElemQtyBase::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  UpdateEnabledState();
}

std::optional<std::int64_t> TfrmTransElemQtyBase::TryGetQuantity() const {
  std::optional<std::int64_t> quantity = edQty->Valid() ? std::optional(edQty->AsInteger()) : PromptQuantity(edQty);
  if (quantity && fHiddenFrame && fHiddenFrame->Enabled() && fHiddenFrame->HiddenEdit()->Valid()) {
    *quantity = CheckedAdd(*quantity, fHiddenFrame->HiddenEdit()->AsInteger());
  }
  return quantity;
}

std::optional<std::int64_t> TfrmTransElemQtyBase::TryGetAmount() const {
  const std::optional<std::int64_t> quantity = TryGetQuantity();
  const TKelmaIface* market = Dialog()->Market();
  if (!quantity || !market) return std::nullopt;
  const TFixed amount = TFixed(*quantity) * market->SecuritiesTable->LotSize(Dialog()->CurrentSecRow());
  return RoundToInt(amount.Value, amount.Scale, rmDown);
}

TSecurityProps TfrmTransElemQtyBase::GetSecurityProps(const TVynRecord* secRow) const {
  TSecurityProps props;
  if (!secRow) return props;
  const TVynRecord* instrument = secRow;
  if (!OnMarket(mktAuction)) {
    props.byFaceValue = OnMarket(mktFO) || OnMarket(mktCommodity);
    const TVynTable* table = Dialog()->Store()->Tables().Find(props.byFaceValue ? "FOSECTYPES" : "INSTRUMENTS");
    const TVynColumn* key = FindColumn(secRow->Table(), props.byFaceValue ? "FOSECTYPEID" : "INSTRID");
    instrument = table && key ? table->Records().Find({secRow->GetDataC(key)}) : nullptr;
  }
  if (props.byFaceValue) {
    if (instrument) props.lotSize = instrument->AsFixed("FACEVALUE");
    return props;
  }
  if (instrument && FindColumn(instrument->Table(), "INSTRTYPE") &&
      QStringView(u"BCFW").contains(instrument->AsChar("INSTRTYPE"))) {
    props.hasFaceValue = true;
    props.faceUnit = CurrencyAfterAmount(*secRow);
    props.faceValue = secRow->AsDouble("FACEVALUE");
  }
  if (const TKelmaIface* market = Dialog()->Market()) props.lotSize = market->SecuritiesTable->LotSize(secRow);
  return props;
}

TfrmTransElemQtyBaseA::TfrmTransElemQtyBaseA(QWidget* owner) : TfrmTransElemQtyBase(owner) {
  ValueCaptions = {SecuritiesCaption(), ValueCaption(), FaceValueCaption()};
  LotSize->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LayOut(nullptr, {Field(nullptr, LotSize)});
}

void TfrmTransElemQtyBaseA::InitializeColors() {
  TfrmTransElemQtyBase::InitializeColors();
  SetTextColor(LotSize, InfoFontColor());
}

void TfrmTransElemQtyBaseA::InitializeControls() {
  fLotSizePrompt = LotSize->text();
  TfrmTransElemQtyBase::InitializeControls();
}

void TfrmTransElemQtyBaseA::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmTransElemQtyBase::FrameChanged(frame, sender);
  if (frame == this) UpdateQuantity(Dialog()->CurrentSecRow());
}

void TfrmTransElemQtyBaseA::SecurityChanged(TVynRecord* secRow, std::int64_t) {
  UpdateQuantity(secRow);
}

void TfrmTransElemQtyBaseA::UpdateQuantity(const TVynRecord* secRow) {
  // The whole text of a long line goes with it, rather than stay as the hint of an empty one.
  if (!secRow || LotSize->isHidden()) return ShowWithinWidth(LotSize, {});
  const TSecurityProps props = GetSecurityProps(secRow);
  const QString faceInfo = ShowFaceValue && props.faceValue != 1.0
                               ? Format(", %s: %s", ValueCaptions[2], FormatFloat(",0", props.faceValue))
                               : QString();
  std::int64_t quantity = 0;
  QString format = fLotSizePrompt;
  if (edQty->Valid()) {
    quantity = edQty->AsInteger();
  } else if (const std::optional<std::int64_t> prompt = PromptQuantity(edQty)) {
    quantity = *prompt;
  } else if (props.byFaceValue) {
    format.clear();
  } else {
    format = fLotSizePrompt.section(u'\n', 0, 0).trimmed();
  }
  TFixed value = TFixed(quantity) * props.lotSize;
  int decimals = -1;
  if (props.hasFaceValue && OnMarket(mktEquities)) {
    value = value * ToFixed(props.faceValue);
    decimals = 2;
  }
  const QString units = GetAssetUnits(secRow);
  const QString text = Format(format, FixedToStr(props.lotSize, FormatSettings(), true) + units + faceInfo,
                              ValueCaptions[props.hasFaceValue ? 1 : 0],
                              FixedToStr(value, FormatSettings(), true, decimals) + units, props.faceUnit)
                           .trimmed();
  // The lines keep within the room beside the quick quantities, so that the value of the largest quantity of a large
  // lot doesn't widen the dialog while it is typed; the whole of them is then in the hint.
  ShowWithinWidth(LotSize, FitTextToRect(text));
}

TfrmTransElemQtyA::TfrmTransElemQtyA(QWidget* owner) : TfrmTransElemQtyBaseA(owner) {
  for (int index = 0; index < std::ssize(Buttons); ++index) {
    QPushButton* button = Add<QPushButton>(index == 0 ? QString("QtyButton") : Format("QtyButton%d", index + 1));
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(QtyButtonHint());
    WhenClicked(button, [this, index] { QtyButtonClick(index); });
    Buttons[index] = button;
  }
  fEditors.emplace_back(edQty);
  // The lines of the lot and the value keep their room while there is no instrument or no quantity, so that the rows
  // below stay where they are once one is chosen.
  LotSize->setMinimumHeight(2 * LotSize->fontMetrics().lineSpacing());
  const TLayoutItem buttons =
      Spaced(Grid{{Buttons[0], Buttons[1], Buttons[2]}, {Buttons[3], Buttons[4], Buttons[5]}}, 1);
  SetLayout(
      Row{Column{Field(Qty, edQty), Field(nullptr, MinWidth(LotSize, LotSizeWidth))}, Aligned(buttons, Qt::AlignTop)});
}

std::int64_t TfrmTransElemQtyA::DoGetButtonValue(const TVynRecord*, int index, bool, QString&, bool&) {
  return QtyValues[index];
}

std::int64_t TfrmTransElemQtyA::GetButtonLots(const TVynRecord* secRow, int index) {
  QString suffix;
  bool allowed = true;
  return DoGetButtonValue(secRow, index, true, suffix, allowed);
}

QString TfrmTransElemQtyA::FormatButtonCaption(const TVynRecord* secRow, int index, bool& allowed) {
  allowed = true;
  QString suffix;
  const std::int64_t value = DoGetButtonValue(secRow, index, false, suffix, allowed);
  return FormatButtonCaption(value, suffix, allowed);
}

QString TfrmTransElemQtyA::FormatButtonCaption(std::int64_t value, const QString& suffix, bool& allowed) {
  if (value < 1) {
    allowed = false;
    return {};
  }
  QString letter;
  for (int step = 0; step < 3 && value >= 1000 && value % 1000 == 0; ++step) {
    value /= 1000;
    letter = QChar(Multipliers[step]);
  }
  return QString::number(value) + letter + suffix;
}

void TfrmTransElemQtyA::RegisterEditor(TKelmaNumberEdit* edit) {
  if (!IsEditor(edit)) fEditors.emplace_back(edit);
}

bool TfrmTransElemQtyA::IsEditor(const TKelmaNumberEdit* edit) const {
  return edit && std::ranges::any_of(fEditors, [edit](const auto& editor) { return editor == edit; });
}

TKelmaNumberEdit* TfrmTransElemQtyA::Current() const {
  return IsEditor(fCurrent) ? fCurrent.data() : edQty;
}

void TfrmTransElemQtyA::InitializeControls() {
  IsActionClient = true;
  UpdateButtons();
  TfrmTransElemQtyBaseA::InitializeControls();
  Dialog()->installEventFilter(this);
}

bool TfrmTransElemQtyA::eventFilter(QObject* watched, QEvent* event) {
  // The target is the registered edit that was active when the dialog was last activated.
  if (event->type() == QEvent::WindowActivate && watched == ParentForm() && !IsDestroying()) {
    auto* focused = qobject_cast<TKelmaNumberEdit*>(ParentForm()->focusWidget());
    fCurrent = IsEditor(focused) ? focused : nullptr;
  }
  return TfrmTransElemQtyBaseA::eventFilter(watched, event);
}

void TfrmTransElemQtyA::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  UpdateButtons();
  TfrmTransElemQtyBaseA::SecurityChanged(secRow, orderMethods);
}

void TfrmTransElemQtyA::UpdateQuantity(const TVynRecord* secRow) {
  TfrmTransElemQtyBaseA::UpdateQuantity(secRow);
  if (Dialog()->Executing()) return;
  for (int index = 0; index < std::ssize(Buttons); ++index) {
    Buttons[index]->setEnabled(OwnEnabled(edQty) && fAllowed[index]);
  }
}

void TfrmTransElemQtyA::UpdateButtons() {
  const TVynRecord* secRow = Dialog()->CurrentSecRow();
  for (int index = 0; index < std::ssize(Buttons); ++index) {
    QString suffix;
    fAllowed[index] = true;
    const std::int64_t value = ButtonValue(secRow, index, false, suffix, fAllowed[index]);
    Buttons[index]->setText(FormatButtonCaption(value, suffix, fAllowed[index]));
  }
}

void TfrmTransElemQtyA::QtyButtonClick(int index) {
  TKelmaNumberEdit* edit = Current();
  QString suffix;
  bool allowed = true;
  edit->SetAsInteger(ButtonValue(Dialog()->CurrentSecRow(), index, true, suffix, allowed));
  edit->setFocus();
  edit->deselect();
  edit->setCursorPosition(static_cast<int>(edit->text().size()));
}

TfrmTransElemQty::TfrmTransElemQty(QWidget* owner) : TfrmTransElemQtyBase(owner) {
  Qty->setText("Qty / Lot size:");
  edLotSize->setReadOnly(true);
  edLotSize->setEnabled(false);
  LayOut(Row{Label3, Width(edLotSize, 8)});
}

void TfrmTransElemQty::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  const TKelmaIface* market = Dialog()->Market();
  edLotSize->setText(secRow && market ? FixedToStr(market->SecuritiesTable->LotSize(secRow)) : QString());
}

}  // namespace salvent
