#include "plugins/algo/AlgoOrderDialog.h"

#include <cmath>
#include <map>
#include <tuple>

#include <QPointer>
#include <QRegularExpression>

#include "engine/UlmarManager.h"
#include "engine/jobs/MessageJobs.h"
#include "engine/session/TransactionResult.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/Dates.h"
#include "foundation/utils/MoneyFormat.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "plugins/algo/AlgoModule.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/InputNote.h"
#include "ui/toolkit/layout/BodyScroller.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText ConfirmOrderTWAP{"AlgoConfirmOrderTWAP", "TWAP order algo-packet"};
constexpr TText ConfirmForceOrder{"AlgoConfirmForceOrder", "Are you sure to enter algo-packet?"};
constexpr TText WindowPassed{"AlgoWindowPassed",
                             "The algorithm's work time is already over: it ended at %s, and it is %s now. Give a "
                             "later time in To."};
constexpr TText StopBeforeStart{"AlgoStopBeforeStart",
                                "The algorithm's work time ends at %s, before it begins at %s. Give a time in To "
                                "after the one in From."};
constexpr TText TooFewLots{"AlgoTooFewLots",
                           "Total lots: %s, orders: %s. Each order needs at least one lot: give more lots or fewer "
                           "orders."};
constexpr TText ChangeTheField{"AlgoChangeTheField",
                               "The algo-packet was not entered: open \"%s\" again, change \"%s\" and enter it."};
constexpr TText SwapTabs{"TransAlgoOrderSwap", "BuySell.Tabs.Strings", "Sell/Buy\nBuy/Sell"};

/// The methods of the algo session's boards, which are all the same.
constexpr std::int64_t AlgoOrderMethods = 0x3;
constexpr int SecondsPerDay = 24 * 60 * 60;
constexpr int RandomSteps = 10;
constexpr int DefaultOrderCount = 100;

/// The first character of the parameter's text; null when it is absent or empty.
QChar First(const TVynParams& params, const char* name) {
  const QString text = VarToStr(params.Get(name));
  return text.isEmpty() ? QChar() : text.front();
}

TDateTime TimeOfEdit(const QTimeEdit* edit) {
  return TimeOf(ToDateTime(edit->time()));
}

int SecondsOf(TDateTime time) {
  return static_cast<int>(std::lround(TimeOf(time) * SecondsPerDay)) % SecondsPerDay;
}

/// The algo session's table, or null while it has none.
TVynTable* AlgoTable(const QString& name) {
  const TmdlAlgo* algo = TmdlAlgo::Instance();
  TVynStore* store = algo ? algo->Store() : nullptr;
  return store ? store->Tables().Find(name) : nullptr;
}

}  // namespace

TdlgTransAlgoOrder::TdlgTransAlgoOrder(const TTransDialogArgs& args) : TdlgTransAlgoOrder(args, false) {
  LayOut(Column{frmSec, frmSettleInfo, frmPrice, frmQty, frmValue, Stretch()});
}

