#include "risk/positions/BankAccIDCalculator.h"

#include "engine/model/KelmaIface.h"
#include "engine/model/KelmaMessage.h"
#include "engine/model/MessageObserver.h"
#include "platform/Exceptions.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

TKelmaMessage& FindTeTable(const TKelmaIface& market, const QString& tableName) {
  TKelmaMessage* table = market.Tables.Find(tableName);
  if (!table) throw Exception(QString("TBankAccIDCalculator: TE table %1 not found").arg(tableName));
  return *table;
}

}  // namespace

bool TBankAccIDCalculator::NeededForTable(const TKelmaIface& market, const QString& tableName) {
  return FindTeTable(market, tableName).Output.FieldIndex("BANKACCID") < 0;
}

TBankAccIDCalculator::TBankAccIDCalculator(TKelmaIface& market, TVynTable& table) {
  const TVynTable* trdAccs = table.Columns().GetTable("TRDACC");
  fColumns = std::make_shared<const TColumns>(TColumns{.cFirm = table.Columns().GetName("FIRMID"),
                                                       .cTrdAcc = table.Columns().GetName("ACCOUNT"),
                                                       .cBankAcc = table.Columns().GetName("BANKACCID"),
                                                       .fTrdAccs = trdAccs,
                                                       .cTrdAccsBankAcc = trdAccs->Columns().GetName("BANKACCID")});
  // It has no say in whether the table is kept current.
  fObserver = std::make_shared<TMessageObserver>(
      TUpdateEvent([columns = std::weak_ptr(fColumns)](TKelmaMessage*, TVynRecord* row, TUpdateReason reason,
                                                       TUpdateMoment moment, std::uint32_t) {
        const auto alive = columns.lock();
        if (alive && reason == urInsert && moment == umBefore && row) Handle(*alive, *row);
      }),
      TRefreshEvent([](TKelmaMessage*, std::int64_t) { return false; }));
  FindTeTable(market, table.Name()).AppendObserver(fObserver);
}

void TBankAccIDCalculator::Handle(TVynRecord& row) const {
  Handle(*fColumns, row);
}

void TBankAccIDCalculator::Handle(const TColumns& columns, TVynRecord& row) {
  const TVynRecord* account =
      columns.fTrdAccs->Records().Find({row.GetDataC(columns.cTrdAcc), row.GetDataC(columns.cFirm)});
  if (account) {
    row.CopyValueC(columns.cBankAcc, account, columns.cTrdAccsBankAcc);
  } else {
    row.SetNullC(columns.cBankAcc);
  }
}

}  // namespace salvent
