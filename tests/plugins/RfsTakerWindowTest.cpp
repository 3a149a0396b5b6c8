#include <algorithm>
#include <ranges>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "platform/DateTime.h"
#include "platform/Fixed.h"
#include "platform/FormatSettings.h"
#include "plugins/rfs/RfsDisplayFrame.h"
#include "plugins/rfs/RfsTakerFrame.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "store/criteria/ParamsXml.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/plugins/support/RfsTakerTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/toolkit/helpers/Screen.h"

namespace salvent {
namespace {

using simulator::Fault;
using simulator::Request;
using test::Child;
using test::Click;
using test::WaitFor;

using RfsTakerWindow = test::RfsTakerTest;

TEST_F(RfsTakerWindow, StartsAnAuctionAndDealsOnTheBestOfferThatTheMakersStream) {
  LogOnBoth();
  // The trader's own account settles through the firm's first bank account, in the trading system's positions.
  const auto dollars = [&] {
    const auto rows = Simulator.Select(
        "POSITIONS", {{"FIRMID", "NRTH00100000"}, {"BANKACCID", "NRTH00100001"}, {"CURRCODE", "USD"}, {"TAG", "CASH"}});
    return rows.empty() ? 0.0 : std::stod(rows.at(0).at("CURRENTPOS"));
  };
  const double before = dollars();
  TfrRfsTaker* taker = OpenTaker();
  ASSERT_NE(taker, nullptr);
  EXPECT_TRUE(Child<TVynLookupCombo>(taker, "TrdAcc")->CurrentRow());
  // The longest comment, typed with blanks around it, goes whole and without them.
  test::Type(Child<QWidget>(taker, "BrokerRef"), " Spot dollars, desk 2 ");
  ASSERT_NO_FATAL_FAILURE(Start(taker));
  // A number of 64 bits, as the exchange's are.
  EXPECT_EQ(std::to_string(taker->AuctionID()), Auctions().at(0).at("AUCTIONID"));
  EXPECT_GT(taker->AuctionID(), 0xFFFF'FFFFLL);
  EXPECT_EQ(Auctions().at(0).at("QUANTITY"), "3000");
  EXPECT_EQ(Auctions().at(0).at("BROKERREF"), "Spot dollars, desk 2");
  EXPECT_EQ(test::TextOf(taker, "StartStop"), "Cancel");

  ASSERT_TRUE(Quoted(taker));
  // The makers quote anew about once a second: the window keeps up with the best offer.
  std::string offer;
  ASSERT_TRUE(WaitFor([&] {
    offer = Auctions().at(0).at("BESTOFFER");
    return StrToFixedDef(taker->BuyPrice(), {}) == StrToFixedDef(QString::fromStdString(offer), {});
  })) << taker->BuyPrice().toStdString()
      << " " << offer;
  EXPECT_TRUE(Child<QWidget>(taker, "Spread")->isVisible());
  EXPECT_TRUE(Child<QPushButton>(taker, "TakeBuy")->isEnabled());
  test::Picture(taker->window(), "rfs-taker-running");
  Click(taker, "TakeBuy");

  ASSERT_TRUE(WaitFor([&] { return StatusText(taker).contains("You buy at " + QString::fromStdString(offer)); }))
      << StatusText(taker).toStdString();
  EXPECT_EQ(taker->AuctionID(), 0);
  EXPECT_EQ(test::TextOf(taker, "StartStop"), "Get Price");
  test::Picture(taker->window(), "rfs-taker-dealt");
  EXPECT_EQ(AuctionStatus(), "M");
  EXPECT_EQ(Simulator.Select("RFS_TRADES", {{"FIRMID", "NRTH00100000"}}).at(0).at("BUYSELL"), "B");
  IVynBrowser* trades = OpenTable("RfsTrades");
  ASSERT_NE(trades, nullptr);
  EXPECT_EQ(trades->GetGridView()->Records().Count(), 1);
  EXPECT_TRUE(WaitFor([&] { return dollars() - before == 3'000'000; })) << dollars() - before;
}

TEST_F(RfsTakerWindow, AsksForASwapChosenWithTheSwapButtonAndDealsOnItsLegsDifference) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  ASSERT_TRUE(ChoseSwaps(taker));
  auto* security = Child<TVynLookupCombo>(taker, "SecCode");
  EXPECT_EQ(security->ListSource()->Records().Count(), 1);
  ASSERT_NO_FATAL_FAILURE(Start(taker, "30", "USD_TODTOM"));
  EXPECT_EQ(test::TextOf(taker, "TakeSell"), "Buy/Sell USD");
  EXPECT_EQ(test::TextOf(taker, "TakeBuy"), "Sell/Buy USD");
  // Both legs' dates.
  EXPECT_TRUE(Child<QLabel>(taker, "SettleDate2")->isVisible());
  EXPECT_FALSE(test::TextOf(taker, "SettleDate2").isEmpty());
  ASSERT_TRUE(Quoted(taker));
  // Near the trading system's overnight swap, in its four decimals.
  EXPECT_NEAR(std::stod(taker->SellPrice().toStdString()), 0.0325, 0.005) << taker->SellPrice().toStdString();
  EXPECT_EQ(taker->SellPrice().section('.', 1).size(), 4) << taker->SellPrice().toStdString();
  test::Picture(taker->window(), "rfs-taker-swap");

  // Buy/Sell: the first leg buys three million dollars, which the trader's roubles fund.
  const QString bid = taker->SellPrice();
  Click(taker, "TakeSell");

  ASSERT_TRUE(WaitFor([&] { return StatusText(taker).contains("You sell at " + bid); }))
      << StatusText(taker).toStdString();
  EXPECT_EQ(AuctionStatus(), "M");
  const auto trade = Simulator.Select("RFS_TRADES", {{"FIRMID", "NRTH00100000"}}).at(0);
  EXPECT_EQ(trade.at("SECCODE"), "USD_TODTOM");
  EXPECT_EQ(trade.at("BUYSELL"), "S");
}

TEST_F(RfsTakerWindow, TakesTheBestOfTwoMakersOffersAtThePriceThatTheButtonAndTheAuctionsListShow) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  ASSERT_NO_FATAL_FAILURE(Start(taker));
  const std::string auction = std::to_string(taker->AuctionID());
  // Two makers quote by hand, half a step of the market apart; their firms' robots leave the auction to them.
  Simulator.Execute(simulator::kRival.id, "RFS_QUOTE_PLACE",
                    {{"AUCTIONID", auction}, {"BUYSELL", " "}, {"BUYPRICE", "92.4800"}, {"SELLPRICE", "92.4950"}});
  Simulator.Execute(simulator::kTrustee.id, "RFS_QUOTE_PLACE",
                    {{"AUCTIONID", auction}, {"BUYSELL", " "}, {"BUYPRICE", "92.4900"}, {"SELLPRICE", "92.5000"}});
  auto* list = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsMyAuctions"));
  ASSERT_NE(list, nullptr);
  const auto listed = [&](const char* column) {
    const TVynGridColumn* shown = list->Grid->Columns().Find(column);
    const TVynView* view = list->GetGridView();
    for (int row = 0; shown && view && row < view->Records().Count(); ++row) {
      if (view->Records()[row]->AsString("AUCTIONID") == QString::fromStdString(auction))
        return list->Grid->GetCellText({shown->Index(), row});
    }
    return QString();
  };
  // The exchange's clock stands still: each quote moves the best prices that the next refresh brings.
  const auto shown = [&](const char* offer, const char* bid) {
    return WaitFor([&] {
      return taker->BuyPrice() == offer && taker->SellPrice() == bid && listed("BESTOFFER") == offer &&
             listed("BESTBID") == bid;
    });
  };
  ASSERT_TRUE(shown("92.4950", "92.4900"))
      << taker->BuyPrice().toStdString() << " / " << listed("BESTOFFER").toStdString() << ", "
      << taker->SellPrice().toStdString() << " / " << listed("BESTBID").toStdString();
  Simulator.Execute(simulator::kRival.id, "RFS_QUOTES_WD", {{"AUCTIONID", auction}});
  ASSERT_TRUE(shown("92.5000", "92.4900")) << taker->BuyPrice().toStdString();
  Simulator.Execute(simulator::kRival.id, "RFS_QUOTE_PLACE",
                    {{"AUCTIONID", auction}, {"BUYSELL", " "}, {"BUYPRICE", "92.4800"}, {"SELLPRICE", "92.4950"}});
  ASSERT_TRUE(shown("92.4950", "92.4900")) << taker->BuyPrice().toStdString();

