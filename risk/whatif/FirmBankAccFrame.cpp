#include "risk/whatif/FirmBankAccFrame.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "market/accounts/DefaultAccount.h"
#include "risk/calculator/LackOfData.h"
#include "risk/positions/PositionsModule.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {
namespace {

constexpr TText LoadingPrompt{"TransElemFirmBankAcc", "LoadingPrompt", "loading..."};
/// Shown when the positions of the firm could not be loaded, as when the session has ended.
constexpr TText NotLoadedPrompt{"TransElemFirmBankAcc", "NotLoadedPrompt", "not loaded"};

}  // namespace

TfrmTransElemFirmBankAcc::TfrmTransElemFirmBankAcc(QWidget* owner) : TfrmTransElemFirm(owner) {
  lcBankAcc->SetStyle(lcsDropDownList);
  lcBankAcc->SetKeyField("BANKACCID");
  lcBankAcc->SetListFields("BANKACCID;DESCRIPTION");
  lcBankAcc->SetSortable(true);
  lcBankAcc->ChangeDelay = 200;
  lcBankAcc->AutoDropDownCount = true;
  lcBankAcc->setEnabled(false);
  LayOut({Field(BankAcc, Width(lcBankAcc, 20))});
  fLoadingPrompt = LoadingPrompt();
  fPositions = TmdlPositions::Find();
}

TfrmTransElemFirmBankAcc::~TfrmTransElemFirmBankAcc() = default;

QString TfrmTransElemFirmBankAcc::BankAccKey() const {
  return VarToStr(lcBankAcc->KeyValue());
}

void TfrmTransElemFirmBankAcc::InitializeControls() {
  if (!IsAdministrator()) {
    Firm->hide();
    lcFirm->hide();
  }
  fAccount = std::make_unique<TDefaultAccount>(*Dialog());
  // The frame owns it: the dialog, whose child it is made, would free it first once the frame has moved into the
  // scrolling body of a dialog too large for its screen.
  fAccount->setParent(this);
  RegisterAsActionClient();
  TfrmTransElemFirm::InitializeControls();
  fBankAccTable = Dialog()->Store()->Tables().Find("RISK_BANKACC");
  if (!fBankAccTable) fBankAccTable = Dialog()->Store()->Tables().Find("BANKACC");
}

void TfrmTransElemFirmBankAcc::FinalizeControls() {
  TfrmTransElemFirm::FinalizeControls();
  FreeVynLookup(lcBankAcc);
  fFilter.reset();
}

void TfrmTransElemFirmBankAcc::DisplayParams(TVynParams& params) {
  QString firm = IsAdministrator() ? VarToStr(params.Get("FIRMID")) : QString();
  if (firm.isEmpty()) firm = Dialog()->Manager()->FirmID();
  if (fFirm.isEmpty()) {
    fBankAccID = VarToStr(params.Get("BANKACCID"));
    SetFirmID(firm);
    SelectFirm(firm);
  } else {
    TfrmTransElemFirm::DisplayParams(params);
  }
}

void TfrmTransElemFirmBankAcc::FirmChanged() {
  const QString firm = GetFirmID();
  if (!firm.isEmpty() || IsAdministrator()) SelectFirm(firm);
}

void TfrmTransElemFirmBankAcc::SelectFirm(const QString& firm) {
  if (firm == fFirm && (fFutures || firm.isEmpty())) return;
  fFirm = firm;
  lcBankAcc->SetKeyValue(Variant());
  lcBankAcc->SetListSource(nullptr);
  fNeedToSelectBankAcc = false;
  lcBankAcc->setEnabled(!firm.isEmpty());
  if (!firm.isEmpty()) {
    fAccount->SetFirmID(firm);
    if (fPositions && fPositions->GetPositionLoader()) {
      fFutures = fPositions->GetPositionLoader()->LoadPositions(firm, true);
      lcBankAcc->setPlaceholderText(fLoadingPrompt);
      fNeedToFilterBankAccs = true;
    }
  } else {
    fFutures.reset();
  }
  TfrmTransElemFirm::FirmChanged();
}

void TfrmTransElemFirmBankAcc::UpdateActions() {
  TfrmTransElemFirm::UpdateActions();
  if (fNeedToFilterBankAccs && fFutures && fFutures->Ready()) FilterBankAccs();
  if (fNeedToFilterBankAccs && fFutures && fFutures->Failed()) {
    fNeedToFilterBankAccs = false;
    lcBankAcc->setPlaceholderText(NotLoadedPrompt());
  }
  if (fNeedToSelectBankAcc) SelectBankAcc();
}

void TfrmTransElemFirmBankAcc::FilterBankAccs() {
  fNeedToFilterBankAccs = false;
  lcBankAcc->setPlaceholderText({});
  if (!fBankAccTable) return;
  if (!fFilter) fFilter = std::make_unique<TParamsFilter>(fBankAccTable);
  fFilter->Setup({{"FIRMID", fFirm}});
  lcBankAcc->SetListSource(fBankAccTable->Select(
      "BANKACCID", {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = AcceptBankAcc(row); }));
  fNeedToSelectBankAcc = true;
  SelectBankAcc();
}

void TfrmTransElemFirmBankAcc::SelectBankAcc() {
  // The view is built once the store gets round to it.
  const TVynView* list = lcBankAcc->ListSource();
  if (!list || list->Records().Count() == 0) return;
  fNeedToSelectBankAcc = false;
  if (!fBankAccID.isEmpty() && ListHolds(lcBankAcc, fBankAccID)) {
    lcBankAcc->SetKeyValue(fBankAccID);
  } else {
    lcBankAcc->SetKeyValue(list->Records()[0]->GetDataN("BANKACCID"));
  }
  fBankAccID.clear();
}

bool TfrmTransElemFirmBankAcc::AcceptBankAcc(const TVynRecord* row) const {
  if (!fFilter->Match(row) || !fPositions || !fPositions->Data()) return false;
  try {
    return fPositions->Data()->CanCalculateBankAcc(row, true);
  } catch (const ELackOfData&) {
    return false;
  }
}

bool TfrmTransElemFirmBankAcc::IsReady(bool checkFirmAndBankAcc) const {
  if (checkFirmAndBankAcc && (fFirm.isEmpty() || BankAccKey().isEmpty())) return false;
  const TVynRecord* bankAcc = lcBankAcc->CurrentRow();
  if (bankAcc && bankAcc->AsString("FIRMID") != fFirm) return false;
  if (!fAccount || !fAccount->IsReady()) return false;
  if (!fPositions || !fPositions->Positions() || !fPositions->Positions()->Ready()) return false;
  return fFutures && fFutures->Ready();
}

}  // namespace salvent
