#pragma once

#include <memory>
#include <span>
#include <vector>

#include "store/model/VynList.h"
#include "store/tables/VynColumn.h"

namespace salvent {

/// Owns the columns of a table and lays out its records: a null bitmap, then a slot at an even offset for each column.
class TVynColumnList final : public TVynNameList<TVynColumn> {
public:
  explicit TVynColumnList(TVynTable& table);

  TVynTable* Table() const { return &fTable; }
  /// Throws NameNotFound when absent; `Find` gives null instead.
  TVynColumn* GetName(QAnyStringView name) const { return ItemByName(name); }
  /// A table of this store, or one named "store:table".
  TVynTable* GetTable(const QString& name) const;

  TVynColumn* Add(std::unique_ptr<TVynColumn> column);
  TVynColumn* Add(const QString& name, TVynDataType dataType);
  /// Adds a foreign key of the same type as the master's key column.
  TVynColumn* Add(const QString& name, const QString& masterTable, const QString& masterField);
  /// Adds a lookup column: it shows `resultField` of the master record whose `lookupField` equals `sourceField`.
  TVynColumn* Add(const QString& name, const QString& lookupTable, const QString& sourceField,
                  const QString& lookupField, const QString& resultField);

  int RecordSize() const { return fRecordSize; }
  /// The roles that some column has; coCalculated only for one that is calculated at each post.
  TVynOccurences Occurences() const { return fOccurences; }
  /// The memo and custom-data columns whose slots hold a counted reference, in table order.
  std::span<TVynColumn* const> CountedColumns() const { return fCounted; }
  /// The columns that don't allow null.
  std::span<TVynColumn* const> RequiredColumns() const { return fRequired; }

private:
  void Route(const TNotification& notification) override;
  QString QualifyName(const QString& name) const override;
  void CheckName(const TVynColumn& column) const override;

  TVynColumn* GetMasterKey(const QString& table, const QString& field) const;
  void ApplyChange(const TNotification& notification);
  void RebuildStructure();
  void CompileExpressions();
  static void Analyse(TVynColumn& column);
  void PlaceLookup(TVynColumn& key, TVynColumn& reference);
  void PlaceSlot(TVynColumn& column);
  void CollectRequired();

  TVynTable& fTable;
  int fRecordSize = 0;
  TVynOccurences fOccurences;
  std::vector<TVynColumn*> fCounted;
  std::vector<TVynColumn*> fRequired;
};

}  // namespace salvent
