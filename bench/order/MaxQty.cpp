#include <cstdio>
#include <random>
#include <span>

#include "bench/order/Figures.h"
#include "bench/support/Timing.h"
#include "risk/calculator/Money.h"
#include "risk/calculator/orders/UTLOrderHandler.h"

// Builds a firm's calculator the way an order dialog's question does, from a domain of 20 assets and a wealth, feeds
// it 1,000 open orders, and searches the largest quantity of one more. The collateral for planned operations feeds
// the same calculator 50 planned orders more, works out the limit, adds the planned collateral and works it out again,
// as the dialog of planned operations does with the commissions already known.
namespace bench {
namespace {

using namespace salvent;

constexpr int kAssets = 20;
constexpr int kOpenOrders = 1000;
constexpr int kPlannedOperations = 50;
constexpr int kRounds = 31;
constexpr double kToday = 46'000;

QString AssetCode(int index) {
  return QString("A%1").arg(index, 2, 10, QChar(u'0'));
}

struct Market {
  Market() {
    std::mt19937 random(3);
    const auto between = [&](double low, double high) { return std::uniform_real_distribution(low, high)(random); };
    domain.Assets.Add({.Asset = "RUB", .CentralRate = 1});
    for (int index = 0; index < kAssets; ++index) {
      const double rate = std::round(between(1, 150) * 100) / 100;
      rates.push_back(rate);
      TRMAsset& asset = domain.Assets.Add({.Asset = AssetCode(index), .Decimals = 4, .CentralRate = rate});
      for (int level = 1; level <= 3; ++level) {
        asset.PriceRanges.Add(level, level == 3 ? MAX_MONEY_VALUE : level * 50'000.0, rate * (1 - 0.05 * level), rate,
                              rate * (1 + 0.06 * level));
      }
      for (const int days : {1, 7, 30, 90}) {
        TRMIndicativeRange& range = asset.Indicatives.Add(days).AddRange(1);
        range.Limit = MAX_MONEY_VALUE;
        range.SetCRate(5);
        range.SetLRate(4);
        range.SetHRate(7);
      }
      wealth.AddDeposit("DEFAULT", AssetCode(index), std::round(between(0, 20'000)), 0, wctRegular);
      wealth.AlterCurrent("DEFAULT", AssetCode(index), 1, std::round(between(-5000, 5000)), u'D');
    }
    wealth.AddDeposit("DEFAULT", "RUB", 5e8, 0, wctRegular);
    for (int index = 0; index < kOpenOrders + kPlannedOperations; ++index) {
      const int asset = static_cast<int>(between(0, kAssets));
      orders.push_back({.Security = {.Asset1 = AssetCode(asset), .Asset2 = "RUB", .LotSize = 1000},
                        .BuySell = between(0, 1) < 0.5 ? u'B' : u'S',
                        .Qty = static_cast<std::int64_t>(between(1, 50)),
                        .Price = std::round(rates[asset] * between(0.98, 1.02) * 10'000) / 10'000,
                        .SettleDate = kToday + static_cast<int>(between(0, 3))});
    }
  }

  TRMDomain domain;
  TRMWealth wealth{"FIRM", "BANKACC"};
  std::vector<double> rates;
  std::vector<TRMOrder> orders;
};

}  // namespace

void MaxQty() {
  const Market market;
  const TUTLOrderHandler handler({.Today = [] { return kToday; },
                                  .CentralRate =
                                      [&](const QString& asset) {
                                        if (asset == "RUB") return std::optional(1.0);
                                        return std::optional(market.rates[asset.mid(1).toInt()]);
                                      }});
  const std::span<const TRMOrder> open(market.orders.data(), kOpenOrders);
  TRMOrder order = market.orders.front();
  order.Qty = 0;
  std::int64_t found = 0;
  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    times.push_back(Seconds([&] {
      TRMCalculator calculator(market.domain, "FIRM", "BANKACC");
      calculator.UTSLMaxLimitSet = true;
      calculator.Populate(market.wealth);
      for (const TRMOrder& active : open) handler.AlterOrder(calculator, uamAppend, active);
      found = handler.CalculateMaxQty(calculator, order, order.Price);
    }));
  }
  if (found <= 0 || found == MAX_QTY) std::fprintf(stderr, "order.max_qty: the search found %lld\n", (long long)found);
  std::printf("order.max_qty_ms %.3f\n", Median(times) * 1000);

  // Nine currencies of planned collateral, as the dialog has them.
  const std::vector<QString> collateral = {AssetCode(0), AssetCode(1), "RUB",        AssetCode(2), AssetCode(3),
                                           AssetCode(4), AssetCode(5), AssetCode(6), AssetCode(7)};
  double lack = 0;
  times.clear();
  for (int round = 0; round < kRounds; ++round) {
    times.push_back(Seconds([&] {
      TRMCalculator calculator(market.domain, "FIRM", "BANKACC");
      calculator.UTSLMaxLimitSet = true;
      calculator.Populate(market.wealth);
      for (const TRMOrder& active : open) handler.AlterOrder(calculator, uamAppend, active);
      for (std::size_t index = kOpenOrders; index < market.orders.size(); ++index) {
        handler.AlterOrder(calculator, uamAppend, market.orders[index]);
      }
      const double before = calculator.Calculate();
      for (const QString& asset : collateral) {
        TRMOrderHandler::AlterCollateral(calculator, uamAppend, "DEFAULT", asset, 1'000'000);
      }
      lack = calculator.Calculate() - before;
    }));
  }
  if (lack <= 0) std::fprintf(stderr, "order.planned_ops: the collateral added %.2f\n", lack);
  std::printf("order.planned_ops_ms %.3f\n", Median(times) * 1000);
}

}  // namespace bench
