#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "store/VynData.h"

namespace salvent {

/// A table made from a line of text, with rows.
///
///     TestTable prices("CODE key, PRICE, NAME char 8", {{"a", 1}, {"b", 2}});
///
/// A column is its name, then any of: "key"; a type (bool, short, small, int, int64, byte, word, cardinal, uint64,
/// char, double, currency, datetime, date, time, text, wide, memo, fixed, custom); a length. Without a type it takes
/// that of its first value in the rows, or int. Rows are named by the value of the first column.
class TestTable {
public:
  using Rows = std::vector<std::vector<Variant>>;

  /// A table "T" that stands alone.
  explicit TestTable(const QString& columns, const Rows& rows = {});
  /// A table of the store. It goes when either this object or the store does.
  TestTable(TVynStore& store, const QString& name, const QString& columns, const Rows& rows = {});

  TVynTable* get() const { return fTable.get(); }
  TVynTable* operator->() const { return get(); }
  TVynTable& operator*() const { return *get(); }
  TVynColumn* Column(const QString& name) const { return fTable->Columns().GetName(name); }

  /// A view that lives as long as the table.
  TVynView* View(const QString& orderBy = {}, const QString& filter = {}) const;
  /// Throws when there is no such row.
  TVynRecord* Row(const Variant& first) const;
  Variant Get(const Variant& first, const QString& column) const { return Row(first)->GetDataN(column); }
  /// Edits and posts.
  void Set(const Variant& first, const QString& column, const Variant& value) const;

private:
  void Build(const QString& columns, const Rows& rows) const;

  TVynOwned<TVynTable> fTable;
};

/// A column's values, row by row, for `EXPECT_THAT(ValuesOf(view, "CODE"), ElementsAre("a", "b"))`.
std::vector<Variant> ValuesOf(const TVynView* view, const QString& column);
std::vector<Variant> ValuesOf(const TVynTable* table, const QString& column);

/// The message of the store error that the action throws; empty when it throws nothing.
QString VynErrorOf(const std::function<void()>& action);

}  // namespace salvent
