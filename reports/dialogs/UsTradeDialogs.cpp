#include "reports/dialogs/UsTradeDialogs.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "platform/DateTime.h"
#include "reports/module/ReportsModule.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText ConfirmCancelUsTrade{"ConfirmCancelUsTrade", "report for trade rejection"};
constexpr TText ConfirmEarlySettleUsTrade{"ConfirmEarlySettleUsTrade", "trade early settlement report"};
constexpr TText ConfirmOpenRepoSettleUsTrade{"ConfirmOpenRepoSettleUsTrade",
                                             "open date REPO trade finalization report"};
constexpr TText ConfirmTransferSettleUsTrade{"ConfirmTransferSettleUsTrade", "confirmation trade settlement report"};

/// The compensation's direction letter of the two radio buttons; an accepted one is the counterparty's, mirrored.
constexpr char Choices[] = " BS";
constexpr char AcceptChoices[] = " SB";

QString Operators(const char* name) {
  return QString(IsAdministrator() ? "OPR_" : "") + name;
}

/// The column of that name, or the one that shows its lookup's text.
const TVynColumn* Shown(const TVynTable& table, const QString& name) {
  const TVynColumn* column = table.Columns().Find(name);
  if (!column) return nullptr;
  if (const TVynColumn* text = table.Columns().Find(name + ".TEXT")) return text;
  return column;
}

}  // namespace

TdlgTransBaseUsTrade::TdlgTransBaseUsTrade(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  Ok->setText("Enter Report");
  Cancel->setText("Close");
  SetBoldValues({lbTradeNo, lbFirm, lbCpFirm, lbBoard, lbSec, lbBalance, lbAmount});
}

TLayoutItem TdlgTransBaseUsTrade::TradeFields(std::initializer_list<TLayoutItem> more) {
  TLayoutItems items = {frmMember,
                        Field(TradeNo, lbTradeNo),
                        Field(Firm, lbFirm),
                        Field(CpFirm, lbCpFirm),
                        Field(Board, lbBoard),
                        Field(Sec, lbSec),
                        Field(Balance, lbBalance),
                        Field(Amount, lbAmount)};
  items.insert(items.end(), more.begin(), more.end());
  return Column(items);
}

TVynRecord* TdlgTransBaseUsTrade::UsTrade() const {
  return fUsTradesRow ? FindByRowId(Store()->Tables().Find("USTRADES"), *fUsTradesRow) : nullptr;
}

void TdlgTransBaseUsTrade::DisplayParams(TVynParams& params) {
  const TVynRecord* row = FindUsTradeRef(*Store(), params);
  fUsTradesRow.reset();
  if (row) {
    fUsTradesRow = row->RowID();
    const TVynColumnList& columns = row->Table()->Columns();
    fFirmColumn = columns.Find("CLEARINGFIRMID") ? "CLEARINGFIRMID" : columns.GetName("FIRMID")->Name();
    TmdlReports& module = TmdlReports::Instance();
    if (module.IsAdministrator()) module.GatherAdminParams(params, row->GetDataN(fFirmColumn));
  }
  params.Delete("$ROWPTR$");
  TdlgBaseTE::DisplayParams(params);
  // A firm that the parameters give can't be changed.
  frmMember->FirmLookup()->setEnabled(frmMember->FirmID().isEmpty());
  if (!row) return;
  const bool sells = row->AsChar("BUYSELL", QChar()) == u'S';
  ShowValue("TRADENO", TradeNo, lbTradeNo, false);
  ShowValue(fFirmColumn, Firm, lbFirm, false);
  ShowValue("CPFIRMID", CpFirm, lbCpFirm, false);
  ShowValue("SECBOARD", Board, lbBoard, false);
  ShowValue("SECCODE", Sec, lbSec, false);
  ShowValue("PRECISEBALANCE", Balance, lbBalance, sells);
  ShowValue("AMOUNT", Amount, lbAmount, !sells, "CURRENCYID");
}

