#include "store/views/VynOrder.h"

#include <algorithm>

#include "store/tables/VynTable.h"
#include "store/types/VynSplit.h"

namespace salvent {
namespace {

struct TSuffix {
  QStringView Text;
  TVynSortOption Option;
};

/// In canonical order.
constexpr TSuffix SuffixMap[] = {{u" nocase", soNoCase}, {u" desc", soDescending}, {u" nolook", soNoLookup}};

}  // namespace

QString AnalyzeOptions(const QString& item, TVynSortOptions& options) {
  options = {};
  for (QString name = Trim(item);;) {
    const auto* suffix = std::ranges::find_if(SuffixMap, [&](TSuffix known) { return EndsText(known.Text, name); });
    if (suffix == std::end(SuffixMap)) return name;
    options += suffix->Option;
    name = Trim(name.chopped(suffix->Text.size()));
  }
}

QString AppendSuffixes(const QString& name, TVynSortOptions options) {
  QString item = Trim(name);
  for (const auto& [text, option] : SuffixMap) {
    if (options.Has(option)) item += text;
  }
  return item;
}

QString NormalizeOrder(const QString& orderBy) {
  QStringList items = Split(orderBy, u',');
  for (QString& item : items) {
    TVynSortOptions options;
    const QString name = AnalyzeOptions(item, options);
    item = AppendSuffixes(name, options);
  }
  return items.join(u',');
}

TVynOrderColumnList::TVynOrderColumnList(const TVynTable& table, const QString& orderBy) {
  for (const QString& item : Split(orderBy, u',')) {
    TVynSortOptions options;
    TVynColumn* column = table.Columns().GetName(AnalyzeOptions(item, options));
    Append(column, options);
  }
}

TVynOrderColumnList::TVynOrderColumnList(const TVynTable& table) {
  for (TVynColumn* column : table.Columns()) fItems.push_back({column});
}

void TVynOrderColumnList::Append(TVynColumn* column, TVynSortOptions options) {
  const bool caseless = VynTextTypes.Has(column->DataType()) && (options.Has(soNoCase) || !column->CaseSensitive());
  fItems.push_back({column, caseless, options.Has(soDescending)});
}

int TVynOrderColumnList::IndexOf(const TVynItem* column) const {
  const auto found = std::ranges::find_if(fItems, [=](const TVynOrderColumn& item) { return item.Column == column; });
  return found == end() ? -1 : static_cast<int>(found - begin());
}

TVynIndexMatch TVynOrderColumnList::Match(const TVynOrderColumnList& other, int count) const {
  if (count < 0) count = other.Count();
  if (count < 1 || count > Count() || count > other.Count()) return imNothing;
  const bool reverse = fItems[0].Descends != other[0].Descends;
  const bool matches = std::equal(begin(), begin() + count, other.begin(), [=](const auto& a, const auto& b) {
    return a.Column == b.Column && a.Caseless == b.Caseless && (a.Descends != b.Descends) == reverse;
  });
  return !matches ? imNothing : reverse ? imReverse : imDirect;
}

}  // namespace salvent
