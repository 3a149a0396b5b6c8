#include "ui/transactions/dialogs/SetFirmLimitExternalDialog.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

constexpr TText ConfirmSetLimit1{"ConfirmSetLimit1", "change firm external limit by money"};

}  // namespace

TdlgTransSetFirmLimitExternal::TdlgTransSetFirmLimitExternal(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Set External Firm Limit by Money");
  Ok->setText("OK");
  Cancel->setText("Close");
  Limit->Limit->setText("Internal limit:");
  QFont bold = edFirm->font();
  bold.setBold(true);
  edFirm->setFont(bold);
  edFirm->setTextFormat(Qt::PlainText);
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
  const TVynMarketTypes markets = Manager()->MarketType();
  if (markets.Has(mktEquities) || markets.Has(mktCurrency) || markets.Has(mktClearing)) Limit->SetFormat(nefFixed);
}

void TdlgTransSetFirmLimitExternal::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  if (Mode() == dmPacket) return;
  fFirmId = VarToStr(params.Get("FIRMID"));
  QString shown = fFirmId;
  if (Settings().Profile().NamesInsteadOfIds) {
    const TVynTable* positions = Store()->Tables().Find("POSITIONS");
    const TVynColumn* firm = positions ? positions->Columns().Find("FIRMID") : nullptr;
    const TVynColumn* name = firm && firm->IsLookupKey() ? firm->TargetField() : nullptr;
    if (const TVynRecord* row = name ? name->Table()->Records().Find({fFirmId}) : nullptr) shown = row->AsString(name);
  }
  edFirm->setText(shown);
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
