#include "ui/transactions/frames/TransElemSecSettlFrame.h"

#include "engine/model/KelmaIface.h"
#include "foundation/utils/Utils.h"
#include "platform/Format.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/TransElemSettleCodeFrame.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

/// The board's order methods with which the settlement code goes without saying.
constexpr std::int64_t OwnSettlementMethods = 0x1010310404;

void AppendPart(QString& line, const QString& part) {
  if (!line.isEmpty()) line += ", ";
  line += part;
}

}  // namespace

TfrmTransElemSecSettl::TfrmTransElemSecSettl(QWidget* owner) : TfrmTransElemSec(owner) {
  edSettlecode->setReadOnly(true);
  edSettlecode->setEnabled(false);
  SetLayout(Column{Field(Board, Width(lcBoard, 20)), Field(Sec, Width(lcSec, 20)),
                   Field(SettleCode, Width(edSettlecode, 20))});
}

void TfrmTransElemSecSettl::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmTransElemSec::SecurityChanged(secRow, orderMethods);
  edSettlecode->setText(secRow ? secRow->AsString("SETTLECODE") : QString());
}

TfrmTransElemSecSettlA::TfrmTransElemSecSettlA(QWidget* owner) : TfrmTransElemSec(owner) {
  SetLayout(Column{Field(Board, Width(lcBoard, 20)), Field(Sec, Width(lcSec, 20)), Field(nullptr, SettleCode)});
}

void TfrmTransElemSecSettlA::SetSwitch(bool& field, bool value) {
  if (std::exchange(field, value) != value && Dialog()->ControlsInitialized()) RefreshSecInfo();
}

void TfrmTransElemSecSettlA::InitializeColors() {
  TfrmTransElemSec::InitializeColors();
  SetTextColor(SettleCode, InfoFontColor());
}

void TfrmTransElemSecSettlA::InitializeControls() {
  TfrmTransElemSec::InitializeControls();
  const QStringList parts = SettleCode->text().split(u',');
  const auto part = [&](int index) { return index < parts.size() ? parts[index].trimmed() : QString(); };
  fFaceValuePrompt = part(0);
  fSettleCodePrompt = part(1);
  fCurrencyIDPrompt = part(2);
  fRemarksPrompt = part(3);
  SettleCode->clear();
  fSettleCodeFrame = Dialog()->FindFrame<TfrmTransElemSettleCode>();
}

void TfrmTransElemSecSettlA::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmTransElemSec::FrameChanged(frame, sender);
  if (frame && frame == fSettleCodeFrame) RefreshSecInfo();
}

void TfrmTransElemSecSettlA::SettingsChanged() {
  TfrmTransElemSec::SettingsChanged();
  RefreshSecInfo();
}

void TfrmTransElemSecSettlA::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmTransElemSec::SecurityChanged(secRow, orderMethods);
  RefreshSecInfo();
}

void TfrmTransElemSecSettlA::SecurityModified() {
  TfrmTransElemSec::SecurityModified();
  if (fShowRemarks && Dialog()->ControlsInitialized()) RefreshSecInfo();
}

void TfrmTransElemSecSettlA::RefreshSecInfo() {
  TdlgBaseTE* dialog = Dialog();
  const TVynRecord* row = dialog->CurrentSecRow();
  if (!row) return SettleCode->clear();
  const std::int64_t methods = dialog->CurrentOrderMethods();
  const TVynRecord* codeRow = fSettleCodeFrame ? fSettleCodeFrame->CurrentRow() : nullptr;
  const QString code = codeRow ? codeRow->AsString("SETTLECODE") : CurrentSettleCode();

  QString line;
  if (fShowNominal || row->AsString("QUOTEBASIS") == "F") {
    const double faceValue = dialog->Market()->GetFaceValueAndAccruedInt(row, false, 0, code).FaceValue;
    const QString unit = CurrencyAfterAmount(*row);
    line = Format(fFaceValuePrompt, FormatFloat(",0.#########", faceValue) + u' ' + unit);
  }
  if (fShowSettleCode || (methods & OwnSettlementMethods) == 0) AppendPart(line, Format(fSettleCodePrompt, code));
  if (fShowCurrencyID) AppendPart(line, Format(fCurrencyIDPrompt, VarToStr(row->Lookup("CURRENCYID"))));
  if (fShowRemarks) {
    const QString remarks = row->Table()->Columns().Find("REMARKS") ? row->AsString("REMARKS") : QString();
    if (!remarks.isEmpty()) AppendPart(line, fRemarksPrompt.isEmpty() ? remarks : Format(fRemarksPrompt, remarks));
  }
  SettleCode->setText(line);
}

}  // namespace salvent