TdlgTransAlgoOrder::TdlgTransAlgoOrder(const TTransDialogArgs& args, bool swap) : TdlgBaseTEBuySell(args) {
  IsSwap = swap;
  for (const auto& [frame, label, text] :
       {std::tuple<TFrame*, const char*, const char*>{frmPrice, "Price", "Limit price:"},
        {frmQty, "Qty", "Total quantity:"}}) {
    if (auto* caption = qobject_cast<QLabel*>(frame->FindComponent(label))) caption->setText(text);
  }
  SetCaption("Enter TWAP Order Algo-packet");
  TransactionName = DefaultTransName();
  LinkedLimit->setChecked(true);
  cbShiftType->addItems({"Percent", "Money value"});
  neShiftPrice->SetFormat(nefFixed);
  neShiftPrice->SetMaxLength(9);
  neShiftPercent->SetFormat(nefFixed);
  neShiftPercent->SetPrecision(2);
  neShiftPercent->SetIncrement(0.01);
  neShiftPercent->SetMaxLength(4);
  for (QTimeEdit* edit : {dtFrom, dtTo, dtInterval}) edit->setDisplayFormat("HH:mm:ss");
  // The grid ties only labels that have a mnemonic; the note of a refused time names the field by them.
  FromTime->setBuddy(dtFrom);
  ToTime->setBuddy(dtTo);
  dtFrom->setTime(QTime(10, 30));
  dtTo->setTime(QTime(23, 49, 59));
  dtInterval->setTime(QTime(0, 0, 30));
  IntervalType->addItems({"Number of orders", "Time between orders"});
  neOrderCount->SetFormat(nefInteger);
  neOrderCount->SetMaxLength(5);
  // No order at all would be no TWAP order.
  neOrderCount->SetLeast(TNumberEditValue{1, 0});
  // Grouped, as the lots are.
  neOrderCount->SetThousands(true);
  tbRandomCoef->setOrientation(Qt::Horizontal);
  tbRandomCoef->setRange(0, RandomSteps);
  tbRandomCoef->setTickPosition(QSlider::TicksBelow);
  tbRandomCoef->setPageStep(1);
  lbMid->setText(FormatDouble(0.5, 1));
  lbMid->setAlignment(Qt::AlignCenter);
  lbMax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  On(LinkedLimit, &QRadioButton::toggled, &TdlgTransAlgoOrder::UpdatePriceShift);
  On(cbShiftType, &QComboBox::currentIndexChanged, &TdlgTransAlgoOrder::ShiftTypeChange);
  On(IntervalType, &QComboBox::currentIndexChanged, &TdlgTransAlgoOrder::IntervalTypeChange);
  On(FromNow, &QCheckBox::toggled, &TdlgTransAlgoOrder::FromNowClick);
}

void TdlgTransAlgoOrder::LayOut(const TLayoutItem& order) {
  const Column algorithm{
      Inside(gbLinkedOrders, Grid({{LinkedLimit, LinkedMarket},
                                   {ShiftType, cbShiftType},
                                   {ShiftValue, Row{Width(neShiftPercent, 10), Width(neShiftPrice, 10)}}})),
      Inside(gbWorkTime, Grid({{FromTime, Width(dtFrom, 9), FromNow}, {ToTime, Width(dtTo, 9), nullptr}})),
      Inside(gbInterval, Row{IntervalType, Width(dtInterval, 9), Width(neOrderCount, 8)}),
      Inside(gbRandomization, Column{MinWidth(tbRandomCoef, 30), Row{lbMin, Grow(lbMid), lbMax}}), Stretch()};
  SetContent(Column{Stacking(Row{order, Space(2 * ControlSpacing), algorithm}), frmTrdAccFirm, frmTrdAcc});
}

QChar TdlgTransAlgoOrder::ShiftEntryType(const TVynParams& params) {
  const QChar type = First(params, "PRICESHIFTENTRYTYPE");
  return type.isNull() && params.Find("PRICESHIFTENTRYTYPE") ? QChar(u' ') : type;
}

QString TdlgTransAlgoOrder::ConfirmPrompt() {
  return ConfirmOrderTWAP();
}

QString TdlgTransAlgoOrder::StripPrefix(const QString& text) {
  QString result = text.trimmed();
  for (const QString& prefix : {QStringLiteral("ERROR:"), QStringLiteral("ОШИБКА:")}) {
    if (result.startsWith(prefix, Qt::CaseInsensitive)) result = result.mid(prefix.size()).trimmed();
  }
  return result;
}

bool TdlgTransAlgoOrder::TimeElapsed(const Variant& value, TDateTime now) {
  if (!VarAssigned(value)) return false;
  double time = 0;
  if (value.IsString()) {
    bool number = false;
    time = value.ToString().toDouble(&number);
    if (!number) return false;
  } else {
    time = value.ToDouble();
  }
  return SecondsOf(time) <= SecondsOf(now);
}

TDateTime TdlgTransAlgoOrder::SystemTime() const {
  const TDateTime engine = Manager() ? Manager()->SystemDateTime() : 0;
  return engine != 0 ? engine : Now();
}

