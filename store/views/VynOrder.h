#pragma once

#include <vector>

#include <QString>

#include "store/VynFwd.h"
#include "store/types/VynTypes.h"

// An order text is a comma-separated list of column names, each perhaps followed by " nocase", " desc" and " nolook".
namespace salvent {

/// The column name of one item of an order text, and its options.
QString AnalyzeOptions(const QString& item, TVynSortOptions& options);
/// One item of an order text in its canonical form.
QString AppendSuffixes(const QString& name, TVynSortOptions options);
/// The canonical form of an order text. Names aren't checked.
QString NormalizeOrder(const QString& orderBy);

/// How one order serves another: not at all, as it is, or read backwards.
enum class TVynIndexMatch { imNothing, imDirect, imReverse };
using enum TVynIndexMatch;

struct TVynOrderColumn {
  TVynColumn* Column;
  bool Caseless = false;
  bool Descends = false;
};

/// An order text, parsed against a table.
class TVynOrderColumnList {
public:
  TVynOrderColumnList() = default;
  /// Throws NameNotFound for an item that isn't a column.
  TVynOrderColumnList(const TVynTable& table, const QString& orderBy);
  /// All the columns of the table, ascending.
  explicit TVynOrderColumnList(const TVynTable& table);

  int Count() const { return static_cast<int>(fItems.size()); }
  bool IsEmpty() const { return fItems.empty(); }
  const TVynOrderColumn& operator[](int index) const { return fItems[index]; }
  auto begin() const { return fItems.begin(); }
  auto end() const { return fItems.end(); }
  /// -1 when the column isn't part of the order.
  int IndexOf(const TVynItem* column) const;
  void Append(TVynColumn* column, TVynSortOptions options = {});

  /// How this order serves the first `count` columns (-1 for all) of another.
  TVynIndexMatch Match(const TVynOrderColumnList& other, int count = -1) const;

private:
  std::vector<TVynOrderColumn> fItems;
};

}  // namespace salvent
