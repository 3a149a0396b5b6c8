#include "edition/tables/SecurityPairs.h"

#include <algorithm>
#include <vector>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/model/MessageObserver.h"

namespace salvent {
namespace {

constexpr int PairSize = 9;
constexpr int SuffixSize = 12;

/// What the pair and the suffix are made of, each null where the table lacks it.
struct TNamingColumns {
  const TVynColumn* FaceUnit = nullptr;
  const TVynColumn* Currency = nullptr;
  const TVynColumn* Code = nullptr;
};

QString TextOf(const TVynRecord& row, const TVynColumn* column) {
  return column ? row.AsString(column).trimmed() : QString();
}

/// The base currency and the quote currency, or else the code up to its first "_".
QString PairOf(const TVynRecord& security, const TNamingColumns& columns) {
  const QString base = TextOf(security, columns.FaceUnit);
  const QString quote = TextOf(security, columns.Currency);
  const QString pair =
      !base.isEmpty() && !quote.isEmpty() ? base + quote : TextOf(security, columns.Code).section('_', 0, 0);
  return pair.left(PairSize);
}

/// What follows the first "_" of the code.
QString SuffixOf(const TVynRecord& security, const TNamingColumns& columns) {
  return TextOf(security, columns.Code).section('_', 1).left(SuffixSize);
}

}  // namespace

void TSecurityPairs::OnKelmaStoreCreate(TVynStore&) {
  TKelmaMessage* securities = UlmarManager().Market() ? UlmarManager().Market()->SecTable : nullptr;
  if (!securities || !securities->VynTable) return;
  const TVynColumnList& table = securities->VynTable->Columns();
  TVynColumn* pair = table.Find("PAIR_CODE");
  TVynColumn* suffix = table.Find("PAIR_SUFFIX");
  if (!pair || !suffix) return;

  const TNamingColumns columns{table.Find("FACEUNIT"), table.Find("CURRENCYID"), table.Find("SECCODE")};
  std::vector<const TVynColumn*> sources;
  for (const TVynColumn* column : {columns.FaceUnit, columns.Currency, columns.Code}) {
    if (column) sources.push_back(column);
  }
  // A named row keeps its names until an update changes what they are made of; most updates carry prices only.
  const auto name = [pair, suffix, columns, sources](TKelmaMessage*, TVynRecord* row, TUpdateReason reason,
                                                     TUpdateMoment moment, std::uint32_t) {
    if (moment == umAfter || !row) return;
    const auto changed = [row](const TVynColumn* column) { return row->IsChanged(column); };
    if (reason == urUpdate && !row->GetIsNullC(pair) && std::ranges::none_of(sources, changed)) return;
    row->SetDataC(pair, PairOf(*row, columns));
    row->SetDataC(suffix, SuffixOf(*row, columns));
  };
  securities->AppendObserver(std::make_shared<TMessageObserver>(name, true));
}

}  // namespace salvent