void TdlgTransAlgoOrder::FormCreate() {
  frmSec->OrderMethods().Add(AlgoOrderMethods, mmAnyBitSet);

  TVynParam& boards = frmSec->BoardsFilter().Need("BOARDID");
  boards.Batch([&] {
    boards.Clear();
    if (TVynTable* algoBoards = AlgoTable("BOARDS")) {
      for (const TVynRecord* row : algoBoards->GetDefaultView()->Records()) {
        const QString board = row->AsString("BOARDID");
        if (ShouldFilterBoard(board)) boards.AddItem(board);
      }
    }
  });
  // The swap dialog offers only swaps, the other one none; both only what the algo system trades.
  frmSec->SecurityAccept = [swap = IsSwap](TVynView*, TVynRecord* row, bool& accept) {
    const TVynTable* securities = AlgoTable("SECURITIES");
    accept = accept && IsSwapInstrument(row) == swap && securities &&
             securities->Records().Find({row->GetDataN("SECBOARD"), row->GetDataN("SECCODE")}) != nullptr;
  };
  frmSec->UpdateSecurityFilter();

  frmPrice->ValueParamName = "PRICELIMIT";
  frmPrice->RequireValue = rvAny;
  frmQty->ShowFaceValue = true;
  frmQty->ValidationNameQty = "QTY_ALGO";
  frmQty->ValidationNameAmount = "AMOUNT_ALGO";
  if (frmValue) frmValue->ValidationName = "VALUE_ALGO";
  if (Account.Prepare(*this, frmTrdAcc, frmTrdAccFirm)) frmTrdAcc = nullptr;
  TdlgBaseTEBuySell::FormCreate();
  Account.Start(*this);
  IntervalTypeChange();
  ShiftTypeChange();
  UpdatePriceShift();
  FromNowClick();
}

void TdlgTransAlgoOrder::DisplayParams(TVynParams& params) {
  const QChar kind = First(params, "MKTLIMIT");
  const QChar shift = ShiftEntryType(params);
  if (kind == u'M' || shift != u' ') params.Delete("PRICELIMIT");
  TdlgBaseTEBuySell::DisplayParams(params);

  if (kind == u'M' && LinkedMarket->isEnabled()) {
    LinkedMarket->setChecked(true);
  } else {
    LinkedLimit->setChecked(true);
    const Variant value = params.Find("PRICESHIFT") ? params.Get("PRICESHIFT") : Variant(0);
    cbShiftType->setCurrentIndex(shift == u'A' ? 1 : 0);
    InitNumberEdit(shift == u'A' ? neShiftPrice : neShiftPercent, value);
    ShiftTypeChange();
  }
  FromNow->setChecked(First(params, "STARTENTRYTYPE") == u'C');

  const TDateTime now = SystemTime();
  Variant start = params.Get("STARTTIME");
  if (TimeElapsed(start, now)) start = Null;
  InitTimeEdit(dtFrom, start, TimeOf(RoundTimeToMinutes(now)));
  Variant stop = params.Get("STOPTIME");
  if (TimeElapsed(stop, now) || TimeElapsed(stop, TimeOfEdit(dtFrom))) stop = Null;
  InitTimeEdit(dtTo, stop, TimeOf(ToDateTime(QTime(23, 49, 59))));

  if (First(params, "INTERVALENTRYTYPE") == u'T') {
    IntervalType->setCurrentIndex(1);
    InitTimeEdit(dtInterval, params.Get("INTERVAL"), TimeOf(ToDateTime(QTime(0, 30))));
  } else {
    IntervalType->setCurrentIndex(0);
    const Variant count = params.Get("ORDERSCOUNT");
    InitNumberEdit(neOrderCount, VarAssigned(count) ? count : Variant(DefaultOrderCount));
  }
  IntervalTypeChange();

  bool number = false;
  const double coefficient = VarToStr(params.Get("RANDOMCOEF")).toDouble(&number);
  tbRandomCoef->setValue(number ? static_cast<int>(std::lround(coefficient * RandomSteps)) : 0);
  UpdatePriceShift();
  FromNowClick();
}

