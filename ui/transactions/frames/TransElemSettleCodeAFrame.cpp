#include "ui/transactions/frames/TransElemSettleCodeAFrame.h"

#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/utils/Utils.h"
#include "platform/DateTime.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/TransElemRepoFrames.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {

TfrmTransElemSettleCodeA::TfrmTransElemSettleCodeA(QWidget* owner) : TfrmTransElemSettleCode(owner) {
  SetLayout(Column{Field(SettleCode, Row{Width(lcSettleCode, 16), QuerySecSettleCodes}), Field(nullptr, SettleDate)});
}

void TfrmTransElemSettleCodeA::InitializeColors() {
  TfrmTransElemSettleCode::InitializeColors();
  SetTextColor(SettleDate, InfoFontColor());
}

void TfrmTransElemSettleCodeA::InitializeControls() {
  TfrmTransElemSettleCode::InitializeControls();
  fSpotDatePrompt = ExtractStrHalf(SettleDate->text(), false);
  fSwapDatePrompt = ExtractStrHalf(SettleDate->text(), true);
  // The line of the date keeps its room while no code is chosen, so that choosing one moves nothing in the dialog.
  const QString date = DateToStr(EncodeDate(2028, 12, 28));
  KeepRoomFor(SettleDate, {Format(fSpotDatePrompt, date), Format(fSwapDatePrompt, date, date)});
  QSizePolicy room = SettleDate->sizePolicy();
  room.setRetainSizeWhenHidden(true);
  SettleDate->setSizePolicy(room);
  SettleDate->clear();
  SettleDate->hide();
}

void TfrmTransElemSettleCodeA::AfterDisplayParams() {
  TfrmTransElemSettleCode::AfterDisplayParams();
  UpdateSecSettleDate();
}

void TfrmTransElemSettleCodeA::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmTransElemSettleCode::FrameChanged(frame, sender);
  const bool term = RepoTermFrame() && frame == RepoTermFrame() && sender == RepoTermFrame()->TermLookup();
  if (term || (frame == this && sender == lcSettleCode)) UpdateSecSettleDate();
}

void TfrmTransElemSettleCodeA::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmTransElemSettleCode::SecurityChanged(secRow, orderMethods);
  UpdateSecSettleDate();
}

void TfrmTransElemSettleCodeA::UpdateSecSettleDate() {
  TdlgBaseTE* dialog = Dialog();
  if (dialog->Initializing()) return;
  const TVynRecord* sec = dialog->EffectiveSecRow();
  QString text;
  if (const TfrmTransElemRepo2* repo = RepoTermFrame()) {
    bool number = false;
    const int term = VarToStr(repo->TermLookup()->Value()).toInt(&number);
    const ISecSettleCodes* service = dialog->Market() ? dialog->Market()->SecSettleCodes.get() : nullptr;
    const TVynTable* table = service ? service->SSCTable() : nullptr;
    const Variant code = lcSettleCode->KeyValue();
    if (sec && VarAssigned(code) && number && term >= 0 && table && !table->Records().IsEmpty()) {
      const TVynRecord* row = service->Find(dialog->EffectiveBoard(), dialog->EffectiveSec(), code, term);
      if (row) text = Format(fSpotDatePrompt, row->Format(SecondLegSettleDate ? "SETTLEDATE2" : "SETTLEDATE"));
    }
  } else if (const TVynRecord* row = CurrentRow()) {
    const QString date = DateToStr(row->AsDate("SETTLEDATE"));
    const TSecuritiesTable* securities = dialog->Market() ? dialog->Market()->SecuritiesTable.get() : nullptr;
    if (sec && securities && securities->InstrType(sec) == u'W') {
      text = Format(fSwapDatePrompt, DateToStr(sec->AsDate("SETTLEDATE1")), date);
    } else {
      text = Format(fSpotDatePrompt, date);
    }
  }
  SettleDate->setText(text);
  SettleDate->setVisible(!text.isEmpty());
}

}  // namespace salvent
