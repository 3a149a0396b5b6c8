#include "market/accounts/OrderAccount.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "market/accounts/DefaultAccount.h"
#include "store/criteria/VynParams.h"
#include "store/model/VynStore.h"
#include "ui/transactions/frames/TransElemFirmFrame.h"
#include "ui/transactions/frames/TransElemTrdAccFrame.h"

namespace salvent {
namespace {

/// The parameter of the firm whose account the order names.
constexpr char AccountFirm[] = "TRDACCFIRMID";

bool ClientCodes(const TKelmaIface* market) {
  return market && market->Options.Has(kmoClientCode);
}

}  // namespace

bool TOrderAccount::ClientCodesInUse(const TdlgBaseTE& dialog) {
  return ClientCodes(dialog.Market());
}

bool TOrderAccount::Prepare(TdlgBaseTE& dialog, TfrmTransElemTrdAcc* element, TfrmTransElemFirm* firm) {
  fOwnFirm = dialog.Manager()->FirmID();
  fFirm = firm;
  if (firm) {
    firm->FirmIDName = AccountFirm;
    firm->SetClearingFirmID(fOwnFirm);
  }
  if (ClientCodesInUse(dialog) || !element) {
    fElement = element;
    return false;
  }
  element->HideAndAdjustRest();
  delete element;
  return true;
}

void TOrderAccount::Start(TdlgBaseTE& dialog) {
  if (!ClientCodesInUse(dialog)) fDefault = new TDefaultAccount(dialog);
}

void TOrderAccount::SetMemberFirm(const QString& firm) {
  if (!fFirm) {
    SetFirmID(firm);
    return;
  }
  const QString member = firm.isEmpty() ? fOwnFirm : firm;
  fFirm->SetClearingFirmID(member);
  fFirm->SetFirmID(member);
}

void TOrderAccount::FrameChanged(const QObject* sender) {
  if (fFirm && sender == fFirm->Lookup()) SetFirmID(fFirm->GetFirmID());
}

void TOrderAccount::SetFirmID(const QString& firm) {
  if (fElement) {
    fElement->SetFirmID(firm);
  } else if (fDefault) {
    fDefault->SetFirmID(firm);
  }
}

bool TOrderAccount::Ready() const {
  return !fDefault || fDefault->IsReady();
}

void TOrderAccount::GatherParams(TVynParams& params) const {
  // An unknown account is left to BeforeExecute(), which names the firm's account.
  if (fDefault && !fDefault->GetAccount().isEmpty()) params.Put("ACCOUNT", fDefault->GetAccount()).SetVisible(false);
}

void TOrderAccount::BeforeExecute(TVynParams& params) {
  const TUlmarManager* manager = TUlmarManager::Instance();
  if (manager && !ClientCodes(manager->Market())) EnsureAccount(params);
}

void TOrderAccount::NameAccountFirm(TVynParams& params) {
  const TUlmarManager* manager = TUlmarManager::Instance();
  const TVynTable* accounts = manager ? manager->Store().Tables().Find("TRDACC") : nullptr;
  if (!accounts || params.Find(AccountFirm)) return;
  const QString firm = FirmOfAccount(*accounts, VarToStr(params.Get("ACCOUNT")));
  if (!firm.isEmpty()) params.Put(AccountFirm, firm);
}

}  // namespace salvent
