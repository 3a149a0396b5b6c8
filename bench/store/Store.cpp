#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <stdexcept>
#include <string>

#include "bench/store/Peers.h"
#include "bench/support/Timing.h"
#include "bench/workload/Workload.h"
#include "foundation/containers/PlaceStock.h"

namespace bench {
namespace {

using namespace salvent;

constexpr int kRounds = 5;
/// Our sort takes a small share of the time of the peer's, which a busy moment of the machine can swing.
constexpr int kSortRounds = 9;

double TicksPerSecond(auto& subject, const std::vector<Tick>& ticks) {
  return static_cast<double>(ticks.size()) / Seconds([&] {
           for (const Tick& tick : ticks) subject.Apply(tick);
         });
}

/// The heap's and those of the runs that records are cut from.
double AllocatedBytes() {
  const auto heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd + TPlaceStock::Shared().Bytes());
}

/// The store's table with a link on each view.
class LinkedOrders : public OrdersTable {
public:
  using OrdersTable::OrdersTable;

private:
  const TVynViewEvent count_ = [this](TVynView*, const TVynEvent&) { ++events_; };
  std::int64_t events_ = 0;
  TVynViewHandler priceLink_{ByPrice(), count_};
  TVynViewHandler balanceLink_{BuysByBalance(), count_};
};

/// Both sorts start from the order by balance, which is random as to price.
double SortRatio(OrdersTable& orders) {
  TVynView* view = orders.ByPrice();
  view->SetOrderBy("BALANCE");
  std::vector<TVynRecord*> records(view->Records().begin(), view->Records().end());
  const int offset = orders.Table().Columns()[kPrice]->DataOffset();
  const auto price = [=](const TVynRecord* record) { return TVynRawValue{record->FindBuffer() + offset}.As<TFixed>(); };

  const double theirs = Seconds(
      [&] { std::stable_sort(records.begin(), records.end(), [&](auto* a, auto* b) { return price(a) < price(b); }); });
  const double ours = Seconds([&] { view->SetOrderBy("PRICE"); });
  if (!std::ranges::equal(records, view->Records(), {}, price, price)) throw std::logic_error("The sorts disagree");
  return theirs / ours;
}

void Run() {
  const Workload usual(100'000), large(1'000'000);
  const double bytesBefore = AllocatedBytes();
  LinkedOrders largeOrders(large);
  const double bytesOfLarge = AllocatedBytes() - bytesBefore;
  LinkedOrders orders(usual);
  ProxyModelPeer proxies(usual);
  SqlitePeer sqlite(usual), largeSqlite(large);
  MultiIndexPeer multiIndex(usual), largeMultiIndex(large);

  // The subjects take turns, so that a disturbance of the machine meets them all; every other round in the opposite
  // order, so that none always goes first or last.
  std::vector<double> rate, vsProxies, vsSqlite, vsMultiIndex, largeVsUsual, largeVsSqlite, largeVsMultiIndex,
      vsStableSort;
  double tickGrowth = 0;
  for (int round = 0; round < kRounds; ++round) {
    const auto ticks = usual.Ticks(200'000, round);
    const auto largeTicks = large.Ticks(200'000, round);
    double ours = 0, sqliteRate = 0, multiIndexRate = 0, proxiesRate = 0;
    double largeOurs = 0, largeSqliteRate = 0, largeMultiIndexRate = 0;
    std::vector<std::function<void()>> turns = {
        [&] { ours = TicksPerSecond(orders, ticks); },
        [&] { sqliteRate = TicksPerSecond(sqlite, ticks); },
        [&] { multiIndexRate = TicksPerSecond(multiIndex, ticks); },
        [&] { proxiesRate = TicksPerSecond(proxies, {ticks.begin(), ticks.begin() + 2000}); },
        [&] {
          tickGrowth -= AllocatedBytes();
          largeOurs = TicksPerSecond(largeOrders, largeTicks);
          tickGrowth += AllocatedBytes();
        },
        [&] { largeSqliteRate = TicksPerSecond(largeSqlite, largeTicks); },
        [&] { largeMultiIndexRate = TicksPerSecond(largeMultiIndex, largeTicks); },
    };
    if (round % 2 != 0) std::ranges::reverse(turns);
    for (const auto& turn : turns) turn();
    rate.push_back(ours);
    vsSqlite.push_back(ours / sqliteRate);
    vsMultiIndex.push_back(ours / multiIndexRate);
    vsProxies.push_back(ours / proxiesRate);
    largeVsUsual.push_back(largeOurs / ours);
    largeVsSqlite.push_back(largeOurs / largeSqliteRate);
    largeVsMultiIndex.push_back(largeOurs / largeMultiIndexRate);
  }
  for (int round = 0; round < kSortRounds; ++round) vsStableSort.push_back(SortRatio(largeOrders));

  std::printf("store.ticks.per_second %.0f\n", Median(rate));
  std::printf("store.ticks.vs_proxy_model %.1f\n", Median(vsProxies));
  std::printf("store.ticks.vs_sqlite %.2f\n", Median(vsSqlite));
  std::printf("store.ticks.vs_boost %.2f\n", Median(vsMultiIndex));
  std::printf("store.ticks.1m_vs_100k %.2f\n", Median(largeVsUsual));
  std::printf("store.ticks.1m.vs_sqlite %.2f\n", Median(largeVsSqlite));
  std::printf("store.ticks.1m.vs_boost %.2f\n", Median(largeVsMultiIndex));
  std::printf("store.sort.vs_stable_sort %.2f\n", Median(vsStableSort));
  std::printf("store.bytes_per_row %.0f\n", (bytesOfLarge + tickGrowth) / large.RowCount());
}

/// Only the store and the container tick, so that a profiler sees little else. Later rounds find the rows as earlier
/// ticks have left them.
void RunTicks(int rowCount, int rounds) {
  const Workload workload(rowCount);
  LinkedOrders orders(workload);
  MultiIndexPeer multiIndex(workload);
  std::vector<double> rate, vsMultiIndex;
  for (int round = 0; round < rounds; ++round) {
    const auto ticks = workload.Ticks(200'000, round);
    rate.push_back(TicksPerSecond(orders, ticks));
    vsMultiIndex.push_back(rate.back() / TicksPerSecond(multiIndex, ticks));
  }
  std::printf("store.ticks.per_second %.0f\n", Median(rate));
  std::printf("store.ticks.vs_boost %.2f\n", Median(vsMultiIndex));
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  if (argc == 1) {
    bench::Run();
  } else if (argc <= 4 && std::strcmp(argv[1], "ticks") == 0) {
    bench::RunTicks(argc >= 3 ? std::stoi(argv[2]) : 100'000, argc == 4 ? std::stoi(argv[3]) : 1);
  } else {
    std::printf(
        "usage: %s [ticks [ROWS [ROUNDS]]]\n"
        "With no argument, prints every figure of the store.\n"
        "ticks: ticks only the store and the Boost container at ROWS rows (100000 by default), in ROUNDS rounds "
        "(1 by default) of 200000 ticks, for a profiler.\n",
        argv[0]);
    return std::strcmp(argv[1], "--help") == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
