#pragma once

#include <memory>

#include <QString>

namespace salvent {

class TKelmaIface;
class TVynColumn;
class TVynRecord;
class TVynTable;
class IMessageObserver;

/// Fills the BANKACCID column of a table whose engine rows carry a firm and a trading account but no bank account:
/// each row that arrives gets the bank account of its trading account in TRDACC, or null. A row keeps what it got.
class TBankAccIDCalculator {
public:
  /// Whether the engine's description of the table lacks BANKACCID. Throws for a table that the interface lacks.
  static bool NeededForTable(const TKelmaIface& market, const QString& tableName);

  /// Throws NameNotFound for a missing column or a missing TRDACC.
  TBankAccIDCalculator(TKelmaIface& market, TVynTable& table);

  void Handle(TVynRecord& row) const;

private:
  struct TColumns {
    const TVynColumn* cFirm;
    const TVynColumn* cTrdAcc;
    const TVynColumn* cBankAcc;
    const TVynTable* fTrdAccs;
    const TVynColumn* cTrdAccsBankAcc;
  };

  static void Handle(const TColumns& columns, TVynRecord& row);

  /// The observer outlives the calculator in the interface, and drops the rows that come after it.
  std::shared_ptr<const TColumns> fColumns;
  std::shared_ptr<IMessageObserver> fObserver;
};

}  // namespace salvent
