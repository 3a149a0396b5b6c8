#include <gmock/gmock.h>

#include "engine/books/OrderBooks.h"
#include "engine/tables/QELTables.h"
#include "foundation/translation/Translator.h"
#include "settings/profile/TEProfile.h"
#include "store/criteria/VynParams.h"
#include "tests/engine/support/PracticeInterface.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/platform/support/Values.h"
#include "tests/settings/support/ScopedSettings.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;

class PracticeMarket : public testing::Test {
protected:
  void Buy(PracticeInterface& market, double price, int lots) {
    market.Execute("ORDER", {{"ACCOUNT", simulator::kTrader.account},
                             {"BUYSELL", "B"},
                             {"MKTLIMIT", "L"},
                             {"SPLITFLAG", "S"},
                             {"PRICEYIELDENTERTYPE", "P"},
                             {"SECBOARD", "DVNQ"},
                             {"SECCODE", "USDRUB_TOM"},
                             {"PRICE", price},
                             {"QUANTITY", lots}});
  }

  /// Another user's order for dollars at 92.5, which reaches the terminal only as a row of the tables.
  void EnterAs(PracticeInterface& market, const simulator::PracticeUser& user, const char* side, const char* lots) {
    market.Exchange.Execute(user.id, "ORDER",
                            {{"ACCOUNT", user.account},
                             {"BUYSELL", side},
                             {"MKTLIMIT", "L"},
                             {"SPLITFLAG", "S"},
                             {"PRICEYIELDENTERTYPE", "P"},
                             {"SECBOARD", "DVNQ"},
                             {"SECCODE", "USDRUB_TOM"},
                             {"PRICE", "92.5"},
                             {"QUANTITY", lots}});
  }

  const ScopedSettings settings{"TRADER"};
  const TVynParams dollars{{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}};
};

