#include <gmock/gmock.h>

#include "plugins/rfs/RfsMakerFrame.h"
#include "plugins/rfs/RfsValidators.h"
#include "store/criteria/RecordParams.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/transactions/validation/ValidationManager.h"

namespace test {
namespace {

using namespace salvent;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// The request-for-stream transactions checked against the dollar's band of 1% around 92.5, declining every breach.
struct RfsValidators : TransactionTest {
  RfsValidators() {
    RegisterRfsValidators();
    TVynRecord* row = Session.Security();
    row->Modify([&] { ParamsToRecord({{"WARNPRICETYPE", "D"}, {"WARNPRICE", 92.5}, {"WARNPRICEPCT", 1}}, row); });
  }

  /// The values named in the warnings, in their order; the check stops at the first.
  std::vector<std::string> Breaches(const QString& transaction, TVynParams params) {
    params.Put("SECBOARD", "DVNQ");
    params.Put("SECCODE", "USDRUB_TOM");
    std::vector<std::string> named;
    Manager.OnWarning = [&](QObject*, const TValidationWarningInfo& info) {
      named.push_back(info.Description.section('(', 1, 1).section(')', 0, 0).toStdString());
      return mrNo;
    };
    const TModalResult result = Manager.ValidateTransaction(nullptr, transaction, params, tvmBatch, false);
    Manager.OnWarning = nullptr;
    EXPECT_EQ(result, named.empty() ? mrYes : mrNo);
    return named;
  }

  TValidationManager& Manager = *TValidationManager::Instance();
};

TEST_F(RfsValidators, CheckEachPriceOfAQuoteAndStopAtTheFirstBreach) {
  EXPECT_THAT(Breaches("QUOTE_PLACE", {{"BUYPRICE", 92}, {"SELLPRICE", 93}, {"QUANTITY", 2}}), IsEmpty());
  // A quote of one side has one price to check.
  EXPECT_THAT(Breaches("QUOTE_PLACE", {{"BUYSELL", "S"}, {"SELLPRICE", 95}}), ElementsAre("95.0000"));
  EXPECT_THAT(Breaches("QUOTE_PLACE", {{"BUYSELL", "B"}, {"BUYPRICE", 90}}), ElementsAre("90.0000"));
  // Once the buy price is declined, the sell price isn't asked about.
  EXPECT_THAT(Breaches("QUOTE_PLACE", {{"BUYPRICE", 90}, {"SELLPRICE", 95}}), ElementsAre("90.0000"));
}

TEST_F(RfsValidators, LetATakeWithoutPriceAndARequestWithoutLotsPass) {
  EXPECT_THAT(Breaches("AUCTION_TAKE", {{"BUYSELL", "B"}}), IsEmpty());
  EXPECT_THAT(Breaches("AUCTION_TAKE", {{"BUYSELL", "B"}, {"PRICE", 99}}), ElementsAre("99.0000"));
  EXPECT_THAT(Breaches("AUCTION_START", {{"DIRECTION", "B"}}), IsEmpty());
}

TEST(RfsMakerSpread, FollowsThePairAndTheAmount) {
  const std::vector<std::tuple<const char*, std::int64_t, const char*>> cases{
      {"CNY/RUB", 25'000'000, "0.02"},  {"CNY/RUB", 50'000'000, "0.05"},  {"CNY/RUB", 0, "0.005"},
      {"GLD/RUB", 12'000, "0.1"},       {"XAU/RUB", 1'000'000, "0.0025"}, {"XAU/RUB", 30'000'000, "0.015"},
      {"BYN/RUB", 5'000'000, "0.0025"},
  };
  for (const auto& [pair, amount, spread] : cases) {
    EXPECT_EQ(TfrRfsMaker::PairSpread(pair, amount), StrToFixed(QString(spread))) << pair << " " << amount;
  }
}

}  // namespace
}  // namespace test
