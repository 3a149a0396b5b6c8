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
/// What the pair and the suffix are made of.
constexpr const char* NamingColumns[] = {"FACEUNIT", "CURRENCYID", "SECCODE"};

QString TextOf(const TVynRecord& row, const char* column) {
  return row.Table()->Columns().Find(column) ? row.AsString(column).trimmed() : QString();
}

}  // namespace

QString TSecurityPairs::PairOf(const TVynRecord& security) {
  const QString base = TextOf(security, "FACEUNIT");
  const QString quote = TextOf(security, "CURRENCYID");
  const QString pair =
      !base.isEmpty() && !quote.isEmpty() ? base + quote : TextOf(security, "SECCODE").section('_', 0, 0);
  return pair.left(PairSize);
}

QString TSecurityPairs::SuffixOf(const TVynRecord& security) {
  return TextOf(security, "SECCODE").section('_', 1).left(SuffixSize);
}

void TSecurityPairs::OnKelmaStoreCreate(TVynStore&) {
  TKelmaMessage* securities = UlmarManager().Market() ? UlmarManager().Market()->SecTable : nullptr;
  if (!securities || !securities->VynTable) return;
  TVynColumn* pair = securities->VynTable->Columns().Find("PAIR_CODE");
  TVynColumn* suffix = securities->VynTable->Columns().Find("PAIR_SUFFIX");
  if (!pair || !suffix) return;

  std::vector<const TVynColumn*> sources;
  for (const char* source : NamingColumns) {
    if (const TVynColumn* column = securities->VynTable->Columns().Find(source)) sources.push_back(column);
  }
  // A named row keeps its names until an update changes what they are made of; most updates carry prices only.
  const auto name = [pair, suffix, sources](TKelmaMessage*, TVynRecord* row, TUpdateReason reason, TUpdateMoment moment,
                                            std::uint32_t) {
    if (moment == umAfter || !row) return;
    const auto changed = [row](const TVynColumn* column) { return row->IsChanged(column); };
    if (reason == urUpdate && !row->GetIsNullC(pair) && std::ranges::none_of(sources, changed)) return;
    row->SetDataC(pair, PairOf(*row));
    row->SetDataC(suffix, SuffixOf(*row));
  };
  securities->AppendObserver(std::make_shared<TMessageObserver>(name, true));
}

}  // namespace salvent
