#include "ui/transactions/dialogs/SetFirmLimitExternalDialog.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "settings/profile/TEProfile.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

constexpr TText ConfirmSetLimit1{"ConfirmSetLimit1", "change firm external limit by money"};

}  // namespace

TdlgTransSetFirmLimitExternal::TdlgTransSetFirmLimitExternal(const TTransDialogArgs& args)
    : TdlgPacketFirmTE(args, &TTradingOptions::NamesInsteadOfIds) {
  SetCaption("Set External Firm Limit by Money");
  Limit->Limit->setText("Internal limit:");
  SetContent(Column{Field(Firm, edFirm), frmFirm, frmBankAccId, Limit});
}

QString TdlgTransSetFirmLimitExternal::ConfirmPrompt() {
  return ConfirmSetLimit1();
}

void TdlgTransSetFirmLimitExternal::FormCreate() {
  TdlgPacketFirmTE::FormCreate();
  Limit->SetExternalLimit(true);
  Limit->SetLimitName = "LIMIT1SET";
  Limit->SetFormatOfMarkets(Manager()->MarketType());
  FitToField(Limit->ActiveEdit(), DefaultTransName(), Limit->LimitParam());
}

void TdlgTransSetFirmLimitExternal::SetupFocus() {
  TdlgPacketFirmTE::SetupFocus();
  Limit->ActiveEdit()->setFocus();
}

}  // namespace salvent