void TdlgTransBaseUsTrade::ShowValue(const QString& column, QLabel* label, QLabel* value, bool negate,
                                     const QString& suffix) {
  const TVynRecord* row = UsTrade();
  const TVynColumn* shown = row ? Shown(*row->Table(), column) : nullptr;
  if (!shown) return;
  label->setText(shown->DisplayLabel() + ':');
  QString text = (negate ? "-" : "") + row->Format(shown);
  if (const TVynColumn* after = suffix.isEmpty() ? nullptr : Shown(*row->Table(), suffix))
    text += ' ' + row->Format(after);
  value->setText(text);
}

void TdlgTransBaseUsTrade::GatherParams(TVynParams& params) {
  TdlgBaseTE::GatherParams(params);
  params.Put("NUMTRADES", 1).SetVisible(false);
  if (const TVynRecord* row = UsTrade()) {
    params.Put("TRADENO", row->GetDataN("TRADENO"));
    params.Put("BUYSELL", row->GetDataN("BUYSELL"));
  }
}

bool TdlgTransBaseUsTrade::InputAccepted() const {
  return TdlgBaseTE::InputAccepted() && UsTrade() != nullptr;
}

TdlgTransCancelUsTrade::TdlgTransCancelUsTrade(const TTransDialogArgs& args) : TdlgTransBaseUsTrade(args) {
  SetCaption("Enter Trade Rejection Report");
  rbPay->setChecked(true);
  neComp->SetFormat(nefFixed);
  neComp->SetPrecision(2);
  neComp->SetMaxLength(16);
  InstallLayout(rgCompBS, salvent::Row{rbPay, rbGet, Stretch()}, ControlSpacing);
  InstallLayout(pnCompensation, Column{rgCompBS, Field(Comp, Width(neComp, 16))}, 0);
  SetContent(TradeFields({pnCompensation}));
  WhenChanged({rbPay, rbGet, neComp}, [this] { UpdateActions(); });
}

QString TdlgTransCancelUsTrade::DefaultTransName() {
  return Operators("CANCEL_TRADE").replace("OPR_CANCEL_TRADE", "OPR_CANCEL_USTRADE");
}

QString TdlgTransCancelUsTrade::ConfirmPrompt() {
  return ConfirmCancelUsTrade();
}

void TdlgTransCancelUsTrade::FormCreate() {
  TdlgTransBaseUsTrade::FormCreate();
  TransactionName = DefaultTransName();
  UpdateEnableState();
}

void TdlgTransCancelUsTrade::DisplayParams(TVynParams& params) {
  TdlgTransBaseUsTrade::DisplayParams(params);
  const TVynRecord* row = UsTrade();
  const QChar type = row ? row->AsChar("TYPE", QChar()) : QChar();
  if (row && ShellServices().GetInstrumentType(const_cast<TVynRecord*>(row)) == u'Z') {
    SetCompensationMode(TCompensationMode::cmDisabled);
  } else if (type == u'J' || type == u'X') {
    SetCompensationMode(TCompensationMode::cmHidden);
  } else {
    SetCompensationMode(TCompensationMode::cmAllowed);
  }
  UpdateEnableState();
  if (fCompensationMode != TCompensationMode::cmAllowed) return;
  SetupRadioGroup(rgCompBS, Mode() == dmAccept ? AcceptChoices : Choices, params.Find("COMPBS"));
  InitNumberEdit(neComp, params.Get("COMPVAL"), false);
}

void TdlgTransCancelUsTrade::SetCompensationMode(TCompensationMode mode) {
  if (mode == fCompensationMode && pnCompensation->isVisible() == (mode != TCompensationMode::cmHidden)) return;
  fCompensationMode = mode;
  pnCompensation->setVisible(mode != TCompensationMode::cmHidden);
  adjustSize();
}

void TdlgTransCancelUsTrade::UpdateEnableState() {
  const bool editable = fCompensationMode == TCompensationMode::cmAllowed && Mode() != dmAccept;
  rgCompBS->setEnabled(editable);
  neComp->setEnabled(editable);
}