  Click(taker, "TakeBuy");

  ASSERT_TRUE(WaitFor([&] { return StatusText(taker).contains("You buy at 92.4950"); }))
      << StatusText(taker).toStdString();
  std::vector<std::string> trades;
  for (const auto& trade : Simulator.Select("RFS_TRADES", {{"AUCTIONID", auction}})) {
    trades.push_back(
        trade.at("BUYSELL") + " " + trade.at("FIRMID") + " " +
        FixedToStr(StrToFixedDef(QString::fromStdString(trade.at("PRICE")), {}), FormatSettings(), false, 4)
            .toStdString());
  }
  EXPECT_THAT(trades, testing::UnorderedElementsAre("B NRTH00100000 92.4950", "S HRBR00200000 92.4950"));
}

TEST_F(RfsTakerWindow, ShowsTheDeeperQuotesInTheInstrumentsDecimals) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  // Gold is priced in kopecks, which the book, keeping four decimals for every instrument, showed as 7450.0500.
  Child<TVynLookupCombo>(taker, "SecCode")->SelectValue("GLDRUB_TOM");
  test::Fill(taker, "cbAmount", "15000g");
  test::Press(taker, "Tab");
  ASSERT_TRUE(Started(taker));
  const std::string auction = std::to_string(taker->AuctionID());
  Simulator.Execute(simulator::kRival.id, "RFS_QUOTE_PLACE",
                    {{"AUCTIONID", auction}, {"BUYSELL", " "}, {"BUYPRICE", "7449.95"}, {"SELLPRICE", "7450.03"}});
  Simulator.Execute(simulator::kTrustee.id, "RFS_QUOTE_PLACE",
                    {{"AUCTIONID", auction}, {"BUYSELL", " "}, {"BUYPRICE", "7449.97"}, {"SELLPRICE", "7450.05"}});
  EXPECT_TRUE(WaitFor([&] {
    return taker->BuyPrice() == "7450.03" && taker->DeeperQuotes(u'S') == QStringList{"7450.05"} &&
           taker->SellPrice() == "7449.97" && taker->DeeperQuotes(u'B') == QStringList{"7449.95"};
  })) << taker->BuyPrice().toStdString()
      << " " << taker->DeeperQuotes(u'S').join(' ').toStdString() << " / " << taker->SellPrice().toStdString() << " "
      << taker->DeeperQuotes(u'B').join(' ').toStdString();
}

