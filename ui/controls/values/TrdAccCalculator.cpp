#include "ui/controls/values/TrdAccCalculator.h"

#include "store/VynData.h"
#include "store/criteria/RecordParams.h"

namespace salvent {

void TTrdAccCalculator::Initialize(TVynTable& accounts, TVynTable* bankAccounts) {
  *this = {};
  const TVynColumnList& columns = accounts.Columns();
  cFirm = columns.GetName("FIRMID");
  cTrdAcc = columns.GetName("TRDACCID");
  cBankAcc = columns.GetName("BANKACCID");
  cClearFirm = columns.Find("CLEARINGFIRMID");
  cClearTrdAcc = columns.Find("CLEARINGTRDACCID");
  cClearBankAcc = columns.Find("CLEARINGBANKACCID");
  cFirstLevel = columns.Find("FIRSTLEVEL");
  if (bankAccounts) cBankAccClearID = bankAccounts->Columns().Find("CLEARINGBANKACCID");
}

void TTrdAccCalculator::Calculate(TVynRecord* row) const {
  const bool firstLevel = !cClearFirm || !cClearTrdAcc ||
                          (row->SameValueC(cFirm, row, cClearFirm) && row->SameValueC(cTrdAcc, row, cClearTrdAcc));
  if (cClearBankAcc && firstLevel) {
    row->CopyValueC(cClearBankAcc, row, cBankAcc);
  } else if (cClearBankAcc && cBankAccClearID) {
    const TVynRecord* bankAccount = cBankAccClearID->Table()->Records().Find({row->GetDataC(cBankAcc)});
    if (bankAccount) row->CopyValueC(cClearBankAcc, bankAccount, cBankAccClearID);
  }
  if (cFirstLevel) SetVynChar(row, cFirstLevel, firstLevel ? u'Y' : u'N');
}

}  // namespace salvent