void TdlgTransAlgoOrder::GatherParams(TVynParams& params) {
  TdlgBaseTEBuySell::GatherParams(params);
  Account.GatherParams(params);
  const bool limit = LinkedLimit->isChecked();
  params.Put("MKTLIMIT", limit ? "L" : "M");
  if (limit) {
    const bool percent = cbShiftType->currentIndex() == 0;
    const QString entry = LimitPriceGiven() ? " " : percent ? "P" : "A";
    params.Put("PRICESHIFTENTRYTYPE", entry);
    const TKelmaNumberEdit* shift = percent ? neShiftPercent : neShiftPrice;
    if (entry != " " && shift->Valid()) params.Put("PRICESHIFT", shift->AsFixed());
  }
  const bool fromNow = FromNow->isChecked();
  params.Put("STARTENTRYTYPE", fromNow ? "C" : "U");
  if (!fromNow) params.Put("STARTTIME", Variant::Date(TimeOfEdit(dtFrom)));
  params.Put("STOPTIME", Variant::Date(TimeOfEdit(dtTo)));
  const bool byCount = IntervalType->currentIndex() == 0;
  params.Put("INTERVALENTRYTYPE", byCount ? "N" : "T");
  if (byCount) {
    if (neOrderCount->Valid()) params.Put("ORDERSCOUNT", Variant(neOrderCount->AsInteger()));
  } else {
    params.Put("INTERVAL", Variant::Date(TimeOfEdit(dtInterval)));
  }
  const int position = tbRandomCoef->value();
  params.Put("RANDOMCOEF", static_cast<double>(position) / RandomSteps).SetVisible(position > 0);
}

bool TdlgTransAlgoOrder::InputAccepted() const {
  return Account.Ready() && TdlgBaseTEBuySell::InputAccepted() && Priced() && Counted();
}

QWidget* TdlgTransAlgoOrder::EmptyRequiredBox() const {
  if (QWidget* box = TdlgBaseTEBuySell::EmptyRequiredBox()) return box;
  // A price shift would do too, but the limit price comes first.
  if (TKelmaNumberEdit* price = frmPrice->PriceEdit(); !Priced() && LeftEmpty(price)) return price;
  return !Counted() && LeftEmpty(neOrderCount) ? neOrderCount : nullptr;
}

bool TdlgTransAlgoOrder::Priced() const {
  const TKelmaNumberEdit* shift = cbShiftType->currentIndex() == 0 ? neShiftPercent : neShiftPrice;
  return LimitPriceGiven() || LinkedMarket->isChecked() || (LinkedLimit->isChecked() && shift->Valid());
}

bool TdlgTransAlgoOrder::Counted() const {
  return IntervalType->currentIndex() == 1 || !neOrderCount->IsZeroOrNull();
}

std::int64_t TdlgTransAlgoOrder::OrderCount() const {
  return IntervalType->currentIndex() == 0 && neOrderCount->Valid() ? neOrderCount->AsInteger() : 0;
}

bool TdlgTransAlgoOrder::ValidateParams(TVynParams& params) {
  if (!TdlgBaseTEBuySell::ValidateParams(params)) return false;
  const int now = SecondsOf(SystemTime());
  const int stop = SecondsOf(TimeOfEdit(dtTo));
  const int start = FromNow->isChecked() ? now : SecondsOf(TimeOfEdit(dtFrom));
  // The times as the boxes show them.
  const auto shown = [this](int seconds) { return QTime(0, 0).addSecs(seconds).toString(dtTo->displayFormat()); };
  QString refusal;
  // The box that the refusal asks to mend, which the dialog goes to once the user has read it.
  QPointer<QWidget> box = dtTo;
  if (stop <= now) {
    refusal = WindowPassed(shown(stop), shown(now));
  } else if (stop <= start) {
    refusal = StopBeforeStart(shown(stop), shown(start));
  } else if (const std::int64_t orders = OrderCount(), lots = params.Get("QUANTITY").ToInt64(); orders > lots) {
    // Grouped, as the boxes show them.
    refusal = TooFewLots(FormatDouble(static_cast<double>(lots), 0), FormatDouble(static_cast<double>(orders), 0));
    box = neOrderCount;
  }
  if (refusal.isEmpty()) return true;
  MessageDlg(this, refusal, mtError);
  if (box) box->setFocus();
  return false;
}

