#pragma once

#include <cstdint>

#include "store/helpers/VynHelpers.h"

namespace salvent {

class TAlgoStorage;
class TUlmarManager;

/// A table of the algo store, bound by name; a missing table or column is an error.
class TAlgoTableHelper : public TNamedTableHelper {
public:
  TAlgoTableHelper(TAlgoStorage& storage, const QString& table);

  TAlgoStorage& Storage() const { return fStorage; }

private:
  TAlgoStorage& fStorage;
};

/// The algo orders.
struct TAlgoOrdersTable : TAlgoTableHelper {
  explicit TAlgoOrdersTable(TAlgoStorage& storage) : TAlgoTableHelper(storage, "ALGOORDERS") {}

  /// Null when there is no such order.
  TVynRecord* FindOrder(std::int64_t orderNo) const;

  TVynColumn* cOrderNo = Bind("ALGOORDERNO");
  TVynColumn* cBoard = Bind("SECBOARD");
  TVynColumn* cSec = Bind("SECCODE");
  TVynColumn* cBuySell = Bind("BUYSELL");
  TVynColumn* cMktLimit = Bind("MKTLIMIT");
  TVynColumn* cUserID = Bind("USERID");
};

/// The orders that the algo orders have placed, one row for each iteration.
struct TAlgoOrderItersTable : TAlgoTableHelper {
  explicit TAlgoOrderItersTable(TAlgoStorage& storage) : TAlgoTableHelper(storage, "ALGOITERATIONS") {}

  TVynColumn* cOrderNo = Bind("ALGOORDERNO");
  TVynColumn* cIterNo = Bind("ALGOITERATIONNO");
};

/// The typed tables of the algo session's store, which live as long as that store does. At most one is current.
class TAlgoStorage {
public:
  TAlgoStorage(TVynStore& store, TUlmarManager* manager, bool isAdmin);
  ~TAlgoStorage();
  Q_DISABLE_COPY_MOVE(TAlgoStorage)

  /// Null while there is none.
  static TAlgoStorage* Instance();

  TVynStore& Store() const { return fStore; }
  TUlmarManager* Manager() const { return fManager; }
  bool IsAdmin() const { return fIsAdmin; }
  TAlgoOrdersTable& AlgoOrders() const { return *fAlgoOrders; }
  TAlgoOrderItersTable& AlgoOrderIters() const { return *fAlgoOrderIters; }

private:
  TVynStore& fStore;
  TUlmarManager* fManager;
  bool fIsAdmin;
  std::unique_ptr<TAlgoOrdersTable> fAlgoOrders;
  std::unique_ptr<TAlgoOrderItersTable> fAlgoOrderIters;
};

/// The current storage, or null.
inline TAlgoStorage* AlgoStorage() {
  return TAlgoStorage::Instance();
}

/// The long text of a column's value: the description of an enumeration's item, else the value itself as text.
QString GetLongEnum(const TVynColumn* column, const Variant& value);

}  // namespace salvent