TEST_F(RfsTakerWindow, ShowsTheNewSettlementDateOnceTheTradingDayMovesOn) {
  // A trader who stays logged on over midnight: tomorrow's instrument settles a day later from the first second of
  // the new day, and the window says so without being opened again.
  Simulator.StartClockAt(simulator::Clock::At(20261231, 235955));
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  auto* security = Child<TVynLookupCombo>(taker, "SecCode");
  security->SelectValue("USDRUB_TOM");
  ASSERT_EQ(security->KeyValue(), Variant("USDRUB_TOM"));
  const auto settles = [&](int day) { return "Settlement date: " + DateToStr(EncodeDate(2027, 1, day)); };
  EXPECT_EQ(test::TextOf(taker, "SettleDate"), settles(1));
  EXPECT_TRUE(WaitFor([&] { return test::TextOf(taker, "SettleDate") == settles(2); }, 30'000))
      << test::TextOf(taker, "SettleDate").toStdString();
}

TEST_F(RfsTakerWindow, FollowsATakeThatAwaitsTheExternalMakerUntilItConfirmsTheDeal) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  // Today's dollars are dealt by a maker outside the exchange, who confirms a take a second later.
  ASSERT_NO_FATAL_FAILURE(Start(taker, "30", "USDRUB_TOD"));
  ASSERT_TRUE(Quoted(taker));
  Click(taker, "TakeBuy");
  ASSERT_TRUE(WaitFor([&] { return AuctionStatus() == "s"; }));
  EXPECT_TRUE(WaitFor([&] { return StatusText(taker).startsWith("Awaits the maker's sale"); }))
      << StatusText(taker).toStdString();
  EXPECT_NE(taker->AuctionID(), 0) << "the window follows the auction while it awaits the maker";
  test::Picture(taker->window(), "rfs-taker-awaiting-maker");

  ASSERT_TRUE(WaitFor([&] {
    Simulator.Step(0);
    return AuctionStatus() == "M";
  }));
  EXPECT_TRUE(WaitFor([&] { return StatusText(taker).startsWith("Matched"); })) << StatusText(taker).toStdString();
  EXPECT_TRUE(WaitFor([&] { return taker->AuctionID() == 0; }));
  EXPECT_EQ(Simulator.Select("RFS_TRADES", {{"FIRMID", "NRTH00100000"}}).at(0).at("SECCODE"), "USDRUB_TOD");
}

TEST_F(RfsTakerWindow, LetsAnAuctionRunOutAndStopsAnotherOnRequest) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  ASSERT_NO_FATAL_FAILURE(Start(taker, "2"));
  ASSERT_TRUE(WaitFor([&] {
    Simulator.Step(0);
    return taker->AuctionID() == 0;
  }));
  EXPECT_EQ(AuctionStatus(), "F");
  EXPECT_FALSE(StatusText(taker).isEmpty());

  ASSERT_NO_FATAL_FAILURE(Start(taker));
  EXPECT_TRUE(StatusText(taker).isEmpty()) << "a new auction shows its take buttons";
  Modals.Answer(mrYes);
  Click(taker, "StartStop");
  ASSERT_TRUE(WaitFor([&] { return taker->AuctionID() == 0; }));
  EXPECT_EQ(AuctionStatus(), "C");
  EXPECT_THAT(Modals.LastText().toStdString(), testing::HasSubstr("cancel Request for Stream"));
  EXPECT_FALSE(StatusText(taker).isEmpty());
  EXPECT_TRUE(Child<QPushButton>(taker, "StartStop")->isEnabled());
}

TEST_F(RfsTakerWindow, AsksForPricesAndTakesTheBestOfferByKeysAlone) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  const auto focused = [] {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
  };
  const auto press = [&](const QString& keys) { test::Press(QApplication::focusWidget(), keys); };
  test::ShowActive(taker->window());
  // The window opens with the focus in its first box, and Tab goes through the boxes of the request in the order they
  // stand in, to the button that asks.
  QStringList road{focused()};
  while (road.size() < 20 && road.back() != "StartStop") {
    press("Tab");
    road << focused();
  }
  ASSERT_EQ(road.join(" ").toStdString(),
            "SecTypeButton SecCode TrdAcc BrokerRef ClientCode cbAmount BuySide cbDuration Anonymous "
            "FullAmount StartStop");
  press("Space");
  ASSERT_TRUE(WaitFor([&] { return taker->AuctionID() != 0; }));
  ASSERT_TRUE(Quoted(taker));
  // The asking button stood aside while the request went; the take buttons are just behind the one that cancels.
  EXPECT_EQ(focused(), "ExpandButton");
  press("Shift+Tab");
  EXPECT_EQ(focused(), "StartStop");
  EXPECT_EQ(test::TextOf(taker, "StartStop"), "Cancel");
  press("Shift+Tab");
  ASSERT_EQ(focused(), "TakeBuy");
  press("Space");
  ASSERT_TRUE(WaitFor([&] { return taker->AuctionID() == 0; })) << StatusText(taker).toStdString();
  EXPECT_THAT(StatusText(taker).toStdString(), testing::HasSubstr("You buy at"));
  EXPECT_EQ(AuctionStatus(), "M");
  EXPECT_EQ(Simulator.Select("RFS_TRADES", {{"FIRMID", "NRTH00100000"}}).at(0).at("BUYSELL"), "B");
}

TEST_F(RfsTakerWindow, TabAndShiftTabGoRoundItsBoxesPastTheLastAndTheFirst) {
  LogOnBoth();
  OpenTable("RfsTrades");
  TfrRfsTaker* taker = OpenTaker();
  ASSERT_NE(taker, nullptr);
  test::ShowActive(taker->window());
  const QWidget* frame = taker;
  while (frame && !qobject_cast<const TMDIFrame*>(frame)) frame = frame->parentWidget();
  ASSERT_TRUE(frame);

  // Past the button that shows the deeper quotes, the last of the window, Tab comes back to its first box, and
  // Shift+Tab goes the same way back; neither reaches the trades' window beside it.
  QWidget* first = Child(taker, "SecTypeButton");
  const std::vector<QWidget*> forward = test::FocusRound(first, "Tab");
  QStringList road;
  for (const QWidget* control : forward) road << control->objectName();
  EXPECT_EQ(road.join(" ").toStdString(),
            "SecCode TrdAcc BrokerRef ClientCode cbAmount BuySide cbDuration Anonymous FullAmount StartStop "
            "ExpandButton SecTypeButton");
  for (const QWidget* control : forward)
    EXPECT_TRUE(frame->isAncestorOf(control)) << control->objectName().toStdString();
  const std::vector<QWidget*> backward = test::FocusRound(first, "Shift+Tab");
  ASSERT_EQ(backward.back(), first);
  EXPECT_TRUE(std::ranges::equal(backward | std::views::take(backward.size() - 1),
                                 forward | std::views::take(forward.size() - 1) | std::views::reverse));
}

