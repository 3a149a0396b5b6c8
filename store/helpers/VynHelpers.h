#pragma once

#include <QStringList>

#include "store/VynData.h"

namespace salvent {

enum class TVynTableAttributeOption { taRequired, taOptional };
using enum TVynTableAttributeOption;

enum class TVynColumnAttributeOption { caRequired, caOptional };
using enum TVynColumnAttributeOption;

/// Runs `write` on a row in whatever state: one that is new or being edited as it is, any other in an edit of its own.
template <class Write>
void WriteToRow(TVynRecord& row, Write&& write) {
  row.RowState() == rsRegular ? row.Modify(write) : write();
}

/// A typed wrapper of one table, which it must not outlive.
class TBaseTableHelper {
public:
  TBaseTableHelper(TVynStore& store, TVynTable* table) : fStore(store), fTable(table) {}
  virtual ~TBaseTableHelper() = default;
  Q_DISABLE_COPY_MOVE(TBaseTableHelper)

  TVynStore& Store() const { return fStore; }
  /// Null when an optional table is missing.
  TVynTable* Table() const { return fTable; }
  bool Exists() const { return fTable != nullptr; }
  /// The record with this primary key; null without one, or without the table.
  TVynRecord* FindByKey(TVynValueSpan key) const { return fTable ? fTable->Records().Find(key) : nullptr; }

  // These need the table.
  virtual void BeginUpdate(bool clear);
  virtual void EndUpdate() { fTable->UnlockControls(); }
  bool IsEmpty() const { return fTable->Records().IsEmpty(); }

private:
  TVynStore& fStore;
  TVynTable* fTable;
};

/// Binds a table and its columns by name, once. Alternative names are separated by "," or ";".
///
///     struct TBoardsTable : TNamedTableHelper {
///       explicit TBoardsTable(TVynStore& store) : TNamedTableHelper(store, "BOARDS") {}
///       TVynColumn* cBoardID = Bind("BOARDID");
///       TVynColumn* cOrderMethods2 = Bind("ORDERMETHODS2", caOptional);
///     };
class TNamedTableHelper : public TBaseTableHelper {
public:
  /// Binds `table` if given, else the first of the names that the store has. Throws NameNotFound for a required
  /// table that is missing; an optional one leaves every column null.
  TNamedTableHelper(TVynStore& store, const QString& names, TVynTableAttributeOption option = taRequired,
                    TVynTable* table = nullptr);

  /// Throws NameNotFound unless the table is bound.
  void Need() const;
  /// Also demands optional columns, given by their names as they were bound.
  void Need(const QStringList& columns) const;

protected:
  /// The first of the columns that the table has. Throws NameNotFound when a required one is missing.
  TVynColumn* Bind(const QString& names, TVynColumnAttributeOption option = caRequired) const;

private:
  QString fTableNames;
};

}  // namespace salvent
