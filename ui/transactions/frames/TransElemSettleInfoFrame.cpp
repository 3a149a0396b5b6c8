#include "ui/transactions/frames/TransElemSettleInfoFrame.h"

#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/utils/Utils.h"
#include "platform/DateTime.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/TransElemSettleCodeFrame.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {

TfrmTransElemSettleInfo::TfrmTransElemSettleInfo(QWidget* owner) : TfrmBaseTransElem(owner) {
  // The dates read across the whole column, beneath the labels too, and take a second line only where even that is
  // too narrow, rather than widen the dialog.
  SetLayout(Column{Wrapped(FixingInfo, 24), Wrapped(SettleInfo, 24)});
}

TfrmTransElemSettleInfo::~TfrmTransElemSettleInfo() = default;

void TfrmTransElemSettleInfo::SetReplaceSettleCodeWithSecurityName(bool replace) {
  fReplaceSettleCodeWithSecurityName = replace;
  if (!fSpotPrompt.isEmpty()) UpdateSettleCodeInfo(Dialog()->CurrentSecRow());
}

void TfrmTransElemSettleInfo::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  SetTextColor(FixingInfo, InfoFontColor());
  SetTextColor(SettleInfo, InfoFontColor());
}

void TfrmTransElemSettleInfo::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  fSpotPrompt = ExtractStrHalf(SettleInfo->text(), false);
  fSwapPrompt = ExtractStrHalf(SettleInfo->text(), true);
  fFixing = FixingInfo->text();
  fSettleCodeFrame = Dialog()->FindFrame<TfrmTransElemSettleCode>();
  // Without a settlement code frame the line shows once a security is chosen: it keeps its room while hidden, so that
  // the rows below stay where they are when it shows. Beside that frame it never shows and takes no room.
  QSizePolicy policy = SettleInfo->sizePolicy();
  policy.setRetainSizeWhenHidden(!fSettleCodeFrame);
  SettleInfo->setSizePolicy(policy);
  SettleInfo->clear();
  SettleInfo->hide();
  FixingInfo->hide();
}

void TfrmTransElemSettleInfo::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (frame && frame == fSettleCodeFrame) UpdateSettleCodeInfo(Dialog()->CurrentSecRow());
}

void TfrmTransElemSettleInfo::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  UpdateSettleCodeInfo(secRow);
}

void TfrmTransElemSettleInfo::SettleCodesLoaded(bool, const TVynParams&) {
  UpdateSettleCodeInfo(Dialog()->CurrentSecRow());
}

void TfrmTransElemSettleInfo::UpdateSettleCodeInfo(const TVynRecord* row) {
  const TVynRecord* fixingRow = nullptr;
  bool shown = false;
  if (!row || (fSettleCodeFrame && !fSettleCodeFrame->CurrentRow())) {
    SettleInfo->clear();
  } else if (fSettleCodeFrame) {
    fixingRow = fSettleCodeFrame->CurrentRow();
  } else {
    TKelmaIface* market = Dialog()->Market();
    ISecSettleCodes* service = market ? market->SecSettleCodes.get() : nullptr;
    const Variant code = row->GetDataN("SETTLECODE");
    TDateTime date = 0;
    const TSettleCodesResult result =
        service ? service->GetSettleDate(row, code, Null, date, nullptr, this) : scNotDefined;
    const QString shortName = row->AsString("SHORTNAME");
    if (result == scFound) {
      fixingRow = row;
      QString line = market->SecuritiesTable->InstrType(row) == u'W'
                         ? Format(fSwapPrompt, VarToStr(code), DateToStr(row->AsDate("SETTLEDATE1")), DateToStr(date))
                         : Format(fSpotPrompt, VarToStr(code), DateToStr(date));
      if (fReplaceSettleCodeWithSecurityName) {
        const qsizetype comma = line.indexOf(u',');
        line = shortName + (comma < 0 ? QString() : line.mid(comma));
      }
      SettleInfo->setText(line);
    } else if (fReplaceSettleCodeWithSecurityName) {
      SettleInfo->setText(shortName);
    } else {
      SettleInfo->clear();
    }
    shown = true;
  }

  QString fixing = row && fReplaceSettleCodeWithSecurityName && !shown ? row->AsString("SHORTNAME") : QString();
  const TVynColumn* fixingColumn = fixingRow ? fixingRow->Table()->Columns().Find("FIXINGDATE") : nullptr;
  if (fixingColumn && !fixingRow->GetIsNullC(fixingColumn)) {
    if (!fixing.isEmpty()) fixing += ", ";
    fixing += Format(fFixing, DateToStr(fixingRow->AsDate(fixingColumn)));
  }
  FixingInfo->setText(fixing);
  FixingInfo->setVisible(!fixing.isEmpty());
  SettleInfo->setVisible(!SettleInfo->text().isEmpty());
}

}  // namespace salvent