TEST_F(RfsTakerWindow, SaysTheServiceIsGoneWhenTheSessionDropsAndStartsAgainOnceItIsBack) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  ASSERT_NO_FATAL_FAILURE(Start(taker));
  ASSERT_TRUE(Quoted(taker));

  Simulator.Rfs().Inject(Fault::Refuse(simulator::Status::SystemUnavailable).On(Request::Refresh));
  ASSERT_TRUE(WaitFor([&] { return StatusText(taker) == "RFS service is temporarily unavailable"; }))
      << StatusText(taker).toStdString();
  EXPECT_EQ(taker->AuctionID(), 0);
  EXPECT_FALSE(Child<QPushButton>(taker, "StartStop")->isEnabled());

  ASSERT_TRUE(WaitFor([&] { return RfsConnected() && Child<QPushButton>(taker, "StartStop")->isEnabled(); }, 25'000));
  ASSERT_NO_FATAL_FAILURE(Start(taker));
  EXPECT_TRUE(Quoted(taker));
}

TEST_F(RfsTakerWindow, KeepsWhatTheDesktopBroughtUntilTheSessionLetsItShowThem) {
  ShellTest::Start();
  auto* action = dynamic_cast<TVynBrowseAction*>(&Action("RfsTakerFrame"));
  ASSERT_NE(action, nullptr);
  const PVynContext context = action->CreateContext();
  context->GetParams().Put("SECCODE", "EURRUB_TOM");
  context->GetParams().Put("QUANTITY", 7'000'000);
  auto* window = qobject_cast<TfrRfsDisplay*>(Main->MDIManager().AppendChild(&ClassOf<TfrRfsDisplay>(), context));
  ASSERT_NE(window, nullptr);
  window->Display();
  ASSERT_NE(window->ActionFrame(), nullptr);
  EXPECT_FALSE(window->Frame()->Header().Buttons.Has(THeaderButton::hbMaximize));
  EXPECT_EQ(window->Caption(), "Request for Stream");

  const TXmlNode saved = TXmlNode::Create("Window");
  window->SaveLayout(saved, lmComplete);
  EXPECT_FALSE(saved.HasAttr("Closed"));
  TVynParams params;
  LoadParams(saved, "Params", params);
  EXPECT_EQ(params.Get("SECCODE"), Variant("EURRUB_TOM"));
  EXPECT_EQ(params.Get("QUANTITY").ToInt64(), 7'000'000);
}

TEST_F(RfsTakerWindow, KeepsTheClientThatTheTraderChoseByKeyboardBeforeTheTradingSessionsClientsCame) {
  LogOnBoth();
  // The session has the firm's clients already, and refreshes them while the window opens.
  bool listed = false;
  TmdlRFS::UlmarManager().LoadTable("CLIENTCODES", {}, false, {Main.Get(), [&](TKelmaJob&) { listed = true; }});
  ASSERT_TRUE(WaitFor([&] { return listed; }));
  const int refreshes = Simulator.Trading().Count(Request::Refresh);
  Simulator.Trading().Inject(Fault::Stall().On(Request::Refresh));
  ASSERT_TRUE(WaitFor([&] { return Simulator.Trading().Count(Request::Refresh) > refreshes; }));
  auto* action = dynamic_cast<TVynBrowseAction*>(&Action("RfsTakerFrame"));
  ASSERT_NE(action, nullptr);
  const PVynContext context = action->CreateContext();
  context->GetParams().Put("CLIENTCODE", "C1");
  auto* window =
      qobject_cast<TfrRfsDisplay*>(Main->MDIManager().AppendChild(&ClassOf<TfrRfsDisplay>(), context, {}, true));
  ASSERT_NE(window, nullptr);
  window->Display();
  auto* taker = qobject_cast<TfrRfsTaker*>(window->ActionFrame());
  ASSERT_NE(taker, nullptr);
  auto* client = Child<TVynLookupCombo>(taker, "ClientCode");
  ASSERT_EQ(VarToStr(client->Value()), "C1");
  // The clients that the session has already: the next of them, by the arrow key alone.
  client->setFocus();
  test::Press(client, "Down");
  ASSERT_EQ(VarToStr(client->Value()), "C2") << client->ListTexts().join(u',').toStdString();

  // A load asked for after the window's ends after it.
  bool loaded = false;
  TmdlRFS::UlmarManager().LoadTable("CLIENTCODES", {}, false, {taker, [&](TKelmaJob&) { loaded = true; }});
  Simulator.Trading().Resume();
  ASSERT_TRUE(WaitFor([&] { return loaded; }));
  EXPECT_EQ(VarToStr(client->Value()), "C2");
}

TEST_F(RfsTakerWindow, MakesTheTakersOfASheetOutOfSightWhenTheSheetIsFirstShown) {
  LogOnBoth();
  TQRABoard& board = *Main->MDIManager().GetActiveBoard();
  ASSERT_GT(board.Active(), 0);
  const int working = board.Active();
  Module->LoadDefaultLayoutSheet(false);
  ASSERT_EQ(board.Active(), working);
  std::vector<TfrRfsDisplay*> takers;
  for (TfrBaseChild* child : Main->MDIManager().Children()) {
    if (auto* display = qobject_cast<TfrRfsDisplay*>(child)) takers.push_back(display);
  }
  ASSERT_EQ(takers.size(), 3);
  for (const TfrRfsDisplay* window : takers) EXPECT_EQ(window->ActionFrame(), nullptr);

  board.SetActive(board.IndexOf(takers[0]->Frame()->Layer()));
  EXPECT_TRUE(WaitFor([&] {
    return std::ranges::all_of(takers, [](const TfrRfsDisplay* window) {
      return window->ActionFrame() && Child<QPushButton>(window->ActionFrame(), "StartStop")->isEnabled();
    });
  }));
  for (const TfrRfsDisplay* window : takers) {
    EXPECT_EQ(Child<TVynLookupCombo>(window->ActionFrame(), "SecCode")->Text(), "USDRUB_TOM");
    EXPECT_EQ(window->Frame()->geometry().size(), QSize(370, 319));
  }
}

TEST_F(RfsTakerWindow, ShowsWhatItsSheetBroughtWhenTheSessionDroppedBeforeTheSheetWasShown) {
  LogOnBoth();
  TQRABoard& board = *Main->MDIManager().GetActiveBoard();
  Module->LoadDefaultLayoutSheet(false);
  std::vector<TfrRfsDisplay*> takers;
  for (TfrBaseChild* child : Main->MDIManager().Children()) {
    if (auto* display = qobject_cast<TfrRfsDisplay*>(child)) takers.push_back(display);
  }
  ASSERT_EQ(takers.size(), 3);
  Simulator.Rfs().Inject(Fault::Refuse(simulator::Status::SystemUnavailable).On(Request::Refresh));
  Simulator.Rfs().Inject(Fault::Stall(std::chrono::seconds(3)).On(Request::Logon));
  ASSERT_TRUE(WaitFor([&] { return !RfsConnected(); }, 25'000));

  board.SetActive(board.IndexOf(takers[0]->Frame()->Layer()));
  ASSERT_TRUE(WaitFor([&] { return takers[0]->ActionFrame() != nullptr; }));
  const auto ready = [](const TfrRfsDisplay* window) {
    return Child<QPushButton>(window->ActionFrame(), "StartStop")->isEnabled();
  };
  bool readyWhileDown = false;
  ASSERT_TRUE(WaitFor(
      [&] {
        readyWhileDown = readyWhileDown || (!RfsConnected() && std::ranges::any_of(takers, ready));
        return RfsConnected() && std::ranges::all_of(takers, ready);
      },
      40'000));
  EXPECT_FALSE(readyWhileDown);
  for (const TfrRfsDisplay* window : takers) {
    auto* security = Child<TVynLookupCombo>(window->ActionFrame(), "SecCode");
    EXPECT_TRUE(WaitFor([&] { return security->Text() == "USDRUB_TOM"; })) << security->Text().toStdString();
  }
}

/// The default sheet in each language of the terminal.
struct RfsTakerSheet : RfsTakerWindow, testing::WithParamInterface<const char*> {
  RfsTakerSheet() : RfsTakerWindow(GetParam()) {}
};

TEST_P(RfsTakerSheet, ShowsItsTakersWholeInThePlacesThatTheDefaultSheetGivesThem) {
  LogOnBoth();
  ASSERT_TRUE(WaitFor([&] { return Action("RfsDefaultLayout").isEnabled(); }));
  Action("RfsDefaultLayout").trigger();
  std::vector<TfrRfsDisplay*> takers;
  TfrBaseChild* quotes = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    takers.clear();
    for (TfrBaseChild* child : Main->MDIManager().Children()) {
      if (auto* display = qobject_cast<TfrRfsDisplay*>(child)) takers.push_back(display);
      if (child->LayoutCode() == "RfsQuotes") quotes = child;
    }
    return quotes && takers.size() == 3 && std::ranges::all_of(takers, [](TfrRfsDisplay* window) {
             return window->ActionFrame() && Child<QPushButton>(window->ActionFrame(), "StartStop")->isEnabled();
           });
  })) << takers.size();
  test::Settle();
  for (TfrRfsDisplay* window : takers) {
    const QRect bounds = window->Frame()->geometry();
    const auto* frame = window->ActionFrame();
    // The sheet's place, 370 x 319 in a row along the top, holds all that the window shows.
    EXPECT_TRUE(bounds.size() == QSize(370, 319) && bounds.y() == 0 && bounds.x() % 370 == 0)
        << bounds.x() << ", " << bounds.y() << ", " << bounds.width() << " x " << bounds.height();
    const QSize room = window->Frame()->ClientRect().size();
    const QSize needed = frame->minimumSizeHint();
    EXPECT_TRUE(needed.width() <= room.width() && needed.height() <= room.height())
        << needed.width() << " x " << needed.height() << " in " << room.width() << " x " << room.height();
    EXPECT_FALSE(bounds.intersects(quotes->Frame()->geometry())) << bounds.x();
    for (TfrRfsDisplay* other : takers) {
      if (other != window) EXPECT_FALSE(bounds.intersects(other->Frame()->geometry())) << bounds.x();
    }
    EXPECT_EQ(test::ClippedTexts(*window->ActionFrame()).join("; ").toStdString(), "") << bounds.x();
  }
  // The sheet reads in the chosen language, the shell's menus as the module's windows.
  const bool russian = QString(GetParam()) == "Russian";
  EXPECT_EQ(Main->Menu("SessionMenu").title(), russian ? "С&ессия" : "&Session");
  EXPECT_THAT(quotes->Caption().toStdString(),
              testing::StartsWith(russian ? "Отправленные котировки RFS" : "Sent RFS Quotes"));
  test::Picture(Main.Get(), QString("rfs-sheet-%1").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Languages, RfsTakerSheet, testing::Values("English", "Russian"));

TEST_P(RfsTakerSheet, ShowsASwapsPricesAndTheDatesOfBothItsLegsWholeOnALaptopAndASmallScreen) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  ASSERT_TRUE(ChoseSwaps(taker));
  ASSERT_NO_FATAL_FAILURE(Start(taker, "30", "USD_TODTOM"));
  ASSERT_TRUE(Quoted(taker));
  EXPECT_TRUE(Child<QLabel>(taker, "SettleDate2")->isVisible());
  for (const QSize size : {QSize(1366, 768), QSize(1100, 640)}) {
    Main->showNormal();
    Main->resize(size);
    test::Settle();
    const QString named =
        QString("%1.%2x%3.%4x").arg(GetParam()).arg(size.width()).arg(size.height()).arg(Main->devicePixelRatio());
    // The spread stands over the two prices that it parts, and hides neither.
    const QStringList clipped = test::ClippedTexts(*taker).filter(QRegularExpression("^(?!lbSpread overlaps )"));
    EXPECT_EQ(clipped.join("; ").toStdString(), "") << named.toStdString();
    test::Picture(Main.Get(), "rfs-swap-taker." + named);
  }
}

TEST_F(RfsTakerWindow, RecaptionsTheWindowWhenItsParametersChange) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  auto* window = DisplayOf(*taker);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Caption(), "Request for Stream");
  // An auction's number identifies it: its digits are never grouped as an amount's.
  window->GetContext()->GetParams().Put("AUCTIONID", std::int64_t{5000000031});
  EXPECT_EQ(window->Caption(), "Request for Stream #5000000031");
  window->GetContext()->GetParams().Delete("AUCTIONID");
  EXPECT_EQ(window->Caption(), "Request for Stream");
}

