#include <gtest/gtest.h>

#include "settings/SettingsObserver.h"
#include "tests/engine/support/TestSession.h"
#include "ui/controls/values/PriceCoder.h"

namespace salvent {
namespace {

/// Sets its coder up again whenever it is told to.
struct Chart : ISettingsObserver {
  Chart(TestSession& session, const QString& code)
      : params{{"SECBOARD", "DVNQ"}, {"SECCODE", code}}, coder(*this, session.Manager(), params) {}

  bool Initialize() { return coder.InitializeEx(params.Get("SECBOARD"), params.Get("SECCODE"), true); }
  void SettingsChanged() override { results.push_back(Initialize()); }

  TVynParams params;
  TTEPriceCoder coder;
  std::vector<bool> results;
};

TEST(PriceCoder, WaitsForTheSecuritiesAndIsToldOnce) {
  TestSession session;
  TTEPriceCodersManager manager;
  auto closed = std::make_unique<Chart>(session, "USDRUB_TOM");
  Chart chart(session, "USDRUB_TOM");
  Chart unknown(session, "NOSUCH");
  for (Chart* waiting : {closed.get(), closed.get(), &chart, &chart, &unknown}) EXPECT_FALSE(waiting->Initialize());
  closed.reset();

  ASSERT_TRUE(RunUntil([&] { return !unknown.results.empty(); }));
  EXPECT_EQ(chart.results, std::vector{true});
  EXPECT_EQ(unknown.results, std::vector{false});
  EXPECT_EQ(chart.coder.GetDecimals(), session.Security()->Decimals());

  chart.coder.SetDecimals(1);
  for (const auto& [price, text] :
       {std::pair{1e6, "1,000,000.0"}, {1'234'567, "1.23 mln"}, {12'345'678, "12.3 mln"}, {123'456'789, "123 mln"}}) {
    EXPECT_EQ(chart.coder.DisplayPrice(price), text);
  }
}

}  // namespace
}  // namespace salvent