TEST_F(PracticeMarket, EveryTableLoadsUnderTheShippedOverlays) {
  PracticeInterface market;
  market.Exchange.Step(300);
  for (const TKelmaMessage* table : market->Tables) {
    if (table->IsTeTable() && !table->BaseTable && table->SystemIndex == 0) market.Load(table->Name, &dollars);
    for (const TKelmaField* field : table->Output) {
      if (field->Type != ftFloat || table->NotTETable || table == market->SecTable) continue;
      EXPECT_TRUE(table->Lookups.contains("SECCODE")) << table->Name.toStdString() << " may load before the securities";
    }
  }

  const TVynRecord* dollar = market.Security("USDRUB_TOM");
  const auto expected = market.Exchange.Select("SECURITIES", {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}).front();
  EXPECT_EQ(dollar->AsDouble("BID"), QString::fromStdString(expected.at("BID")).toDouble());
  EXPECT_EQ(dollar->AsString("SECBOARD.TEXT"), "Order book");
  EXPECT_EQ(market.Table("SECUNIQ")->Records().Count(), 19);
  EXPECT_EQ(market.Table("ALL_TRADES")->Records().Last()->AsString("SECCODE.TEXT").isEmpty(), false);
  EXPECT_EQ(market->SystemCount, 2);
  EXPECT_EQ(market->GetBoardOrderMethods(&dollars), 0x1'010223A3);
  EXPECT_EQ(market->GetBoardMarketID(dollar), "CURR");
  EXPECT_EQ(market->SecuritiesTable->InstrType(market.Security("USD_TODTOM")), u'W');
}

TEST_F(PracticeMarket, TheOverlaysHaveTheirTextsInAnyLanguage) {
  const ScopedLanguage ukrainian("Ukrainian");
  RegisterInterfaceOverlays();
  const std::function<void(const TXmlNode&)> check = [&](const TXmlNode& node) {
    for (const auto& [name, value] : node.Attributes())
      EXPECT_NE(LocalizeConfigStr(value, "?"), "?") << value.toStdString();
    for (const TXmlNode& child : node.Children()) check(child);
  };
  check(LoadInheritableXML("TEConfiguration", "TE", "Name"));
}

TEST_F(PracticeMarket, ATakingBackByConditionReadsABlankDirectionAsBoth) {
  PracticeInterface market;
  for (const char* name : {"WD_ORDERS", "WD_NEGDEAL"}) {
    const TKelmaMessage* transaction = market->Transactions.Find(name);
    ASSERT_NE(transaction, nullptr) << name;
    const TKelmaField* side = transaction->Input.Find("BUYSELL");
    ASSERT_NE(side, nullptr) << name;
    EXPECT_EQ(side->LookupValue(QString(" "), 0).ToString(), "Buy and sell") << name;
    EXPECT_EQ(side->LookupValue(QString("S"), 0).ToString(), "Sell") << name;
  }
}

TEST_F(PracticeMarket, TheBookShowsOwnOrdersOnce) {
  PracticeInterface market({.emptyBooks = true});
  market->UserTypeKnown();
  market->UserTypeKnown();
  const auto own = [&](const char* column) { return ValuesOf(market.Table("EXT_ORDERBOOK"), column); };

  Buy(market, 92.5, 10);
  market.Load("EXT_ORDERBOOK", &dollars);
  Buy(market, 92.5, 6);
  market.Load("ORDERS");
  EXPECT_THAT(own("MYORDERS"), ElementsAre(2));
  EXPECT_THAT(own("VALUE"), ElementsAre(1'480'000));

  EnterAs(market, simulator::kRival, "S", "4");
  market.Load("ORDERS");
  market.Load("EXT_ORDERBOOK", &dollars);
  EXPECT_THAT(own("VOLUME"), ElementsAre(12));

  market.Execute("WD_ORDERS", {});
  market.Load("ORDERS");
  EXPECT_THAT(own("MYORDERS"), ElementsAre(Null));
}

TEST_F(PracticeMarket, TheBookCountsTheFirmsOrdersOrTheUsersAloneWhereTheSettingsSaySo) {
  for (const bool perUser : {false, true}) {
    Settings().Profile().MyOrderbookPerUser = perUser;
    PracticeInterface market({.emptyBooks = true});
    market->UserTypeKnown();
    Buy(market, 92.5, 10);
    EnterAs(market, simulator::kManager, "B", "3");
    market.Load("EXT_ORDERBOOK", &dollars);
    market.Load("ORDERS");
    EXPECT_THAT(ValuesOf(market.Table("EXT_ORDERBOOK"), "MYORDERS"), ElementsAre(perUser ? 1 : 2)) << perUser;
    EXPECT_THAT(ValuesOf(market.Table("EXT_ORDERBOOK"), "VOLUME"), ElementsAre(perUser ? 10 : 13)) << perUser;
  }
}

TEST_F(PracticeMarket, ValuesPricesAndQuantitiesAgree) {
  PracticeInterface market;
  const TVynRecord* dollar = market.Security("USDRUB_TOM");
  EXPECT_EQ(market->QuantityToValue(dollar, 3, 92.5025), 277'507.5);
  EXPECT_EQ(market->QuantityToValue(market.Security("JPYRUB_TOM"), 2, 61.3), 1226);
  EXPECT_EQ(market->ValueToQuantity(dollar, 277'507.5, 92.5025), 3);
  EXPECT_EQ(market->ValueToQuantity(dollar, 277'507.49, 92.5025), 2);
  EXPECT_EQ(market->ValueToQuantity(dollar, 100, 92.5), 0);
  EXPECT_EQ(market->ValueToQuantity(dollar, 100, 0), 0);
  EXPECT_EQ(market->ValueToPrice(dollar, 277'507.5, 3), 92.5025);
  EXPECT_EQ(market->ValueToPrice(dollar, 277'507, 3), 92.5);
  EXPECT_EQ(market->CurrencyTable->GetRate(Variant("JPY")), 0.613);

  TVynRecord* bond = market.Security("EURRUB_TOM");
  bond->Modify([&] { bond->SetDataN("FACEVALUE", 0); });
  EXPECT_EQ(market->QuantityToValue(bond, 1, 100), 0);
  EXPECT_EQ(market->ValueToPrice(bond, 1000, 1), 0);
  EXPECT_EQ(market->ValueToQuantity(bond, 1000, 1), 0);
}

TEST_F(PracticeMarket, PricesRoundToTheStep) {
  PracticeInterface market;
  const struct {
    double value;
    TRoundDirection direction;
    double expected;
  } cases[] = {{1.2337, roundDown, 1.2325},     {1.2337, roundUp, 1.235},
               {1.2337, roundNearest, 1.2325},  {1.2338, roundNearest, 1.235},
               {-1.2338, roundNearest, -1.235}, {0.1 + 0.2, roundUp, 0.3},
               {1e-30, roundNearest, 0},        {1.23456789012345e-9, roundNearest, 0}};
  for (const auto& [value, direction, expected] : cases) {
    EXPECT_EQ(market->SecuritiesTable->RoundToMinStep(market.Security("USDRUB_TOM"), value, true, direction), expected)
        << value;
  }
}

TEST_F(PracticeMarket, SecuritiesAreMarkedByTheValueSet) {
  TValueSets sets;
  TValueSet& set = sets.Add(std::make_unique<TValueSet>(TValueSetInfo{vstSecs}));
  set.Values().Ensure("DVNQ").Include("USDRUB_TOM");
  PracticeInterface market({}, &sets);
  const auto inSet = [&](const char* code, const char* board) {
    return market.Security(code, board)->AsBoolean("SYS_INVALUESET");
  };
  EXPECT_TRUE(inSet("USDRUB_TOM", "DVNQ"));
  EXPECT_FALSE(inSet("EURRUB_TOM", "DVNQ"));
  EXPECT_TRUE(inSet("EURRUB_TOM", "CNGD"));

  set.Values().Ensure("DVNQ").SetExcludeMode(true);
  market->SecTable->UpdateValueSetFlag();
  EXPECT_FALSE(inSet("USDRUB_TOM", "DVNQ"));
}

TEST_F(PracticeMarket, CachedSecuritiesBecomeKnownAgain) {
  PracticeInterface market;
  market.Securities.Clear();
  market.Table("SECUNIQ")->Clear();
  market->SecTable->OnCachedSecsLoaded();
  EXPECT_EQ(market->GetSecurityAttributes("DVNQ", "EURUSD_SPT")->Props.Decimals, 5);
  EXPECT_EQ(market.Table("SECUNIQ")->Records().Count(), 19);
}

TEST_F(PracticeMarket, CachedSecuritiesOfDecimalsThatNoPriceHasHaveNone) {
  PracticeInterface market;
  for (const int decimals : {99, -1}) {
    TVynRecord* security = market.Security("EURUSD_SPT", "DVNQ");
    security->Modify([&] { security->SetDataN("DECIMALS", decimals); });
    market.Securities.Clear();
    market->SecTable->OnCachedSecsLoaded();
    EXPECT_EQ(market->GetSecurityAttributes("DVNQ", "EURUSD_SPT")->Props.Decimals, 0) << decimals;
  }
}

TEST(OwnOrders, MoveFromTheirWaitingLevelWhenActivated) {
  const ScopedSettings settings("TRADER");
  PracticeInterface market({.emptyBooks = true});
  TVynTable* orders = market.Table("ORDERS");
  orders->Columns().Add("ACTIVATIONTIME", dtTime);
  TOrderBooks books(market.Iface);
  std::unique_ptr<TVynRecord> row = orders->NewRow();
  const TVynParams values{
      {"ORDERNO", 1},   {"STATUS", "T"}, {"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"},
      {"BUYSELL", "S"}, {"PRICE", 93},   {"BALANCE", 5},       {"ACTIVATIONTIME", Variant::Date(0.5)}};
  for (const TVynParam& value : values) row->SetDataN(value.Name(), value.Value());
  TVynRecord* order = orders->Records().Add(std::move(row));
  books.Update(true, order);
  const TOrderBook& book = *books.GetOrderBook("DVNQ", "USDRUB_TOM");
  EXPECT_TRUE(book.FindLevel({odSell, 93, 0.5}));

  order->Modify([&] {
    order->SetDataN("STATUS", "O");
    books.Update(false, order);
  });
  EXPECT_FALSE(book.FindLevel({odSell, 93, 0.5}));
  EXPECT_EQ(book.FindLevel({odSell, 93, 0})->Qty, 5);
  EXPECT_THROW(books.SetUserID("OTHER"), Exception);
}

}  // namespace
}  // namespace salvent