/// What the trader chose is what the window asks and deals for, whatever the session does meanwhile.
struct WhatWasChosenInRfs : RfsTakerWindow {
  /// Logs on and opens the window while the exchange holds the session's next refresh: the window takes its
  /// securities from the session's list at once, and hears only later that its own load of them has ended.
  TfrRfsTaker* OpenTakerBeforeItsLoadsEnd() {
    LogOnBoth();
    const int refreshes = Simulator.Rfs().Count(Request::Refresh);
    Simulator.Rfs().Inject(Fault::Stall().On(Request::Refresh));
    EXPECT_TRUE(WaitFor([&] { return Simulator.Rfs().Count(Request::Refresh) > refreshes; }));
    return OpenTaker(false);
  }
  /// Lets the exchange answer and waits until the window's loads have ended, and it can ask for prices.
  [[nodiscard]] bool LetItsLoadsEnd(TfrRfsTaker* taker) {
    // A load asked for after the window's ends after them.
    bool loaded = false;
    Module->LoadTable("SECURITIES", {}, {taker, [&](TKelmaJob&) { loaded = true; }});
    Simulator.Rfs().Resume();
    return WaitFor([&] { return loaded && Child<QPushButton>(taker, "StartStop")->isEnabled(); });
  }
  /// The trader asks to sell two million for a minute.
  static void ChooseToSellTwoMillionForAMinute(TfrRfsTaker* taker) {
    test::Fill(taker, "cbAmount", "2m");
    test::Press(taker, "Tab");
    test::Fill(taker, "cbDuration", "60");
    Click(taker, "SellSide");
  }
  /// The window still shows the sale of two million for a minute, and the auction that it starts asks for that.
  void ExpectItAsksToSellTwoMillionForAMinuteOf(TfrRfsTaker* taker, const std::string& code) {
    EXPECT_EQ(test::TextOf(taker, "cbAmount"), "2M");
    EXPECT_EQ(test::TextOf(taker, "cbDuration"), "60");
    EXPECT_TRUE(Child<QRadioButton>(taker, "SellSide")->isChecked());
    ASSERT_TRUE(Started(taker));
    EXPECT_EQ(Auctions().back().at("SECCODE"), code);
    EXPECT_EQ(Auctions().back().at("DIRECTION"), "S");
    EXPECT_EQ(Auctions().back().at("QUANTITY"), "2000");
  }
};