QWidget* TdlgTransAlgoOrder::FieldBox(const QString& field) const {
  const bool percent = cbShiftType->currentIndex() == 0;
  const std::pair<const char*, QWidget*> boxes[] = {{"STOPTIME", dtTo},
                                                    {"STARTTIME", dtFrom},
                                                    {"ORDERSCOUNT", neOrderCount},
                                                    {"INTERVAL", dtInterval},
                                                    {"QUANTITY", frmQty->QtyEdit()},
                                                    {"PRICELIMIT", frmPrice->PriceEdit()},
                                                    {"PRICESHIFT", percent ? neShiftPercent : neShiftPrice},
                                                    {"RANDOMCOEF", tbRandomCoef}};
  for (const auto& [name, box] : boxes) {
    if (field == QLatin1String(name)) return box;
  }
  return nullptr;
}

QWidget* TdlgTransAlgoOrder::RefusedFieldBox(const QString& field) const {
  QWidget* box = FieldBox(field);
  return box && box->isVisibleTo(this) && box->isEnabled() ? box : nullptr;
}

void TdlgTransAlgoOrder::DoExecute(const QString& transName, const TVynParams& params, bool multi) {
  if (multi || !Manager()) return TdlgBaseTEBuySell::DoExecute(transName, params, multi);
  // The field that a refusal names, as the dialog names it now, in its language, for an answer that finds it closed.
  std::map<QString, QString> names;
  for (const char* field : {"STOPTIME", "STARTTIME", "ORDERSCOUNT", "INTERVAL", "QUANTITY", "PRICELIMIT", "PRICESHIFT"})
    names[field] = FieldName(FieldBox(field));
  names["RANDOMCOEF"] = gbRandomization->title().trimmed();
  const QString dialogName = windowTitle();
  const QPointer<TdlgTransAlgoOrder> dialog = this;
  const auto done = [dialog, names, dialogName](TKelmaJob& job) {
    // A dialog that has been closed may still show until its modal loop ends.
    const bool open = dialog && !dialog->IsDestroying() && dialog->isVisible() && dialog->ModalResult() == mrNone;
    if (open) return dialog->OnTransactionExecuted(job);
    // One that is hidden, and not yet gone, takes its controls back for when it shows again.
    if (dialog && !dialog->IsDestroying() && dialog->Executing()) dialog->EndTransaction();
    if (job.Success && Settings().Profile().AsyncTransactions) return;
    auto& execute = job.As<TKelmaExecuteJob>();
    const auto named = names.find(!job.Success && execute.HasReply() ? execute.Reply(0).GetParam("FIELD") : QString());
    const QString change =
        named == names.end() || named->second.isEmpty() ? QString() : ChangeTheField(dialogName, named->second);
    ShowTransactionResult(nullptr, job, change);
  };
  // Told over the main window, and not once it has gone, as when the terminal closes while the order is on its way.
  const QObject* receiver = HasShellServices() ? &ShellServices().MainWindow() : static_cast<const QObject*>(this);
  Manager()->Execute(transName, params, {receiver, done}, 0, kjfEmergentRefresh);
}

void TdlgTransAlgoOrder::PointAtRefusedField(TKelmaJob& job) {
  auto& execute = job.As<TKelmaExecuteJob>();
  if (job.Success || !execute.HasReply()) return;
  const TKelmaExecuteReply& reply = execute.Reply(0);
  QWidget* box = RefusedFieldBox(reply.GetParam("FIELD"));
  if (!box) return;
  // A dialog that scrolls its body brings the box into sight as it takes the focus.
  box->setFocus();
  // Without the code in front, which tells the user nothing.
  static const QRegularExpression code(R"(^\(\d+\)\s*)");
  const QString why = StripPrefix(reply.MsgText.isEmpty() ? job.ErrorMsg : reply.MsgText).remove(code);
  TInputNote::Of(box).Show(why);
}