void TdlgTransCancelUsTrade::GatherParams(TVynParams& params) {
  TdlgTransBaseUsTrade::GatherParams(params);
  if (fCompensationMode != TCompensationMode::cmAllowed) return;
  // 'S' when the firm gets the compensation, 'B' when it pays.
  params.Put("COMPBS", rbGet->isChecked() ? "S" : "B");
  params.Put("COMPVAL", neComp->AsFixed());
}

bool TdlgTransCancelUsTrade::InputAccepted() const {
  if (!TdlgTransBaseUsTrade::InputAccepted()) return false;
  return fCompensationMode != TCompensationMode::cmAllowed ||
         ((rbPay->isChecked() || rbGet->isChecked()) && neComp->Valid());
}

TdlgTransEarlySettleUsTrade::TdlgTransEarlySettleUsTrade(const TTransDialogArgs& args) : TdlgTransBaseUsTrade(args) {
  SetCaption("Enter Trade Early Settlement Report");
  SetBoldValues({lbDueDate, lbEarlyDate});
  SetContent(TradeFields({Field(DueDate, lbDueDate), Field(EarlyDate, lbEarlyDate)}));
}

QString TdlgTransEarlySettleUsTrade::DefaultTransName() {
  return Operators("EARLY_SETTLE");
}

QString TdlgTransEarlySettleUsTrade::ConfirmPrompt() {
  return ConfirmEarlySettleUsTrade();
}

void TdlgTransEarlySettleUsTrade::DisplayParams(TVynParams& params) {
  TdlgTransBaseUsTrade::DisplayParams(params);
  const TVynRecord* row = UsTrade();
  if (!row) return;
  const QString due = row->Table()->Columns().Find("DUEDATE") ? "DUEDATE" : "SETTLEDATE";
  lbDueDate->setText(DateTimeToStr(row->AsDate(row->Table()->Columns().GetName(due))));
  if (Manager()) lbEarlyDate->setText(FormatDateTime(FormatSettings().ShortDateFormat, Manager()->TradeSessionDate()));
}

TdlgTransOpenRepoSettleUsTrade::TdlgTransOpenRepoSettleUsTrade(const TTransDialogArgs& args)
    : TdlgTransBaseUsTrade(args) {
  SetCaption("Enter Open Date REPO Trade Finalization Report");
  SetBoldValues({lbDueDate, lbOpenRepo2Value});
  SetContent(TradeFields({Field(SettleDate, lbDueDate), Field(OpenRepo2Value, lbOpenRepo2Value), frmRmCheck}));
}

QString TdlgTransOpenRepoSettleUsTrade::DefaultTransName() {
  return Operators("OPENREPO_SETTLE");
}

QString TdlgTransOpenRepoSettleUsTrade::ConfirmPrompt() {
  return ConfirmOpenRepoSettleUsTrade();
}

void TdlgTransOpenRepoSettleUsTrade::DisplayParams(TVynParams& params) {
  TdlgTransBaseUsTrade::DisplayParams(params);
  const TVynRecord* row = UsTrade();
  if (!row) return;
  const TVynColumnList& columns = row->Table()->Columns();
  lbDueDate->setText(DateTimeToStr(row->AsDate(columns.GetName("SETTLEDATE"))));
  const TVynColumn* value = columns.Find("OPENREPO2VALUE");
  if (!value) value = columns.Find("REPO2VALUEBALANCE");
  if (value) lbOpenRepo2Value->setText(row->Format(value));
}

TdlgTransTransferSettleUsTrade::TdlgTransTransferSettleUsTrade(const TTransDialogArgs& args)
    : TdlgTransBaseUsTrade(args) {
  SetCaption("Enter Confirmation Trade Settlement Report");
  SetContent(TradeFields({}));
}

QString TdlgTransTransferSettleUsTrade::DefaultTransName() {
  return Operators("COMPLEX_REPORT");
}

QString TdlgTransTransferSettleUsTrade::ConfirmPrompt() {
  return ConfirmTransferSettleUsTrade();
}

}  // namespace salvent
