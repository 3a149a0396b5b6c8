#include "admin/dialogs/FullCoveredDialogs.h"

#include "engine/UlmarManager.h"
#include "settings/access/AccessManager.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {
namespace {

QString YesNo(bool yes) {
  return yes ? "Y" : "N";
}

/// The flag that the action passed, when it passed one.
void ShowFlag(QCheckBox* check, const TVynParams& params, const char* name) {
  const TVynParam* flag = params.Find(name);
  if (flag && VarAssigned(flag->Value())) check->setChecked(VarToStr(flag->Value()).startsWith('Y'));
}

}  // namespace

TdlgFirmFullCovered::TdlgFirmFullCovered(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Trading Without Full Pre-funding for Firm");
  frmFirm->SetListMode(lmFirm);
  SetContent(Column{frmFirm, FullCovered});
}

void TdlgFirmFullCovered::FormCreate() {
  TdlgBaseTE::FormCreate();
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
}

void TdlgFirmFullCovered::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  ShowFlag(FullCovered, params, "FULLCOVEREDFLAG");
}

void TdlgFirmFullCovered::GatherParams(TVynParams& params) {
  TdlgBaseTE::GatherParams(params);
  params.Put("FULLCOVEREDFLAG", YesNo(FullCovered->isChecked()));
}

TdlgBankAccFullCovered::TdlgBankAccFullCovered(const TTransDialogArgs& args) : TdlgBankAccFlag(args) {
  SetCaption("Trading Without Full Pre-funding for ${Bankacc} Account ");
  BindFlag(FullCoveredBuy, "FULLCOVEREDBUY");
  SetContent(Column{frmBankAcc, FullCoveredBuy});
}

TdlgTrdAccFullCovered::TdlgTrdAccFullCovered(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Prohibition of Short Selling");
  SetContent(Column{frmTrdAcc, FullCoveredSell});
}

void TdlgTrdAccFullCovered::FormCreate() {
  fAdminMode = AccessManager().MemberOf("Admins");
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
  if (!fAdminMode) frmTrdAcc->SetClearingFirmID(Manager()->FirmID());
  TdlgBaseTE::FormCreate();
}

void TdlgTrdAccFullCovered::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  ShowFlag(FullCoveredSell, params, "FULLCOVEREDSELL");
}

void TdlgTrdAccFullCovered::GatherParams(TVynParams& params) {
  TdlgBaseTE::GatherParams(params);
  if (frmTrdAcc->Lookup()->isHidden()) params.Delete("FIRMID");
  params.Put("FULLCOVEREDSELL", YesNo(FullCoveredSell->isChecked()));
}

}  // namespace salvent