TEST_F(WhatWasChosenInRfs, ARefusedTakeSaysWhyInTheWindowWithTheBestPriceNowAndTheNextClickTakesThat) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  ASSERT_NO_FATAL_FAILURE(Start(taker));
  ASSERT_TRUE(Quoted(taker));
  const std::int64_t auction = taker->AuctionID();
  // The offer has moved away from the price clicked, a step lower: the exchange refuses, and the auction runs on.
  ScriptedPrompts prompts;
  const TFixed clicked = StrToFixedDef(taker->BuyPrice(), {}) - StrToFixedDef(u"0.0025", {});
  taker->TakeAuction(u'B', clicked);
  auto* notice = Child<QLabel>(taker, "Notice");
  ASSERT_TRUE(WaitFor([&] { return notice->isVisible(); }));
  EXPECT_TRUE(prompts.Shown.empty()) << "no box stops the trader";
  // In the instrument's four decimals, and the offer that stands now.
  EXPECT_THAT(
      notice->text().toStdString(),
      testing::HasSubstr("No quote stands at " + FixedToStr(clicked, FormatSettings(), false, 4).toStdString()));
  EXPECT_THAT(notice->text().toStdString(), testing::HasSubstr("Best offer now: " + taker->BuyPrice().toStdString()));
  EXPECT_EQ(taker->BuyPrice().section('.', 1).size(), 4) << taker->BuyPrice().toStdString();
  EXPECT_EQ(AuctionStatus(), "A");
  EXPECT_EQ(taker->AuctionID(), auction);
  EXPECT_TRUE(StatusText(taker).isEmpty());
  EXPECT_EQ(test::TextOf(taker, "StartStop"), "Cancel");
  EXPECT_TRUE(Simulator.Select("RFS_TRADES").empty());
  test::Picture(taker->window(), "rfs-taker-refused");

  ASSERT_TRUE(WaitFor([&] { return Child<QPushButton>(taker, "TakeBuy")->isEnabled(); }));
  Click(taker, "TakeBuy");
  ASSERT_TRUE(WaitFor([&] { return StatusText(taker).contains("You buy at "); })) << StatusText(taker).toStdString();
  EXPECT_FALSE(notice->isVisible());
  EXPECT_EQ(AuctionStatus(), "M");
  // The take that dealt was the last: the deal shows without the refusal of the one before.
  EXPECT_THAT(StatusText(taker).toStdString(), testing::Not(testing::HasSubstr("No quote stands")));
}

TEST_F(WhatWasChosenInRfs, LosesNothingOfATakeThatTheExchangeRefusesOnceTheAuctionHasEndedAndSaysWhyUnderTheEnd) {
  const simulator::Clock::Time noon = simulator::Clock::At(20270104, 120000);
  Simulator.StartClockAt(noon);
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  ASSERT_NO_FATAL_FAILURE(Start(taker));
  ASSERT_TRUE(Quoted(taker));
  ASSERT_TRUE(WaitFor([&] { return Child<QPushButton>(taker, "TakeBuy")->isEnabled(); }));
  // The link stalls with the take on its way, and the auction runs out at the exchange meanwhile.
  const int sent = Simulator.Rfs().Count(Request::Transaction);
  Simulator.Rfs().Inject(Fault::Stall().On(Request::Transaction));
  ScriptedPrompts prompts;
  Click(taker, "TakeBuy");
  ASSERT_TRUE(WaitFor([&] { return Simulator.Rfs().Count(Request::Transaction) > sent; }));
  Simulator.MoveClockTo(noon + std::chrono::minutes(2));
  ASSERT_TRUE(WaitFor([&] {
    Simulator.Step(0);
    return AuctionStatus() == "F";
  }));
  Simulator.Rfs().Resume();

  EXPECT_TRUE(WaitFor([&] {
    Simulator.Step(0);
    return taker->AuctionID() == 0 && StatusText(taker).contains("The auction has ended");
  })) << StatusText(taker).toStdString();
  EXPECT_THAT(StatusText(taker).toStdString(), testing::StartsWith("Finished\n"));
  EXPECT_TRUE(prompts.Shown.empty()) << "no box stops the trader";
  EXPECT_TRUE(Simulator.Select("RFS_TRADES", {{"FIRMID", "NRTH00100000"}}).empty());
  EXPECT_TRUE(Child<QPushButton>(taker, "StartStop")->isEnabled()) << "the next auction may start";
  test::Picture(taker->window(), "rfs-taker-refused-at-end");
}