void TdlgTransAlgoOrder::OnTransactionExecuted(TKelmaJob& job) {
  auto& execute = job.As<TKelmaExecuteJob>();
  const bool ask = !job.Success && execute.HasReply() && execute.Reply(0).GetParam("CONFIRM") == "Y";
  const QPointer<TdlgTransAlgoOrder> alive = this;
  if (!ask) {
    // Once the user has read why, the dialog is at the box to change, the refusal under it while it is mended.
    TdlgBaseTEBuySell::OnTransactionExecuted(job);
    if (alive && !IsDestroying() && isVisible()) PointAtRefusedField(job);
    return;
  }
  raise();
  const TModalResult answer = MessageDlg(this, StripPrefix(job.ErrorMsg), mtWarning, {mrYes, mrNo},
                                         {.contentText = ConfirmForceOrder(), .activeButton = mrNo});
  if (!alive || IsDestroying()) return;
  if (answer != mrYes) {
    ExecuteDone(job.Success);
    return PointAtRefusedField(job);
  }
  TVynParams params = execute.Params() ? *execute.Params() : TVynParams();
  params.Put("FORCE", "Y");
  DoExecute(TransactionName, params, false);
}

void TdlgTransAlgoOrder::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgBaseTEBuySell::FrameChanged(frame, sender);
  Account.FrameChanged(sender);
  if (frame == frmPrice) UpdatePriceShift();
}

void TdlgTransAlgoOrder::SecurityChanged(TVynRecord* secRow) {
  TdlgBaseTEBuySell::SecurityChanged(secRow);
  if (!secRow) return;
  // A shift typed for an instrument of more decimals stays as typed, refused, rather than be rounded to the new one's.
  const QString shift = neShiftPrice->Text();
  neShiftPrice->SetPrecision(secRow->AsInteger("DECIMALS"));
  neShiftPrice->SetIncrement(secRow->AsDouble("MINSTEP"));
  neShiftPrice->SetTypedText(shift);
}

bool TdlgTransAlgoOrder::LimitPriceGiven() const {
  return frmPrice->PriceEdit()->Valid();
}

void TdlgTransAlgoOrder::IntervalTypeChange() {
  const bool byCount = IntervalType->currentIndex() == 0;
  neOrderCount->setVisible(byCount);
  dtInterval->setVisible(!byCount);
  // The box has no label: the choice beside it names it, in the language that the dialog speaks.
  neOrderCount->setAccessibleName(IntervalType->itemText(0));
  dtInterval->setAccessibleName(IntervalType->itemText(1));
}

void TdlgTransAlgoOrder::ShiftTypeChange() {
  const bool percent = cbShiftType->currentIndex() == 0;
  neShiftPercent->setVisible(percent);
  neShiftPrice->setVisible(!percent);
  // The label leads to the box that shows, and names it in what the box says it takes.
  ShiftValue->setBuddy(percent ? neShiftPercent : neShiftPrice);
}

void TdlgTransAlgoOrder::UpdatePriceShift() {
  const bool limit = LinkedLimit->isChecked();
  const bool shifted = limit && !LimitPriceGiven();
  for (QWidget* control :
       std::initializer_list<QWidget*>{ShiftType, cbShiftType, ShiftValue, neShiftPrice, neShiftPercent}) {
    control->setEnabled(shifted);
  }
  frmPrice->SetFrameEnabled(limit);
}

void TdlgTransAlgoOrder::FromNowClick() {
  dtFrom->setEnabled(!FromNow->isChecked());
}

TdlgTransAlgoOrderSwap::TdlgTransAlgoOrderSwap(const TTransDialogArgs& args) : TdlgTransAlgoOrder(args, true) {
  SetCaption("Enter SWAP TWAP Order Algo-packet");
  // The near leg of a swap sells what the far leg buys back.
  const QStringList tabs = SplitLines(SwapTabs());
  BuyTab->setText(tabs.value(0));
  SellTab->setText(tabs.value(1));
  LayOut(Column{frmSec, frmSettleInfo, frmPrice, frmYield, frmQty, frmPositionSWAP, Stretch()});
}

bool TdlgTransAlgoOrderSwap::ShouldFilterBoard(const QString& board) const {
  return board != "SDBP" && board != "OTCT";
}

void TdlgTransAlgoOrderSwap::FormCreate() {
  LinkedMarket->setEnabled(false);
  RemoveFrame(frmValue);
  frmPositionSWAP->ValidationName = "VALUE_ALGO";
  frmPrice->SetNegativeAllowed(true);
  TKelmaNumberEdit* price = frmPrice->PriceEdit();
  price->SetOptions(price->Options() + neoMultipleOfIncrement);
  TdlgTransAlgoOrder::FormCreate();
}

}  // namespace salvent
