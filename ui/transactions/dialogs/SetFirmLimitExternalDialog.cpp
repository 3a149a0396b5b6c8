#include "ui/transactions/dialogs/SetFirmLimitExternalDialog.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {
namespace {

constexpr TText ConfirmSetLimit1{"ConfirmSetLimit1", "change firm external limit by money"};

}  // namespace

TdlgTransSetFirmLimitExternal::TdlgTransSetFirmLimitExternal(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Set External Firm Limit by Money");
  Ok->setText("OK");
  Cancel->setText("Close");
  Limit->Limit->setText("Internal limit:");
  SetBoldValues({edFirm});
  SetContent(Column{Field(Firm, edFirm), frmFirm, frmBankAccId, Limit});
}

QString TdlgTransSetFirmLimitExternal::ConfirmPrompt() {
  return ConfirmSetLimit1();
}

void TdlgTransSetFirmLimitExternal::FormCreate() {
  const bool packet = Mode() == dmPacket;
  Firm->setVisible(!packet);
  edFirm->setVisible(!packet);
  frmFirm->setVisible(packet);
  TdlgBaseTE::FormCreate();
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
  Limit->SetExternalLimit(true);
  Limit->SetLimitName = "LIMIT1SET";
  Limit->SetFormatOfMarkets(Manager()->MarketType());
}

void TdlgTransSetFirmLimitExternal::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  if (Mode() == dmPacket) return;
  fFirmId = VarToStr(params.Get("FIRMID"));
  edFirm->setText(FirmShownName(*Store(), fFirmId));
}

void TdlgTransSetFirmLimitExternal::GatherParams(TVynParams& params) {
  if (Mode() != dmPacket) params.Put("FIRMID", fFirmId);
  TdlgBaseTE::GatherParams(params);
}

void TdlgTransSetFirmLimitExternal::SetupFocus() {
  TdlgBaseTE::SetupFocus();
  Limit->ActiveEdit()->setFocus();
}

}  // namespace salvent