TEST_F(WhatWasChosenInRfs, ATakerWindowKeepsTheSecurityThatTheTraderChoseBeforeItsOwnListsCameAndAsksOnIt) {
  TfrRfsTaker* taker = OpenTakerBeforeItsLoadsEnd();
  ASSERT_NE(taker, nullptr);
  auto* security = Child<TVynLookupCombo>(taker, "SecCode");
  security->SelectValue("EURRUB_TOM");
  ASSERT_EQ(security->KeyValue(), Variant("EURRUB_TOM"));
  test::Fill(taker, "cbAmount", "2m");

  ASSERT_TRUE(LetItsLoadsEnd(taker));
  EXPECT_EQ(VarToStr(security->KeyValue()), "EURRUB_TOM");
  EXPECT_EQ(StartedWith(taker, "SECCODE"), "EURRUB_TOM");
}

TEST_F(WhatWasChosenInRfs, ATakerWindowKeepsTheSecurityThatTheTraderChoseByTheArrowKeysAloneBeforeItsLoadsEnded) {
  TfrRfsTaker* taker = OpenTakerBeforeItsLoadsEnd();
  ASSERT_NE(taker, nullptr);
  auto* security = Child<TVynLookupCombo>(taker, "SecCode");
  const QString shown = VarToStr(security->KeyValue());
  test::Press(security, "Up, Tab");
  const QString chosen = VarToStr(security->KeyValue());
  ASSERT_NE(chosen, shown);

  ASSERT_TRUE(LetItsLoadsEnd(taker));
  EXPECT_EQ(VarToStr(security->KeyValue()), chosen);
  EXPECT_EQ(StartedWith(taker, "SECCODE"), chosen.toStdString());
}

/// The trader chooses a swap, with an amount, a duration and a side, before the window's load of the securities has
/// ended: in the session's list that it shows, or before any list came.
struct TakerChoiceBeforeTheLoad : WhatWasChosenInRfs, testing::WithParamInterface<bool> {
  /// Logs on while the exchange holds the session's first opening of a table, so that all that the session asks
  /// after it waits too: the window opens with its lists empty.
  TfrRfsTaker* OpenTakerBeforeItsLists() {
    Simulator.Rfs().Inject(Fault::Stall().On(Request::OpenTable));
    LogOnBoth();
    return OpenTaker(false, false);
  }
};

INSTANTIATE_TEST_SUITE_P(Lists, TakerChoiceBeforeTheLoad, testing::Bool(),
                         [](const auto& held) { return held.param ? "BeforeTheLists" : "InTheSessionsList"; });

TEST_P(TakerChoiceBeforeTheLoad, StandsAndTheWindowAsksOnIt) {
  const bool listsHeld = GetParam();
  TfrRfsTaker* taker = listsHeld ? OpenTakerBeforeItsLists() : OpenTakerBeforeItsLoadsEnd();
  ASSERT_NE(taker, nullptr);
  auto* security = Child<TVynLookupCombo>(taker, "SecCode");
  ASSERT_EQ(security->CurrentRow() == nullptr, listsHeld);
  Click(taker, "SecTypeButton");
  ASSERT_EQ(test::TextOf(taker, "SecTypeButton"), "SWAP");
  // The first swap of the list, once there is one.
  EXPECT_EQ(VarToStr(security->KeyValue()), listsHeld ? "" : "USD_TODTOM");
  ChooseToSellTwoMillionForAMinute(taker);

  ASSERT_TRUE(LetItsLoadsEnd(taker));
  EXPECT_EQ(test::TextOf(taker, "SecTypeButton"), "SWAP");
  EXPECT_EQ(security->KeyValue(), Variant("USD_TODTOM"));
  EXPECT_EQ(test::TextOf(taker, "TakeSell"), "Buy/Sell USD");
  EXPECT_FALSE(test::TextOf(taker, "SettleDate2").isEmpty());
  ExpectItAsksToSellTwoMillionForAMinuteOf(taker, "USD_TODTOM");
}

