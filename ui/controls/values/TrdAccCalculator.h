#pragma once

#include "store/VynFwd.h"
#include "store/model/VynPointer.h"

namespace salvent {

/// Fills the columns that the terminal adds to a table of trading accounts: CLEARINGBANKACCID, and FIRSTLEVEL, which
/// says whether the account is its own clearing account.
class TTrdAccCalculator {
public:
  /// `bankAccounts` may be null. Throws NameNotFound when the accounts lack FIRMID, TRDACCID or BANKACCID.
  void Initialize(TVynTable& accounts, TVynTable* bankAccounts);
  /// The record must be open to writes.
  void Calculate(TVynRecord* row) const;

private:
  TVynColumn* cFirm = nullptr;
  TVynColumn* cClearFirm = nullptr;
  TVynColumn* cTrdAcc = nullptr;
  TVynColumn* cClearTrdAcc = nullptr;
  TVynColumn* cBankAcc = nullptr;
  TVynColumn* cClearBankAcc = nullptr;
  TVynColumn* cFirstLevel = nullptr;
  /// Of the bank accounts, which may belong to another session.
  TVynPointer<TVynColumn> cBankAccClearID;
};

}  // namespace salvent
