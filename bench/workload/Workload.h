#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "store/VynData.h"

// A table of orders and a stream of ticks, the same for the store, the grids and their peers.
namespace bench {

using salvent::TFixed;
using salvent::Variant;

struct ColumnDefinition {
  const char* name;
  salvent::TVynDataType type;
  int length = 0;
};

/// About 160 bytes of integers, decimals and short texts.
inline constexpr auto kColumns = [] {
  using enum salvent::TVynDataType;
  return std::to_array<ColumnDefinition>({
      {"ORDERNO", dtInteger}, {"BUYSELL", dtChar, 1},  {"PRICE", dtFixed},      {"BALANCE", dtInt64},
      {"BOARD", dtChar, 4},   {"SECCODE", dtChar, 12}, {"FIRMID", dtChar, 12},  {"ACCOUNT", dtChar, 12},
      {"QUANTITY", dtInt64},  {"HIDDEN", dtInt64},     {"VALUE", dtFixed},      {"RATE", dtFixed},
      {"FEE", dtFixed},       {"LIMITPRICE", dtFixed}, {"STOPPRICE", dtFixed},  {"LOTSIZE", dtInteger},
      {"SESSION", dtInteger}, {"USERNO", dtInteger},   {"LINKEDNO", dtInteger}, {"COMMENT", dtAnsiString, 8},
  });
}();
inline constexpr int kKey = 0, kSide = 1, kPrice = 2, kBalance = 3;
inline constexpr int kPriceScale = 4;

/// A new price and balance for one row.
struct Tick {
  int key;
  TFixed price;
  std::int64_t balance;
};

/// Makes the same rows and ticks every time.
class Workload {
public:
  explicit Workload(int rowCount) : rowCount_(rowCount) {}

  int RowCount() const { return rowCount_; }

  /// Hands the values of each row, in the order of kColumns, to `add`.
  void ForEachRow(const auto& add) const {
    std::mt19937 random(1);
    std::vector<Variant> values(kColumns.size());
    for (int key = 0; key < rowCount_; ++key) {
      for (std::size_t column = 0; column < values.size(); ++column) values[column] = Filler(kColumns[column], random);
      values[kKey] = key;
      values[kSide] = key % 2 == 0 ? "B" : "S";
      values[kPrice] = Price(random);
      values[kBalance] = Balance(random);
      add(values);
    }
  }

  std::vector<Tick> Ticks(int count, unsigned seed) const {
    std::mt19937 random(seed);
    std::vector<Tick> ticks(count);
    for (Tick& tick : ticks) tick = {static_cast<int>(random() % rowCount_), Price(random), Balance(random)};
    return ticks;
  }

private:
  static TFixed Price(std::mt19937& random) { return {static_cast<int>(900'000 + random() % 100'000), kPriceScale}; }
  static std::int64_t Balance(std::mt19937& random) { return 1 + random() % 1'000'000; }

  static Variant Filler(const ColumnDefinition& column, std::mt19937& random) {
    const int number = static_cast<int>(random() % 1000);
    if (column.length > 0) return QString::number(number).rightJustified(column.length, u'X', true);
    return column.type == salvent::dtFixed ? Variant(TFixed(number, 2)) : Variant(number);
  }

  int rowCount_;
};

/// The workload in the store: a view by price, and one of the buy side by balance.
class OrdersTable {
public:
  explicit OrdersTable(const Workload& workload);

  salvent::TVynTable& Table() { return table_; }
  salvent::TVynView* ByPrice() const { return byPrice_.get(); }
  salvent::TVynView* BuysByBalance() const { return buysByBalance_.get(); }

  void Apply(const Tick& tick) {
    salvent::TVynRecord* record = table_.Records().Find({tick.key});
    record->Edit();
    record->SetDataI(kPrice, tick.price);
    record->SetDataI(kBalance, tick.balance);
    record->Post();
  }

private:
  salvent::TVynTable table_{"ORDERS"};
  salvent::TVynViewPtr byPrice_;
  salvent::TVynViewPtr buysByBalance_;
};

}  // namespace bench