TEST_F(WhatWasChosenInRfs, ATakerWindowKeepsWhatTheTraderChoseAcrossALostSessionAndCantAskMeanwhile) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  auto* security = Child<TVynLookupCombo>(taker, "SecCode");
  auto* account = Child<TVynLookupCombo>(taker, "TrdAcc");
  auto* getPrice = Child<QPushButton>(taker, "StartStop");
  // Not the first of the list, which a window would fall back on.
  security->SelectValue("EURRUB_TOM");
  ASSERT_EQ(security->KeyValue(), Variant("EURRUB_TOM"));
  const Variant chosenAccount = account->KeyValue();
  ASSERT_FALSE(VarToStr(chosenAccount).isEmpty());
  ChooseToSellTwoMillionForAMinute(taker);
  ASSERT_EQ(test::TextOf(taker, "cbAmount"), "2M");

  // The session drops, and the exchange holds its next logon until the window has been seen while it is down.
  const int logons = Simulator.Rfs().Count(Request::Logon);
  Simulator.Rfs().Inject(Fault::Refuse(simulator::Status::SystemUnavailable).On(Request::Refresh));
  Simulator.Rfs().Inject(Fault::Stall().On(Request::Logon));
  // No price is asked of a session that is down: the button goes grey once the window learns of it, and stays so.
  bool greyedWhileDown = false;
  bool enabledAgainWhileDown = false;
  const auto watch = [&] {
    if (!RfsConnected() && !getPrice->isEnabled()) greyedWhileDown = true;
    if (!RfsConnected() && getPrice->isEnabled() && greyedWhileDown) enabledAgainWhileDown = true;
  };
  ASSERT_TRUE(WaitFor(
      [&] {
        watch();
        return greyedWhileDown && Simulator.Rfs().Count(Request::Logon) > logons;
      },
      40'000))
      << greyedWhileDown << RfsConnected() << getPrice->isEnabled();
  Simulator.Rfs().Resume();
  ASSERT_TRUE(WaitFor(
      [&] {
        watch();
        return RfsConnected() && getPrice->isEnabled();
      },
      40'000))
      << RfsConnected() << getPrice->isEnabled();
  EXPECT_FALSE(enabledAgainWhileDown);

  // The choice comes back whole with the securities.
  EXPECT_TRUE(WaitFor([&] { return test::TextOf(taker, "cbAmount") == "2M"; }))
      << test::TextOf(taker, "cbAmount").toStdString();
  EXPECT_EQ(security->KeyValue(), Variant("EURRUB_TOM"));
  EXPECT_EQ(account->KeyValue(), chosenAccount);
  EXPECT_FALSE(Child<QLabel>(taker, "Notice")->isVisible());
  ExpectItAsksToSellTwoMillionForAMinuteOf(taker, "EURRUB_TOM");
}

TEST_F(RfsTakerWindow, IgnoresQuotesThatComeAfterTheAuctionEndedOrTheWindowClosed) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  ASSERT_NO_FATAL_FAILURE(Start(taker, "2"));
  ASSERT_TRUE(WaitFor([&] {
    Simulator.Step(0);
    return taker->AuctionID() == 0;
  }));
  const QString ended = StatusText(taker);
  EXPECT_FALSE(ended.isEmpty());
  for (int step = 0; step < 5; ++step) Simulator.Step(0);
  test::Settle();
  EXPECT_TRUE(taker->BuyPrice().isEmpty());
  EXPECT_TRUE(taker->SellPrice().isEmpty());
  EXPECT_EQ(StatusText(taker), ended);

  // Closing the window stops its auction; the answer to that, and the quotes already on their way, find no window.
  ASSERT_NO_FATAL_FAILURE(Start(taker));
  ASSERT_TRUE(Quoted(taker));
  QPointer<TfrRfsDisplay> window = DisplayOf(*taker);
  ASSERT_NE(window, nullptr);
  window->Frame()->Close();
  ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
  EXPECT_TRUE(WaitFor([&] { return AuctionStatus() == "C"; })) << AuctionStatus();
  for (int step = 0; step < 5; ++step) Simulator.Step(0);
  test::Settle();
  EXPECT_TRUE(RfsConnected());
}

/// A take at a price off the instrument's step, in each language of the terminal, and the words that tell why.
struct RfsTakerOffStep : RfsTakerWindow, testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(RfsTakerOffStep, SaysThatThePriceIsOffTheStepAndSendsNothing) {
  Settings().Globals().Language = GetParam().first;
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  ASSERT_NO_FATAL_FAILURE(Start(taker));
  ASSERT_TRUE(Quoted(taker));
  const int sent = Simulator.Rfs().Count(Request::Transaction);
  ScriptedPrompts prompts;
  // The best offer and a tenth of its step of 0.0025 more.
  // The price as the window shows it, in the language's decimal mark.
  taker->TakeAuction(u'B', StrToFixed(taker->BuyPrice(), FormatSettings()) + TFixed(25, 5));
  // Told in the window, as a refused take is, with the offer that can be taken instead.
  EXPECT_TRUE(prompts.Shown.empty()) << "no box stops the trader";
  auto* notice = Child<QLabel>(taker, "Notice");
  EXPECT_TRUE(notice->isVisible());
  EXPECT_THAT(notice->text().toStdString(),
              testing::HasSubstr(GetParam().second + FixedToStr(TFixed(25, 4)).toStdString()));
  EXPECT_THAT(notice->text().toStdString(), testing::HasSubstr(taker->BuyPrice().toStdString()));
  test::Picture(taker->window(), QString("rfs-taker-off-step-") + GetParam().first);
  EXPECT_EQ(Simulator.Rfs().Count(Request::Transaction), sent);
  EXPECT_EQ(taker->TransCount(), 0);
  EXPECT_TRUE(Child<QPushButton>(taker, "TakeBuy")->isEnabled());
  EXPECT_EQ(AuctionStatus(), "A");
}

INSTANTIATE_TEST_SUITE_P(Languages, RfsTakerOffStep,
                         testing::Values(std::pair{"English", "is not a multiple of the minimum price step "},
                                         std::pair{"Russian", "не кратна минимальному шагу цены "}));

/// A sale that the trader's account may not make short, in each language of the terminal, and the words that tell why.
struct RfsTakerShortSale : RfsTakerWindow, testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(RfsTakerShortSale, SaysWhyTheExchangeRefusedTheTakeAndTradesNothing) {
  Settings().Globals().Language = GetParam().first;
  // The trader's settlement account holds a million euros, and the auction asks for three.
  Simulator.Execute(
      simulator::kOperator.id, "SET_TRDACC_FULLCOVERED",
      {{"FIRMID", simulator::kTrader.firm}, {"TRDACCID", simulator::kTrader.account}, {"FULLCOVEREDSELL", "Y"}});
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  ASSERT_NO_FATAL_FAILURE(Start(taker, "30", "EURRUB_TOM"));
  ASSERT_TRUE(Quoted(taker));
  ScriptedPrompts prompts;
  Click(taker, "TakeSell");
  auto* notice = Child<QLabel>(taker, "Notice");
  ASSERT_TRUE(WaitFor([&] { return notice->isVisible(); }));
  EXPECT_TRUE(prompts.Shown.empty()) << "no box stops the trader";
  EXPECT_THAT(notice->text().toStdString(), testing::HasSubstr(GetParam().second));
  test::Picture(taker->window(), QString("rfs-taker-short-sale-") + GetParam().first);
  EXPECT_EQ(AuctionStatus(), "A");
  EXPECT_TRUE(Simulator.Select("RFS_TRADES").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, RfsTakerShortSale,
    testing::Values(std::pair{"English",
                              "Trading account 'NRTH001CURR0' may not sell short: the planned EUR of "
                              "settlement account 'NRTH00100001' would fall to -2,000,000.00, below 0.00"},
                    std::pair{"Russian",
                              "Торговому счёту «NRTH001CURR0» запрещены продажи без покрытия: плановая "
                              "позиция расчётного кода «NRTH00100001» в EUR упала бы до -2\u00a0000\u00a0000,00, "
                              "ниже 0,00"}));

}  // namespace
}  // namespace salvent
