#include "simulator/exchange/trading/LoadBoard.h"

namespace simulator {
namespace {

/// A new row with the values of the table's first one, except for those given.
Row& PutLikeFirst(Table& table, const Record& differences) {
  Record values = differences;
  for (const Field& field : table.Definition().outputs) {
    if (differences[field.name].IsNull()) values.Put(field.name, table.Rows().front()[field.name]);
  }
  return table.Put(values);
}

}  // namespace

LoadBoard::LoadBoard(Market& market, int securities, uint64_t seed) : clock_(market.Time()), random_(seed) {
  if (securities > 0) PutLikeFirst(market["BOARDS"], {{"BOARDID", "LOAD"}, {"BOARDNAME", "Load test"}});
  for (int i = 1; i <= securities; ++i) {
    const std::string code = "LOAD_" + std::to_string(1'000'000 + i).substr(1);
    rows_.push_back(&PutLikeFirst(market["SECURITIES"], {{"SECBOARD", "LOAD"},
                                                         {"SECCODE", code},
                                                         {"SHORTNAME", code},
                                                         {"SECNAME", "Load test instrument"},
                                                         {"LATNAME", "Load test instrument"},
                                                         {"ACTIVITY", 0}}));
  }
}

void LoadBoard::ChangeRows(int count) {
  const int time = clock_.Now().time;
  for (int i = 0; i < count && !rows_.empty(); ++i) {
    Row& security = *rows_[next_++ % rows_.size()];
    const Decimal step = security["MINSTEP"].Number();
    const Decimal change = step * (static_cast<int64_t>(random_() % 201) - 100);
    const Decimal last = security["PREVPRICE"].Number() + change;
    security.Set({{"LAST", last},
                  {"CHANGE", change},
                  {"BID", last - step},
                  {"OFFER", last + step},
                  {"QTY", 1 + random_() % 500},
                  {"TIME", time},
                  {"NUMTRADES", security["NUMTRADES"].Number() + 1}});
  }
}

}  // namespace simulator
