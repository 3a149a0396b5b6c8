#include <array>

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QUuid>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "foundation/broadcast/Broadcast.h"
#include "platform/DateTime.h"
#include "platform/Fixed.h"
#include "platform/FormatSettings.h"
#include "plugins/rfs/RfsModule.h"
#include "plugins/rfs/RfsStorage.h"
#include "plugins/rfs/RfsTransMakerDialog.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/grid/CellTextWriter.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/controls/vyngrid/VynGridExporter.h"
#include "ui/desktop/manager/Boards.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/shell/dialogs/ConnectionInfoFrame.h"
#include "ui/shell/options/ValidataFrame.h"
#include "ui/shell/status/StatusPanel.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/toolkit/forms/Application.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// Clicks the question's button of that answer.
void Answer(TForm& question, TModalResult result) {
  for (QPushButton* button : question.findChildren<QPushButton*>()) {
    if (TForm::ButtonResult(button) == result && button->isVisible()) return Click(button);
  }
  FAIL() << "no such button";
}

/// The practice liquidity provider, with the request-for-stream session on the practice exchange's system, whose robot
/// taker starts an auction a few seconds after the start.
struct RfsMaker : EditionTest {
  void SetUp() override { EnableSession("RFS", Simulator.Rfs()); }

  void LogOnAsProvider(const simulator::PracticeUser& user = simulator::kRival) {
    LogOn(user);
    // A provider keeps the quote dialogs open beside the tables.
    Settings().Profile().ModalDialogs = false;
    Rfs = TmdlRFS::Instance();
    ASSERT_TRUE(Rfs);
    ASSERT_TRUE(WaitFor([&] { return Rfs->Connected() && Rfs->LQProvider() == TmdlRFS::lqYes; }, 20000));
  }

  /// The robot's next auction, once it has come into the store and the liquidity provider's window of incoming ones.
  TfrBaseBrowse* AwaitIncomingAuction() {
    auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsIncomingAuctions"));
    const bool arrived =
        window || WaitFor(
                      [&] {
                        Simulator.Step(0);
                        window = dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser());
                        return window && window->GetGridView() && window->GetGridView()->Records().Count() > 0;
                      },
                      20000);
    if (!arrived) return nullptr;
    window->SetFocused({0, 0});
    Main->UpdateActions();
    return window;
  }

  /// The quote dialog that shows; null for none.
  static TdlgRfsTransMaker* ShownQuoteDialog() {
    for (const QPointer<TForm>& form : Forms()) {
      auto* found = qobject_cast<TdlgRfsTransMaker*>(form.data());
      if (found && found->isVisible() && !found->IsDestroying()) return found;
    }
    return nullptr;
  }
  /// The quote dialog, once it shows.
  TdlgRfsTransMaker* QuoteDialog() {
    if (!WaitFor([&] { return ShownQuoteDialog() != nullptr; })) return nullptr;
    return ShownQuoteDialog();
  }

  /// The trading system's board on which quotes are checked, with the dollar's warning band of 1% around 92.5.
  void AddQuoteCheckBoard() {
    Simulator.Put("BOARDS", {{"BOARDID", "RFSM"},
                             {"BOARDNAME", "Quote checks"},
                             {"STATUS", "A"},
                             {"MARKETID", "CURR"},
                             {"ORDERMETHODS", "0"},
                             {"ORDERMETHODS2", "0"}});
    Simulator.Put("SECURITIES", {{"SECBOARD", "RFSM"},
                                 {"SECCODE", "USDRUB_TOM"},
                                 {"SECNAME", "US dollar / rouble"},
                                 {"MARKETID", "CURR"},
                                 {"INSTRID", "SPOT"},
                                 {"STATUS", "A"},
                                 {"LOTSIZE", "1000"},
                                 {"FACEUNIT", "USD"},
                                 {"CURRENCYID", "RUB"},
                                 {"FACEVALUE", "1"},
                                 {"DECIMALS", "4"},
                                 {"MINSTEP", "0.0025"},
                                 {"WARNPRICETYPE", "D"},
                                 {"WARNPRICE", "92.5"},
                                 {"WARNPRICEPCT", "1"}});
  }

  /// A two-way auction of Larchfield's trader for 2000 dollars.
  std::string StartAuction(const simulator::TextRecord& more = {}) {
    simulator::TextRecord terms = {{"SECBOARD", "RFSP"}, {"SECCODE", "USDRUB_TOM"},
                                   {"DIRECTION", " "},   {"QUANTITY", "2"},
                                   {"DURATION", "120"},  {"ACCOUNT", simulator::kTrustee.account}};
    for (const auto& [name, value] : more) terms[name] = value;
    const std::string reply = Simulator.Execute(simulator::kTrustee.id, "RFS_AUCTION_START", terms);
    return reply.substr(reply.find('#') + 1, 10);
  }

  /// Opens the quote dialog of the auction from the incoming auctions.
  TdlgRfsTransMaker* OpenQuoteDialog(const std::string& id) {
    auto* incoming = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsIncomingAuctions"));
    if (!incoming) return nullptr;
    const bool found = WaitFor([&] {
      const TVynView* view = incoming->GetGridView();
      for (int row = 0; row < view->Records().Count(); ++row) {
        if (view->Records()[row]->AsString("AUCTIONID") != QString::fromStdString(id)) continue;
        incoming->SetFocused({0, row});
        Main->UpdateActions();
        return true;
      }
      return false;
    });
    if (!found) return nullptr;
    Press(incoming->Grid, "Return");
    TdlgRfsTransMaker* dialog = QuoteDialog();
    if (dialog && !WaitFor([&] { return Child<TKelmaNumberEdit>(dialog, "frmMaker.neSell")->Valid(); })) return nullptr;
    return dialog;
  }

  /// An auction of Larchfield's trader, with its quote dialog open.
  struct QuotedAuction {
    std::string id;
    TdlgRfsTransMaker* dialog;
    TfrRfsMaker* maker;
  };
  /// Starts an auction as StartAuction() does and opens its quote dialog from the incoming auctions; throws when none
  /// opens.
  QuotedAuction OpenNewAuctionsQuoteDialog(const simulator::TextRecord& more = {}) {
    std::string id = StartAuction(more);
    TdlgRfsTransMaker* dialog = OpenQuoteDialog(id);
    if (!dialog) throw std::runtime_error("No quote dialog opened for auction #" + id);
    return {std::move(id), dialog, dialog->Maker()};
  }

  size_t Placed() { return Simulator.Transactions("QUOTE_PLACE").size(); }

  /// Whether Withdraw Quotes is offered on the window's row.
  bool WithdrawOffered(const char* window, const std::map<QString, QString>& row) {
    EXPECT_TRUE(WaitFor([&] { return OpenTable(window) && Focus(row); })) << window;
    Main->UpdateActions();
    return Action("RfsWdQuotes").isEnabled();
  }
  /// Waits for the user's open quote of the auction to come into the store.
  bool QuoteShown(const std::string& auction, const char* user) {
    return WaitFor([&] {
      return Rfs->QuotesTable()->FindMakerQuote(std::stoll(auction), u'O', [&](const TVynRecord& row) {
        return row.AsString("USERID") == user;
      }) != nullptr;
    });
  }
  /// The quote dialog of the firm's manager, who provides liquidity too, on an auction in which the trader's offer
  /// stands, which shows as the manager's own; null where it doesn't open so.
  TdlgRfsTransMaker* ManagersDialogOnTheTradersQuote() {
    Simulator.Put("RFS_USERS", {{"USERID", simulator::kManager.id}, {"RFSLP", "Y"}});
    LogOnAsProvider(simulator::kManager);
    const std::string id = StartAuction();
    PutColleaguesQuote(id, TradersQuote, simulator::kTrader.firm, simulator::kTrader.id, simulator::kTrader.account);
    TdlgRfsTransMaker* dialog = OpenQuoteDialog(id);
    return dialog && WaitFor([&] { return dialog->Maker()->HasMyOffer(); }) ? dialog : nullptr;
  }
  static constexpr char TradersQuote[] = "7000000004";
  /// An open quote of the firm's colleague in the auction, put straight into the system.
  void PutColleaguesQuote(const std::string& auction, const char* quoteNo, const char* firm, const char* user,
                          const char* account) {
    Simulator.Put("RFS_QUOTES", {{"QUOTENO", quoteNo},
                                 {"STATUS", "O"},
                                 {"AUCTIONID", auction},
                                 {"SECBOARD", "RFSP"},
                                 {"SECCODE", "USDRUB_TOM"},
                                 {"BUYSELL", "S"},
                                 {"SELLPRICE", "92.7"},
                                 {"QUANTITY", "2"},
                                 {"FIRMID", firm},
                                 {"USERID", user},
                                 {"ACCOUNT", account},
                                 {"MAKERTAKERFLAG", "M"}});
  }

  std::vector<simulator::TextRecord> OpenQuotes() {
    return Simulator.Select("RFS_QUOTES", {{"USERID", simulator::kRival.id}, {"STATUS", "O"}});
  }

  TmdlRFS* Rfs = nullptr;
};

TEST_F(RfsMaker, QuotesTheRobotsAuctionUpdatesAndWithdrawsItAndIsTaken) {
  LogOnAsProvider();
  TfrBaseBrowse* incoming = AwaitIncomingAuction();
  ASSERT_TRUE(incoming);
  const TVynRecord* auction = incoming->GetGridView()->Records()[0];
  const QString id = auction->AsString("AUCTIONID");
  const QChar direction = auction->AsChar("DIRECTION");
  EXPECT_TRUE(auction->RowFlags().Has(rfHighlight)) << "a new incoming auction stands out for its provider";

  Main->UpdateActions();
  ASSERT_TRUE(Rfs->RfsMakerDialog->isEnabled());
  EXPECT_FALSE(Rfs->RfsMakerDialog->icon().isNull());
  Press(incoming->Grid, "Return");
  TdlgRfsTransMaker* dialog = QuoteDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->windowTitle(), "Quote RFS #" + id);
  EXPECT_FALSE(auction->RowFlags().Has(rfHighlight));
  TfrRfsMaker* maker = dialog->Maker();
  auto* buy = Child<TKelmaNumberEdit>(maker, "neBuy");
  auto* sell = Child<TKelmaNumberEdit>(maker, "neSell");
  // The side that the taker asks for is the one quoted; a two-way request has both prices.
  ASSERT_TRUE(WaitFor([&] { return (direction == u'B' || buy->Valid()) && (direction == u'S' || sell->Valid()); }));
  EXPECT_EQ(buy->isEnabled(), direction != u'B');
  EXPECT_EQ(sell->isEnabled(), direction != u'S');
  Settle();
  Picture(dialog, "rfs-quote-dialog");
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());

  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1; }));
  const std::string side = direction == u'B' ? "SELLPRICE" : "BUYPRICE";
  const std::string first = OpenQuotes().at(0).at(side);

  // Moving the whole quote a step and sending it again replaces the quote.
  Press(dialog, "Ctrl+Right");
  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1 && OpenQuotes().at(0).at(side) != first; }));
  EXPECT_GT(std::stod(OpenQuotes().at(0).at(side)), std::stod(first));
  ASSERT_TRUE(WaitFor([&] { return Child<QPushButton>(maker, "Stop")->isEnabled(); }));

  Click(maker, "Stop");
  ASSERT_TRUE(WaitFor([&] { return OpenQuotes().empty(); }));
  ASSERT_TRUE(WaitFor([&] { return !maker->HasMyBid() && !maker->HasMyOffer(); }));

  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1; }));
  // The robot takes the best quote of its side at two thirds of the auction's time.
  ASSERT_TRUE(WaitFor(
      [&] {
        Simulator.Step(0);
        return maker->AuctionID() == 0;
      },
      40000));
  const QString status = Child<QPushButton>(maker, "RfsStatus")->text();
  EXPECT_THAT(status.toStdString(), StartsWith("Matched\nYou "));
  EXPECT_FALSE(Child<QPushButton>(maker, "Send")->isVisible());
  Settle();
  Picture(dialog, "rfs-quote-dialog-matched");

  // An ended auction's dialog closes at once.
  Press(dialog, "Escape");
  EXPECT_TRUE(WaitFor([&] { return !ShownQuoteDialog(); }));
}

TEST_F(RfsMaker, AnAuctionThatRunsPastMidnightCountsDownAcrossItAndTakesQuotesAfterIt) {
  Simulator.StartClockAt(simulator::Clock::At(20261231, 235950));
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog({{"DURATION", "120"}});
  auto* bar = Child<QProgressBar>(maker, "RfsSession.pbTimeLeft");
  const auto left = [&] { return StrToTime(TextOf(maker, "RfsSession.TimeLeft")); };
  EXPECT_EQ(bar->maximum(), 120);

  ASSERT_TRUE(WaitFor([&] { return DateOf(Rfs->SystemDateTime()) == EncodeDate(2027, 1, 1); }, 30'000));
  ASSERT_TRUE(WaitFor([&] { return bar->value() > 10; }, 30'000)) << bar->value();
  EXPECT_EQ(bar->maximum(), 120);
  EXPECT_GT(left(), EncodeTime(0, 1, 0, 0));
  EXPECT_LT(left(), EncodeTime(0, 1, 51, 0));
  Click(maker, "Send");
  EXPECT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1; }));
}

TEST_F(RfsMaker, APlacedQuoteShowsAsTheMakersOwnUntilTheQuotesBringItBack) {
  LogOnAsProvider();
  // The session keeps the request-for-stream system's own clock.
  EXPECT_TRUE(WaitFor([&] { return Rfs->Client()->SystemDateTime().SystemDateTime() != 0; }));
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog();
  auto* bid = Child<QLabel>(maker, "BestBid");
  // From the reply on, the bid shows the maker's own price, in bold, never an earlier one or the best.
  const auto keepsOwnBid = [&](const QString& own) {
    bool kept = true;
    const bool back = WaitFor([&] {
      kept = kept && maker->HasMyBid() && bid->font().bold() && bid->text() == own;
      const TVynRecord* quote = Rfs->QuotesTable()->FindMakerQuote(std::stoll(id), u'O');
      // In the dollar's four decimals, trailing zeros and all.
      return quote && FixedToStr(quote->AsFixed("BUYPRICE"), FormatSettings(), true, 4) == own;
    });
    return back && kept && maker->HasMyBid() && bid->text() == own;
  };

  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return maker->HasMyBid(); }));
  EXPECT_TRUE(keepsOwnBid(bid->text()));
  const QString first = bid->text();
  Press(dialog, "Ctrl+Right");
  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return bid->text() != first; }));
  EXPECT_TRUE(keepsOwnBid(bid->text()));
}

TEST_F(RfsMaker, TheQuoteDialogFollowsATakeThatAwaitsTheExternalMakerToItsDeal) {
  const simulator::Clock::Time noon = simulator::Clock::At(20270104, 120000);
  Simulator.StartClockAt(noon);
  LogOnAsProvider();
  const std::string id = StartAuction({{"SECCODE", "USDRUB_TOD"}, {"DIRECTION", "B"}});
  Simulator.Step(0);
  TdlgRfsTransMaker* dialog = OpenQuoteDialog(id);
  ASSERT_TRUE(dialog);
  TfrRfsMaker* maker = dialog->Maker();
  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1 && maker->HasMyOffer(); }));
  Simulator.Execute(simulator::kTrustee.id, "RFS_AUCTION_TAKE",
                    {{"AUCTIONID", id}, {"BUYSELL", "B"}, {"PRICE", OpenQuotes().at(0).at("SELLPRICE")}});

  auto* status = Child<QPushButton>(maker, "RfsStatus");
  ASSERT_TRUE(WaitFor([&] { return status->isVisible(); }));
  EXPECT_EQ(status->text(), "Awaits the maker's sale");
  EXPECT_FALSE(Child<QPushButton>(maker, "Send")->isVisible());
  // The maker outside the exchange confirms the deal a moment later.
  simulator::Clock::Time moment = noon;
  ASSERT_TRUE(WaitFor([&] {
    Simulator.MoveClockTo(moment += std::chrono::seconds(1));
    Simulator.Step(0);
    return status->text().startsWith("Matched");
  }));
  EXPECT_THAT(status->text().toStdString(), StartsWith("Matched\nYou sell at "));
  EXPECT_EQ(maker->AuctionID(), 0);
}

TEST_F(RfsMaker, WithdrawQuotesIsOfferedOnTheTradersOwnQuotesAloneAndNotOnAColleaguesOfTheFirm) {
  LogOnAsProvider();
  const std::string id = StartAuction();
  // Harbour's quoting desk is the trader's colleague.
  PutColleaguesQuote(id, "7000000001", simulator::kRival.firm, "HRBRDESK", "HRBR002DESK0");
  ASSERT_TRUE(QuoteShown(id, "HRBRDESK"));
  EXPECT_FALSE(WithdrawOffered("RfsIncomingAuctions", {{"AUCTIONID", QString::fromStdString(id)}}));
  EXPECT_FALSE(WithdrawOffered("RfsQuotes", {{"USERID", "HRBRDESK"}}));

  Simulator.Execute(
      simulator::kRival.id, "RFS_QUOTE_PLACE",
      {{"AUCTIONID", id}, {"BUYSELL", "S"}, {"SELLPRICE", "92.6"}, {"ACCOUNT", simulator::kRival.account}});
  ASSERT_TRUE(QuoteShown(id, simulator::kRival.id));
  EXPECT_TRUE(WithdrawOffered("RfsQuotes", {{"USERID", simulator::kRival.id}}));
  EXPECT_TRUE(WithdrawOffered("RfsIncomingAuctions", {{"AUCTIONID", QString::fromStdString(id)}}));
}

TEST_F(RfsMaker, WithdrawQuotesTakesBackATradersQuoteForTheFirmsManagerFromItsRow) {
  LogOn(simulator::kManager);
  Rfs = TmdlRFS::Instance();
  ASSERT_TRUE(WaitFor([&] { return Rfs->Connected(); }, 20000));
  const std::string id = StartAuction();
  PutColleaguesQuote(id, "7000000002", simulator::kTrader.firm, simulator::kTrader.id, simulator::kTrader.account);
  ASSERT_TRUE(QuoteShown(id, simulator::kTrader.id));
  EXPECT_TRUE(WithdrawOffered("RfsIncomingAuctions", {{"AUCTIONID", QString::fromStdString(id)}}));
  ASSERT_TRUE(WithdrawOffered("RfsQuotes", {{"USERID", simulator::kTrader.id}}));

  Modals.Answer(mrYes);
  Action("RfsWdQuotes").Execute();
  EXPECT_TRUE(
      WaitFor([&] { return Simulator.Select("RFS_QUOTES", {{"QUOTENO", "7000000002"}}).at(0).at("STATUS") == "W"; }));
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("withdraw quotes for auction #" + id));
}

TEST_F(RfsMaker, ATradersQuoteDialogShowsAndWithdrawsHisOwnQuoteAloneAndNeverAColleaguesOfTheFirm) {
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog();
  auto* offer = Child<QLabel>(maker, "BestOffer");
  auto* stop = Child<QPushButton>(maker, "Stop");
  PutColleaguesQuote(id, "7000000003", simulator::kRival.firm, "HRBRDESK", "HRBR002DESK0");
  // The colleague's offer is the auction's best, in the ordinary weight, and nothing of the trader's to withdraw.
  ASSERT_TRUE(WaitFor([&] { return offer->isVisible() && offer->text().startsWith("92.7"); }));
  const QString colleagues = offer->text();
  EXPECT_FALSE(offer->font().bold());
  EXPECT_FALSE(maker->HasMyOffer());
  EXPECT_FALSE(stop->isEnabled());

  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return offer->text() != colleagues && offer->font().bold() && stop->isEnabled(); }));
  Click(maker, "Stop");
  ASSERT_TRUE(WaitFor([&] { return OpenQuotes().empty() && offer->text() == colleagues; }));
  EXPECT_FALSE(offer->font().bold());
  EXPECT_FALSE(maker->HasMyOffer());
  EXPECT_FALSE(stop->isEnabled());
  EXPECT_EQ(Simulator.Select("RFS_QUOTES", {{"QUOTENO", "7000000003"}}).at(0).at("STATUS"), "O");
}

TEST_F(RfsMaker, AManagersQuoteDialogShowsAndWithdrawsTheFirmsQuoteOfTheAuction) {
  TdlgRfsTransMaker* dialog = ManagersDialogOnTheTradersQuote();
  ASSERT_TRUE(dialog);
  TfrRfsMaker* maker = dialog->Maker();
  ASSERT_TRUE(WaitFor([&] { return Child<QPushButton>(maker, "Stop")->isEnabled(); }));

  Click(maker, "Stop");
  EXPECT_TRUE(
      WaitFor([&] { return Simulator.Select("RFS_QUOTES", {{"QUOTENO", TradersQuote}}).at(0).at("STATUS") == "W"; }));
  EXPECT_TRUE(WaitFor([&] { return !maker->HasMyOffer(); }));
}

TEST_F(RfsMaker, AManagerWhoClosesTheQuoteDialogUnquotedLeavesTheFirmsQuoteStanding) {
  TdlgRfsTransMaker* dialog = ManagersDialogOnTheTradersQuote();
  ASSERT_TRUE(dialog);

  dialog->close();
  ASSERT_TRUE(WaitFor([&] { return !ShownQuoteDialog(); }));
  // The session's next refreshes go after whatever the closing sent.
  const int refreshes = Simulator.Rfs().Count(simulator::Request::Refresh);
  ASSERT_TRUE(WaitFor([&] { return Simulator.Rfs().Count(simulator::Request::Refresh) > refreshes + 1; }));
  EXPECT_TRUE(Simulator.Transactions("QUOTES_WD").empty());
  EXPECT_EQ(Simulator.Select("RFS_QUOTES", {{"QUOTENO", TradersQuote}}).at(0).at("STATUS"), "O");
}

TEST_F(RfsMaker, AManagerIsNotToldOfTheRefusalOfAColleaguesQuoteAsOfHisOwn) {
  TdlgRfsTransMaker* dialog = ManagersDialogOnTheTradersQuote();
  ASSERT_TRUE(dialog);

  Simulator.Execute("OPERATOR", "RFS_OPR_USER_SUSP", {{"USERID", simulator::kTrader.id}});
  ASSERT_TRUE(WaitFor([&] { return !dialog->Maker()->HasMyOffer(); }));
  Settle();
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), Not(HasSubstr("not allowed to quote")));
}

TEST_F(RfsMaker, AManagerIsToldOfTheRefusalOfHisOwnQuoteThoughItRepeatsAColleaguesPrice) {
  TdlgRfsTransMaker* dialog = ManagersDialogOnTheTradersQuote();
  ASSERT_TRUE(dialog);
  TfrRfsMaker* maker = dialog->Maker();
  // He quotes the offer that the trader's quote stands at, which the window shows as his.
  Click(maker, "SellOnly");
  auto* sell = Child<TKelmaNumberEdit>(maker, "neSell");
  Click(sell);
  Press(sell, "Ctrl+A");
  Type(sell, "92.7");
  Click(maker, "Send");
  const simulator::TextRecord his = {{"USERID", simulator::kManager.id}, {"STATUS", "O"}};
  ASSERT_TRUE(WaitFor([&] { return !Simulator.Select("RFS_QUOTES", his).empty(); }));
  EXPECT_EQ(Simulator.Select("RFS_QUOTES", his).at(0).at("SELLPRICE"), "92.7");

  Modals.Drive([](TForm& box) { Answer(box, mrClose); });
  Simulator.Execute("OPERATOR", "RFS_OPR_USER_SUSP", {{"USERID", simulator::kManager.id}});
  EXPECT_TRUE(WaitFor([&] { return !Modals.Texts().filter("not allowed to quote in auction").isEmpty(); }));
}

TEST_F(RfsMaker, AGoldAuctionShowsItsPricesWholeInTheInstrumentsDecimalsInEachWindow) {
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog({{"SECCODE", "GLDRUB_TOM"}, {"QUANTITY", "10000"}});
  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1; }));
  const simulator::TextRecord quote = OpenQuotes().at(0);
  // Gold has two decimals, where a dollar has four.
  const auto shown = [](const std::string& price) {
    return FixedToStr(TFixed::Parse(QString::fromStdString(price), TFormatSettings::Invariant()), FormatSettings(),
                      true, 2);
  };

  // The default sheet's window of sent quotes, with the widths that it gives its columns.
  TfrBaseBrowse* quotes = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (const QPointer<TfrBaseChild>& child : Main->MDIManager().Children()) {
      auto* browse = qobject_cast<TfrBaseBrowse*>(child.data());
      if (browse && browse->LayoutCode() == "RfsQuotes" && browse->Grid->RowCount() > 0) quotes = browse;
    }
    return quotes != nullptr;
  }));
  Settle();
  TVynGrid& grid = *quotes->Grid;
  for (const char* side : {"BUYPRICE", "SELLPRICE"}) {
    const TVynGridColumn* column = grid.Columns().Find(side);
    ASSERT_TRUE(column) << side;
    const QString text = grid.GetCellText({column->Index(), 0});
    EXPECT_EQ(text, shown(quote.at(side))) << side;
    EXPECT_LE(grid.TextWriter().Width(grid.font(), text) + 8, column->Width()) << side << ": " << text.toStdString();
  }
  Picture(quotes, "rfs-sent-quotes-gold");

  // The exchange works out an auction's best prices as its clock goes on.
  simulator::TextRecord auction;
  ASSERT_TRUE(WaitFor([&] {
    Simulator.Step(0);
    auction = Simulator.Select("RFS_AUCTIONS", {{"AUCTIONID", id}}).at(0);
    return !auction.at("BESTBID").empty() && !auction.at("BESTOFFER").empty();
  }));

  // The quote dialog stays open beside the tables, with the quotes standing.
  ShowActive(Main.Get());
  auto* auctions = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsAllAuctions"));
  ASSERT_TRUE(auctions);
  const QString auctionId = QString::fromStdString(id);
  EXPECT_EQ(CellText(auctions, "AUCTIONID", auctionId, "BESTBID"), shown(auction.at("BESTBID")));
  EXPECT_EQ(CellText(auctions, "AUCTIONID", auctionId, "BESTOFFER"), shown(auction.at("BESTOFFER")));
  Picture(auctions, "rfs-auctions-gold");

  // The book of the auction that has the focus.
  Main->UpdateActions();
  auto* book = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsQuotebook"));
  ASSERT_TRUE(book);
  EXPECT_EQ(CellText(book, "BUYSELL", "B", "PRICE"), shown(auction.at("BESTBID")));
  Picture(book, "rfs-quotebook-gold");

  auto* instruments = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsSecs"));
  ASSERT_TRUE(instruments);
  EXPECT_EQ(CellText(instruments, "SECCODE", "GLDRUB_TOM", "MINPRICE"), shown("5000"));
  EXPECT_EQ(CellText(instruments, "SECCODE", "GLDRUB_TOM", "MAXPRICE"), shown("12000"));
  EXPECT_EQ(CellText(instruments, "SECCODE", "USDRUB_TOM", "MINPRICE"), "70.0000");
}

TEST_F(RfsMaker, AnAnonymousRequestShowsTheMakerItsAliasAndNotTheTakersFirm) {
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog({{"ANONYMOUS", "Y"}, {"BROKERREF", "desk 7"}});
  EXPECT_EQ(TextOf(maker, "lbAlias"), "ANONYMOUS");
  EXPECT_NE(TextOf(maker, "Alias"), "Firm:");
  Settle();
  Picture(dialog, "rfs-quote-anonymous");
  EXPECT_THAT(VisibleTexts(dialog).join('\n').toStdString(), Not(HasSubstr("Larchfield")));
  const TVynRecord* auction = Rfs->AuctionsTable()->Table()->Records().Find({std::stoll(id)});
  ASSERT_TRUE(auction);
  for (const char* hidden : {"FIRMID", "USERID", "ACCOUNT", "BROKERREF"})
    EXPECT_EQ(auction->AsString(hidden), "") << hidden;
}

TEST_F(RfsMaker, AQuoteOutsideTheBandIsRefusedInTheDialogAndNothingGoesOnceTheAuctionHasEnded) {
  AddQuoteCheckBoard();
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog();
  // 80 lies within the instrument's limits, but outside the exchange's band.
  auto* buy = Child<TKelmaNumberEdit>(maker, "neBuy");
  // The dialog opens in the buy price with its decimals selected for typing over; the whole price is typed anew here.
  EXPECT_EQ(buy->selectedText(), buy->text().section(FormatSettings().DecimalSeparator, 1));
  Click(buy);
  Press(buy, "Ctrl+A");
  Type(buy, "80");
  Press(buy, "Tab");
  EXPECT_EQ(buy->AsFixed(), ToFixed(80));

  Modals.Drive([&](TForm& question) {
    const QString text = VisibleTexts(&question).join('\n');
    EXPECT_THAT(text.toStdString(), HasSubstr("Price"));
    EXPECT_THAT(text.toStdString(), HasSubstr("80"));
    Picture(&question, "rfs-quote-refused");
    Answer(question, mrNo);
  });
  Click(maker, "Send");
  EXPECT_EQ(Placed(), 0u);
  EXPECT_NE(maker->AuctionID(), 0);

  // The auction ends while the question is open: going on sends nothing.
  Modals.Drive([&](TForm& question) {
    Simulator.Execute(simulator::kTrustee.id, "RFS_AUCTION_CANCEL", {{"AUCTIONID", id}});
    EXPECT_TRUE(WaitFor([&] { return maker->AuctionID() == 0; }));
    Answer(question, mrYes);
  });
  Click(maker, "Send");
  Settle();
  EXPECT_EQ(Placed(), 0u);
  EXPECT_EQ(Child<QPushButton>(maker, "RfsStatus")->text(), "Cancelled");
}

TEST_F(RfsMaker, TheQuoteDialogOpensInThePriceThatTheMakerQuotesFirst) {
  LogOnAsProvider();
  // The buy price of a two-way quote; the sell price alone of a request to buy, whose buy and spread are off.
  for (const auto& [direction, box] : {std::pair{"B", "neSell"}, std::pair{" ", "neBuy"}}) {
    const std::string id = StartAuction({{"DIRECTION", direction}});
    TdlgRfsTransMaker* dialog = OpenQuoteDialog(id);
    ASSERT_TRUE(dialog) << direction;
    ASSERT_TRUE(dialog->focusWidget()) << direction;
    EXPECT_EQ(dialog->focusWidget()->objectName().toStdString(), box) << direction;
    dialog->close();
    ASSERT_TRUE(WaitFor([&] { return !ShownQuoteDialog(); }));
    Simulator.Execute(simulator::kTrustee.id, "RFS_AUCTION_CANCEL", {{"AUCTIONID", id}});
    ShowActive(Main.Get());
  }
}

TEST_F(RfsMaker, EnterInAPriceSendsTheQuoteAtThePriceTyped) {
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog();
  auto* buy = Child<TKelmaNumberEdit>(maker, "neBuy");
  ASSERT_EQ(dialog->focusWidget(), buy);
  // The decimals are chosen for typing over.
  Type(buy, "4950");
  Press(buy, "Return");
  ASSERT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1; }));
  EXPECT_EQ(std::stod(OpenQuotes().at(0).at("BUYPRICE")), 92.495);
}

TEST_F(RfsMaker, ClosingTheDialogWhileQuotingWithdrawsTheQuotesAndAsksOnlyOnEscape) {
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog();
  auto* buy = Child<TKelmaNumberEdit>(maker, "neBuy");
  auto* spread = Child<TKelmaNumberEdit>(maker, "neSpread");
  auto* sell = Child<TKelmaNumberEdit>(maker, "neSell");
  const auto enter = [](TKelmaNumberEdit* box, const QString& text) {
    Click(box);
    Press(box, "Ctrl+A");
    Type(box, text);
    Press(box, "Tab");
  };
  // A typed price goes to the nearest multiple of the dollar's step of 0.0025, and the sell price keeps the spread.
  const TFixed width = spread->AsFixed();
  enter(buy, "92.5012");
  EXPECT_EQ(buy->AsFixed(), StrToFixed(u"92.5"));
  EXPECT_EQ(sell->AsFixed(), StrToFixed(u"92.5") + width);
  enter(buy, "92.5013");
  EXPECT_EQ(buy->AsFixed(), StrToFixed(u"92.5025"));
  // A sell price under the buy price leaves no spread, shown in red.
  enter(sell, "92");
  EXPECT_EQ(sell->AsFixed(), StrToFixed(u"92.5025"));
  EXPECT_TRUE(spread->IsZero());
  EXPECT_EQ(spread->palette().color(QPalette::Text), QColor(Qt::red));
  // Prices stay within the instrument's limits, 70 to 120.
  enter(buy, "121");
  EXPECT_EQ(buy->AsFixed(), ToFixed(120));
  EXPECT_EQ(sell->AsFixed(), ToFixed(120));
  Press(dialog, "Ctrl+Left");
  EXPECT_EQ(buy->AsFixed(), StrToFixed(u"119.9975"));
  // A space goes from one price to the other, and types nothing.
  Click(buy);
  Type(buy, " ");
  EXPECT_TRUE(sell->hasFocus());
  EXPECT_EQ(buy->AsFixed(), StrToFixed(u"119.9975"));

  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1; }));

  Modals.Drive([&](TForm& question) {
    EXPECT_THAT(VisibleTexts(&question).join('\n').toStdString(), HasSubstr("close RFS quoting dialog"));
    Answer(question, mrNo);
  });
  Press(dialog, "Escape");
  EXPECT_EQ(ShownQuoteDialog(), dialog);
  EXPECT_EQ(Simulator.Select("RFS_QUOTES", {{"USERID", simulator::kRival.id}}).at(0).at("BUYPRICE"), "119.9975");

  // The window's own close button doesn't ask; the quote goes with the window, whose answer nobody waits for.
  dialog->close();
  EXPECT_TRUE(WaitFor([&] { return !ShownQuoteDialog(); }));
  EXPECT_TRUE(WaitFor([&] { return OpenQuotes().empty() && !Simulator.Transactions("QUOTES_WD").empty(); }));
  EXPECT_EQ(Simulator.Transactions("QUOTES_WD").back().params.at("AUCTIONID"), id);
}

TEST_F(RfsMaker, AnOpenQuestionWhetherToCloseGoesWithTheWindow) {
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog();
  const QPointer<TdlgRfsTransMaker> alive = dialog;
  Modals.Drive([&](TForm&) { maker->CloseFrame(); });
  Press(dialog, "Escape");
  EXPECT_TRUE(WaitFor([&] { return !alive; }));
}

/// The exchange refuses the quote once the terminal's table shows it open, or at once, so that the window may never
/// see it open.
class RfsMakerRefusal : public RfsMaker, public WithParamInterface<bool> {};

TEST_P(RfsMakerRefusal, AQuoteThatTheExchangeRefusesLaterIsToldOnce) {
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog();
  Click(maker, "Send");
  if (GetParam()) {
    ASSERT_TRUE(WaitFor([&] { return Rfs->QuotesTable()->FindMakerQuote(std::stoll(id), u'O') != nullptr; }));
  } else {
    ASSERT_TRUE(WaitFor([&] { return !Simulator.Select("RFS_QUOTES", {{"USERID", simulator::kRival.id}}).empty(); }));
  }

  Modals.Drive([&](TForm& box) {
    const std::string text = VisibleTexts(&box).join('\n').toStdString();
    EXPECT_THAT(text, HasSubstr("auction #" + id));
    EXPECT_THAT(text, HasSubstr("Suspended by the exchange's operator"));
    Answer(box, mrClose);
  });
  Simulator.Execute("OPERATOR", "RFS_OPR_USER_SUSP", {{"USERID", simulator::kRival.id}});
  const auto told = [&] { return Modals.Texts().filter("not allowed to quote in auction").size(); };
  EXPECT_TRUE(WaitFor([&] { return told() == 1 && !maker->HasMyBid() && !maker->HasMyOffer(); }));
  Settle();
  EXPECT_EQ(told(), 1);
}
INSTANTIATE_TEST_SUITE_P(, RfsMakerRefusal, Values(true, false),
                         [](const TestParamInfo<bool>& info) { return info.param ? "SeenOpen" : "AtOnce"; });

TEST_F(RfsMaker, TheMakersDesktopWindowQuotesAndWithdrawsWhenItCloses) {
  LogOnAsProvider();
  const std::string id = StartAuction();
  auto* incoming = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsIncomingAuctions"));
  ASSERT_TRUE(incoming);
  Main->UpdateActions();
  ASSERT_TRUE(Rfs->RfsMakerFrame->isEnabled());
  Rfs->RfsMakerFrame->trigger();
  TfrRfsMaker* maker = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    maker = Main->findChild<TfrRfsMaker*>();
    return maker && maker->AuctionID() != 0 && Child<TKelmaNumberEdit>(maker, "neSell")->Valid();
  }));
  // As the quote dialog, in the buy price with its decimals chosen for typing over.
  auto* buy = Child<TKelmaNumberEdit>(maker, "neBuy");
  EXPECT_EQ(maker->window()->focusWidget(), buy);
  EXPECT_EQ(buy->selectedText(), buy->text().section(FormatSettings().DecimalSeparator, 1));
  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1; }));
  Settle();
  Picture(maker->window(), "rfs-maker-window");

  const QPointer<TfrRfsMaker> alive = maker;
  Press(Main.Get(), "Ctrl+F4");
  EXPECT_TRUE(WaitFor([&] { return !alive; }));
  EXPECT_TRUE(WaitFor([&] { return OpenQuotes().empty(); }));
  EXPECT_EQ(Simulator.Transactions("QUOTES_WD").back().params.at("AUCTIONID"), id);
}

TEST_F(RfsMaker, TheDefaultSheetComesWithTheSessionAndItsWindowsFollowTheStore) {
  LogOnAsProvider();
  // The panel's menu brings it back.
  const QList<QAction*> panelMenu = Rfs->StatusPanel()->PopupMenu->actions();
  EXPECT_TRUE(panelMenu.contains(Rfs->RfsDefaultLayout));
  const std::string id = StartAuction();
  QStringList codes;
  bool shown = WaitFor([&] {
    codes.clear();
    bool auctionShown = false;
    for (const QPointer<TfrBaseChild>& child : Main->MDIManager().Children()) {
      auto* browse = qobject_cast<TfrBaseBrowse*>(child.data());
      if (!browse || !browse->GetContext()) continue;
      codes << browse->GetContext()->GetSource();
      const TVynView* view = browse->GetGridView();
      auctionShown |= browse->GetContext()->GetSource() == "RfsAllAuctions" && view && view->Records().Count() == 1;
    }
    return auctionShown;
  });
  // Opened before the session had its tables, the windows of the sheet take them once it has.
  EXPECT_TRUE(shown);
  for (const char* code : {"RfsQuotes", "RfsMyAuctions", "RfsTrades", "RfsAllAuctions", "RfsIncomingAuctions"})
    EXPECT_TRUE(codes.contains(code)) << code;
  // The sheet has the module's icon, and its tables wrap the captions of their columns.
  TMDIManager& desktop = Main->MDIManager();
  const TQRABoard* board = desktop.GetActiveBoard();
  bool iconed = false;
  for (int sheet = 0; board && sheet < board->Count(); ++sheet) {
    const TMDILayer* layer = board->Item(sheet);
    iconed |= layer->Caption() == "RFS" && !desktop.PageImages().Icon(layer->Icon()).isNull();
  }
  EXPECT_TRUE(iconed);
  for (const QPointer<TfrBaseChild>& child : desktop.Children()) {
    auto* browse = qobject_cast<TfrBaseBrowse*>(child.data());
    if (browse && browse->GetContext() && browse->GetContext()->GetSource().startsWith("Rfs"))
      EXPECT_TRUE(browse->Grid->Header().Options.Has(thoWordWrap)) << browse->GetContext()->GetSource().toStdString();
  }
  // Once the sheet is there, the status line tells of the session again.
  EXPECT_EQ(Main->findChild<QLabel*>("StatusText")->text().toStdString(), "Connected");
}

TEST_F(RfsMaker, ATraderWhoIsNoProviderSeesIncomingAuctionsUnmarkedAndCannotQuote) {
  LogOn(simulator::kTrader);
  Rfs = TmdlRFS::Instance();
  ASSERT_TRUE(WaitFor([&] { return Rfs->Connected() && Rfs->LQProvider() == TmdlRFS::lqNo; }, 20000));
  StartAuction();
  auto* incoming = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsIncomingAuctions"));
  ASSERT_TRUE(incoming);
  incoming->SetFocused({0, 0});
  Main->UpdateActions();
  EXPECT_FALSE(incoming->GetCurrent()->RowFlags().Has(rfHighlight));
  EXPECT_FALSE(Rfs->RfsMakerDialog->isEnabled());
  EXPECT_FALSE(Rfs->RfsMakerFrame->isEnabled());
  EXPECT_FALSE(Rfs->RfsWdOwnQuotes->isEnabled());
}

TEST_F(RfsMaker, AProviderWhoseFlagIsResetLosesTheHighlightsAndTheQuoteCommands) {
  LogOnAsProvider();
  StartAuction();
  auto* incoming = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsIncomingAuctions"));
  ASSERT_TRUE(incoming);
  const TVynRecord* auction = incoming->GetGridView()->Records()[0];
  ASSERT_TRUE(WaitFor([&] { return auction->RowFlags().Has(rfHighlight); }));

  Simulator.Execute(simulator::kOperator.id, "RFS_SET_LIQUIDITY_PROVIDER", {{"USERID", "RIVAL"}, {"RFSLP", "N"}});
  ASSERT_TRUE(WaitFor([&] { return Rfs->LQProvider() == TmdlRFS::lqNo; }));
  EXPECT_FALSE(auction->RowFlags().Has(rfHighlight));
  incoming->SetFocused({0, 0});
  Main->UpdateActions();
  EXPECT_FALSE(Rfs->RfsMakerDialog->isEnabled());
}

TEST_F(RfsMaker, OneAuctionHasOneQuoteDialogAndANewSessionClosesThoseOfTheOld) {
  LogOnAsProvider();
  const auto [first, dialog, maker] = OpenNewAuctionsQuoteDialog();
  // Asked again for the same auction, the terminal brings the open dialog forward.
  ShowActive(Main.Get());
  auto* incoming = dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser());
  ASSERT_TRUE(incoming);
  Main->UpdateActions();
  Press(incoming->Grid, "Return");
  EXPECT_TRUE(WaitFor([&] { return dialog->isActiveWindow(); }));
  int dialogs = 0;
  for (const QPointer<TForm>& form : Forms()) dialogs += qobject_cast<TdlgRfsTransMaker*>(form.data()) != nullptr;
  EXPECT_EQ(dialogs, 1);

  Simulator.Rfs().Inject(
      simulator::Fault::Refuse(simulator::Status::SystemUnavailable).On(simulator::Request::Refresh));
  ASSERT_TRUE(WaitFor([&] { return Rfs->Client()->State() == kcsDisconnected; }));
  EXPECT_TRUE(WaitFor([&] { return Rfs->Connected() && Rfs->Client()->State() == kcsConnected; }, 20000));
  EXPECT_TRUE(WaitFor([&] { return !ShownQuoteDialog(); }));
}

TEST_F(RfsMaker, IsALiquidityProviderAgainWhenItLogsOffAndOnAndQuotesAtOnce) {
  ASSERT_NO_FATAL_FAILURE(LogOnAsProvider());
  const std::string id = StartAuction();
  LogOff();
  // This time the user's row comes back from the saved session first, and unchanged by the exchange's.
  ASSERT_NO_FATAL_FAILURE(LogOnAsProvider());
  const QPointer<TdlgRfsTransMaker> dialog = OpenQuoteDialog(id);
  ASSERT_TRUE(dialog);
  // The session's next ticks close only the quote dialogs that were open before it came back.
  for (int tick = 0; tick < 2; ++tick) Main->BroadcastManager().Broadcast(TKelmaSessionTimerBroadcast(true));
  Settle();
  EXPECT_TRUE(dialog && dialog->isVisible());
}

/// A cut of the request-for-stream session on the provider's side: the link alone breaks and the client logs on again
/// over a new one, or the session is lost and the session manager connects it anew.
TEST_F(RfsMaker, ASystemThatRefusesTheUserIsNeverSaidToBeConnected) {
  LogOn(simulator::kClearer);
  TmdlRFS* rfs = TmdlRFS::Instance();
  ASSERT_TRUE(rfs);
  ASSERT_TRUE(WaitFor([&] { return !rfs->Client()->ErrorMessage().isEmpty(); }, 20000));
  TForm* shown = OpenConnectionInfo(*rfs->Client());
  ASSERT_TRUE(shown);
  EXPECT_TRUE(Child(shown, "RefusedMsg")->isVisible());
  EXPECT_FALSE(Child(shown, "BridgeMsg")->isVisible());
  EXPECT_THAT(Child<TfrmConnectionInfo>(shown, "frmConnInfo")->StateText().toStdString(), HasSubstr("(301)"));
  shown->Close();
}

/// How the session is cut: its link breaks and it logs on again over a new one, the exchange answers that the system is
/// unavailable and the terminal logs on anew, or the link breaks and the logon over a new one is refused.
enum class TCut { LinkBroken, SessionLost, RelogonRefused };

std::string CutName(TCut cut) {
  constexpr std::array names = {"LinkBroken", "SessionLost", "RelogonRefused"};
  return names.at(static_cast<size_t>(cut));
}

struct RfsMakerCut : RfsMaker, WithParamInterface<TCut> {
  /// Cuts the session, does what happens `meanwhile` while it is down, and waits until it is back.
  void Cut(const std::function<void()>& meanwhile = {}) {
    using simulator::Fault;
    using simulator::Request;
    const Request back = GetParam() == TCut::LinkBroken ? Request::Relogon : Request::Logon;
    const int tries = Simulator.Rfs().Count(back);
    // The way back waits for what happens meanwhile.
    if (meanwhile) Simulator.Rfs().Inject(Fault::Stall().On(back));
    if (GetParam() == TCut::SessionLost) {
      Simulator.Rfs().Inject(Fault::Refuse(simulator::Status::SystemUnavailable).On(Request::Refresh));
      ASSERT_TRUE(WaitFor([&] { return Rfs->Client()->State() == kcsDisconnected; }));
    } else {
      if (GetParam() == TCut::RelogonRefused) {
        Simulator.Rfs().Inject(Fault::Refuse(simulator::Status::SystemUnavailable).On(Request::Relogon));
      }
      Simulator.Rfs().DropLinks();
    }
    if (meanwhile || GetParam() != TCut::SessionLost) {
      ASSERT_TRUE(WaitFor([&] { return Simulator.Rfs().Count(back) > tries; }, 30000));
    }
    if (meanwhile) {
      meanwhile();
      Simulator.Rfs().Resume();
    }
    ASSERT_TRUE(WaitFor(
        [&] {
          return Rfs->Connected() && Rfs->Client()->State() == kcsConnected && Rfs->LQProvider() == TmdlRFS::lqYes;
        },
        30000));
  }
};

TEST_P(RfsMakerCut, SeesANewAuctionInTheOpenWindowAndQuotesItOnceTheSessionIsBack) {
  ASSERT_NO_FATAL_FAILURE(LogOnAsProvider());
  StartAuction();
  const QPointer<TfrBaseBrowse> incoming = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsIncomingAuctions"));
  ASSERT_TRUE(incoming);
  ASSERT_NO_FATAL_FAILURE(Cut());
  const std::string id = StartAuction();
  // The row comes within a refresh or two; a loaded machine is given some seconds more.
  const TVynRecord* auction = nullptr;
  EXPECT_TRUE(WaitFor(
      [&] {
        const TVynView* view = incoming ? incoming->GetGridView() : nullptr;
        for (int row = 0; view && row < view->Records().Count(); ++row) {
          if (view->Records()[row]->AsString("AUCTIONID") == QString::fromStdString(id)) auction = view->Records()[row];
        }
        return auction != nullptr;
      },
      5000));
  ASSERT_TRUE(auction);
  EXPECT_TRUE(auction->RowFlags().Has(rfHighlight)) << "a new incoming auction stands out for its provider";
  TdlgRfsTransMaker* dialog = OpenQuoteDialog(id);
  ASSERT_TRUE(dialog);
  Click(dialog->Maker(), "Send");
  EXPECT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1; }));
}

TEST_P(RfsMakerCut, AuctionsThatEndedWhileTheSessionWasDownShowAsEndedOnceItIsBack) {
  const simulator::Clock::Time noon = simulator::Clock::At(20270104, 120000);
  Simulator.StartClockAt(noon);
  ASSERT_NO_FATAL_FAILURE(LogOnAsProvider());
  const QString incoming = QString::fromStdString(StartAuction({{"DURATION", "30"}}));
  const std::string reply = Simulator.Execute(simulator::kRival.id, "RFS_AUCTION_START",
                                              {{"SECBOARD", "RFSP"},
                                               {"SECCODE", "EURRUB_TOM"},
                                               {"DIRECTION", "B"},
                                               {"QUANTITY", "1"},
                                               {"DURATION", "30"},
                                               {"ACCOUNT", simulator::kRival.account}});
  const QString own = QString::fromStdString(reply.substr(reply.find('#') + 1, 10));
  const auto status = [](const QPointer<TfrBaseBrowse>& window, const QString& auction) {
    const TVynView* view = window ? window->GetGridView() : nullptr;
    for (int row = 0; view && row < view->Records().Count(); ++row) {
      if (view->Records()[row]->AsString("AUCTIONID") == auction) return view->Records()[row]->AsString("STATUS");
    }
    return QString();
  };
  const QPointer<TfrBaseBrowse> active = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsIncomingAuctions"));
  ASSERT_TRUE(WaitFor([&] { return status(active, incoming) == "A"; }));
  const QPointer<TfrBaseBrowse> initiated = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsMyAuctions"));
  ASSERT_TRUE(WaitFor([&] { return status(initiated, own) == "A"; }));

  ASSERT_NO_FATAL_FAILURE(Cut([&] {
    Simulator.MoveClockTo(noon + std::chrono::minutes(1));
    Simulator.Step(0);
    for (const QString& auction : {incoming, own}) {
      EXPECT_EQ(Simulator.Select("RFS_AUCTIONS", {{"AUCTIONID", auction.toStdString()}}).at(0).at("STATUS"), "F");
    }
  }));
  // The window of the active ones no longer lists it; the one of the provider's own shows how it ended.
  EXPECT_TRUE(WaitFor([&] { return status(initiated, own) == "F"; })) << status(initiated, own).toStdString();
  initiated->Frame()->setGeometry(0, 0, 1100, 200);
  Settle();
  Picture(initiated, "rfs-auctions-ended");
  // Not while the window reloads, which a moment empties: once it shows an auction that came after the session.
  const QString after = QString::fromStdString(StartAuction());
  ASSERT_TRUE(WaitFor([&] { return status(active, after) == "A"; }));
  EXPECT_TRUE(status(active, incoming).isEmpty()) << status(active, incoming).toStdString();
  ASSERT_TRUE(active && initiated);
}

INSTANTIATE_TEST_SUITE_P(Cuts, RfsMakerCut, Values(TCut::LinkBroken, TCut::SessionLost, TCut::RelogonRefused),
                         [](const TestParamInfo<TCut>& cut) { return CutName(cut.param); });

/// The quote dialog in each language of the terminal, as it shows while the auction runs and once it has ended.
struct RfsMakerLanguages : RfsMaker, WithParamInterface<const char*> {};

TEST_P(RfsMakerLanguages, TheQuoteDialogReadsWhole) {
  Settings().Globals().Language = GetParam();
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog();
  EXPECT_EQ(dialog->windowTitle(),
            QString(GetParam() == std::string("Russian") ? "Котирование RFS №\u00A0" : "Quote RFS #") + id.c_str());
  const bool russian = GetParam() == std::string("Russian");
  EXPECT_EQ(TextOf(dialog->Maker(), "Buy"), russian ? "Купля" : "Buy");
  EXPECT_EQ(TextOf(dialog->Maker(), "BuyOnly"), russian ? "Только купля" : "Buy only");
  EXPECT_EQ(TextOf(dialog->Maker(), "Spread"), russian ? "Спрэд" : "Spread");
  EXPECT_EQ(Child<TVynLookupCombo>(dialog, "frmMaker.ClientCode")->placeholderText(),
            russian ? "Выберите код клиента" : "Client ID");
  // The firm's default account, and the auction's time counting down from its two minutes.
  EXPECT_TRUE(WaitFor(
      [&] { return Child<TVynLookupCombo>(dialog, "frmMaker.TrdAcc")->KeyValue() == Variant("HRBR002CURR0"); }));
  EXPECT_TRUE(WaitFor([&] {
    return TextOf(dialog, "frmMaker.RfsSession.TimeLeft").startsWith("0:01:") ||
           TextOf(dialog, "frmMaker.RfsSession.TimeLeft").startsWith("00:01:");
  }));
  Settle();
  Picture(dialog, QString("rfs-quote-dialog-%1").arg(GetParam()));
  EXPECT_THAT(ClippedTexts(*dialog) + CutHeaders(*dialog) + CutDropDowns(*dialog), IsEmpty());
  // The account list tells whose money each account trades, under the exchange's caption.
  auto* account = Child<TVynLookupCombo>(dialog, "frmMaker.TrdAcc");
  account->SetColumnsHeader(true);
  account->DropDown();
  Settle();
  Picture(account->PopupGrid()->window(), QString("rfs-quote-accounts-%1").arg(GetParam()));
  EXPECT_EQ(ExportGridText(*account->PopupGrid(), true).toStdString(),
            russian ? "Торговый счёт\tТип счёта\tОписание\nHRBR002CURR0\tСобственный\tСобственный счёт\n"
                    : "Account\tAccount type\tDescription\nHRBR002CURR0\tOwn\tOwn account\n");
  account->CloseUp(false);

  Simulator.Execute(simulator::kTrustee.id, "RFS_AUCTION_CANCEL", {{"AUCTIONID", id}});
  ASSERT_TRUE(WaitFor([&] { return maker->AuctionID() == 0; }));
  Settle();
  Picture(dialog, QString("rfs-quote-dialog-ended-%1").arg(GetParam()));
  EXPECT_THAT(ClippedTexts(*dialog) + CutHeaders(*dialog), IsEmpty());
}

// The exchange names an anonymous taker in the language of its answers, as it names the firms.
/// Send rounds a price being typed to the step and keeps it within the limits; a quote that this changes is shown, and
/// goes only at the next Send, so that the exchange never has a price the boxes did not show.
TEST_P(RfsMakerLanguages, APriceThatSendRoundsIsShownAndGoesOnlyWithTheNextSend) {
  Settings().Globals().Language = GetParam();
  const bool russian = GetParam() == std::string("Russian");
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog();
  auto* buy = Child<TKelmaNumberEdit>(maker, "neBuy");
  auto* sell = Child<TKelmaNumberEdit>(maker, "neSell");
  const auto exact = [](const std::string& text) {
    return StrToFixed(QString::fromStdString(text), TFormatSettings::Invariant());
  };
  const auto send = [&](bool enter) { enter ? Press(buy, "Return") : Click(maker, "Send"); };
  const struct {
    const char* typed;
    const char* shown;
    bool enter;
  } cases[] = {
      {"92.4951", "92.495", true}, {"92.5013", "92.5025", false}, {"121", "120", true}, {"92.5", "92.5", false}};
  for (const auto& [typed, shown, enter] : cases) {
    SCOPED_TRACE(typed);
    const size_t placed = Placed();
    Click(buy);
    Press(buy, "Ctrl+A");
    Type(buy, QString(typed).replace(u'.', FormatSettings().DecimalSeparator));
    send(enter);
    const bool rounded = QString(typed) != shown;
    if (rounded) {
      Settle();
      EXPECT_EQ(Placed(), placed);
      EXPECT_EQ(buy->AsFixed(), exact(shown));
      auto* note = buy->findChild<QLabel*>("LimitsNote");
      ASSERT_TRUE(note && note->isVisible());
      EXPECT_THAT(note->text().toStdString(), HasSubstr(russian ? "нажмите «Отправить» ещё раз" : "press Send again"));
      Picture(note, QString("rfs-quote-rounded-%1").arg(GetParam()));
      send(enter);
    }
    ASSERT_TRUE(WaitFor([&] { return Placed() == placed + 1; }));
    const auto params = Simulator.Transactions("QUOTE_PLACE").back().params;
    EXPECT_EQ(exact(params.at("BUYPRICE")), buy->AsFixed());
    EXPECT_EQ(exact(params.at("SELLPRICE")), sell->AsFixed());
    EXPECT_EQ(buy->AsFixed(), exact(shown));
    ASSERT_TRUE(WaitFor([&] {
      const auto quotes = OpenQuotes();
      return quotes.size() == 1 && exact(quotes[0].at("BUYPRICE")) == buy->AsFixed();
    }));
  }
}

TEST_P(RfsMakerLanguages, AnAnonymousRequestShowsTheAliasThatTheExchangeSays) {
  Settings().Globals().Language = GetParam();
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog({{"ANONYMOUS", "Y"}});
  EXPECT_EQ(TextOf(maker, "lbAlias"), GetParam() == std::string("Russian") ? "АНОНИМ" : "ANONYMOUS");
  Settle();
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());
}

// A quote whose account can no longer fund the deal that the taker makes on it is refused then, and its maker told why
// in the words of the exchange's own refusal, whole.
TEST_P(RfsMakerLanguages, AQuoteRefusedAtATakeTellsTheMakerWhyWhole) {
  Settings().Globals().Language = GetParam();
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog();
  Click(maker, "Send");
  // The firm's robot leaves the auction to the provider.
  ASSERT_TRUE(WaitFor([&] {
    Simulator.Step(0);
    return OpenQuotes().size() == 1 && maker->HasMyOffer() &&
           Simulator.Select("RFS_QUOTES", {{"AUCTIONID", id}, {"STATUS", "O"}}).size() == 1;
  }));
  RaiseTheSingleLimitsFloor(simulator::kRival.firm, "HRBR00200001");
  Modals.Drive([&](TForm& box) {
    EXPECT_THAT(ClippedTexts(box), IsEmpty());
    Picture(&box, QString("rfs-quote-refused-%1").arg(GetParam()));
    Answer(box, mrClose);
  });
  EXPECT_ANY_THROW(
      Simulator.Execute(simulator::kTrustee.id, "RFS_AUCTION_TAKE",
                        {{"AUCTIONID", id}, {"BUYSELL", "B"}, {"PRICE", OpenQuotes().at(0).at("SELLPRICE")}}));

  const bool russian = GetParam() == std::string("Russian");
  EXPECT_THAT(
      Modals.LastText().toStdString(),
      AllOf(StartsWith(russian ? "Ваше участие в аукционе #" + id +
                                     " приостановлено, т.\u00A0к. ваша котировка не прошла проверку в режиме RFSM:\n\n"
                               : "You are not allowed to quote in auction #" + id +
                                     " as your quote has not passed RFSM board validation:\n\n"),
            HasSubstr(russian ? "Единый лимит расчётного кода 'HRBR00200001' упал бы до "
                              : "The single limit of settlement account 'HRBR00200001' would fall to "),
            HasSubstr(russian ? "ниже 1\u00A0000\u00A0000\u00A0000\u00A0000,00" : "below 1,000,000,000,000.00")));
  EXPECT_FALSE(maker->HasMyOffer());
}

// A taker who takes the provider's own quote makes a deal at its price, which the dialog's end bar tells under how the
// auction ended, in the instrument's decimals.
TEST_P(RfsMakerLanguages, ATakeOfTheMakersOwnQuoteEndsTheDialogInTheDealsPrice) {
  Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
  Settings().Globals().Language = GetParam();
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog({{"DIRECTION", "B"}});
  Fill(maker, "neSell", GetParam() == std::string("Russian") ? "92,7025" : "92.7025");
  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1 && maker->HasMyOffer(); }));
  Simulator.Execute(simulator::kTrustee.id, "RFS_AUCTION_TAKE",
                    {{"AUCTIONID", id}, {"BUYSELL", "B"}, {"PRICE", OpenQuotes().at(0).at("SELLPRICE")}});

  ASSERT_TRUE(WaitFor([&] { return maker->AuctionID() == 0; }));
  const QStringList status = TextOf(maker, "RfsStatus").split(u'\n');
  ASSERT_EQ(status.size(), 2) << status.join('|').toStdString();
  EXPECT_EQ(status[1], GetParam() == std::string("Russian") ? "Заключена сделка на продажу по цене 92,7025"
                                                            : "You sell at 92.7025");
  Settle();
  Picture(dialog, QString("rfs-quote-dialog-dealt-%1").arg(GetParam()));
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty()) << ClippedTexts(*dialog).join('\n').toStdString();
}

/// The provider's sheet of the module, as the session brings it, with the firm's quotes of an auction in it: its cells
/// show whole, and no caption of its windows hides under another, before a window of it is maximised and restored, and
/// the main window, and after.
TEST_P(RfsMakerLanguages, TheDefaultSheetShowsItsCellsWholeAndEveryCaptionInSight) {
  Settings().Globals().Language = GetParam();
  LogOnAsProvider();
  TMDIManager& desktop = Main->MDIManager();
  TQRABoard* board = desktop.GetActiveBoard();
  ASSERT_TRUE(board);
  const QUuid sheet("{76F87EEA-7A8C-4B87-A9AC-F94727107EA2}");
  ASSERT_TRUE(WaitFor([&] { return board->FindLayer(sheet) >= 0; }));
  board->SetActive(board->FindLayer(sheet));
  StartAuction();
  // The firm's robot quotes the auction a moment later, beside the provider.
  const auto window = [&](const char* code) -> TfrBaseBrowse* {
    for (const QPointer<TfrBaseChild>& child : desktop.Children()) {
      auto* browse = qobject_cast<TfrBaseBrowse*>(child.data());
      if (browse && browse->GetContext() && browse->GetContext()->GetSource() == code) return browse;
    }
    return nullptr;
  };
  const auto rows = [&](const char* code) {
    const TfrBaseBrowse* browse = window(code);
    return browse && browse->GetGridView() ? browse->GetGridView()->Records().Count() : -1;
  };
  ASSERT_TRUE(WaitFor(
      [&] {
        Simulator.Step(0);
        return rows("RfsQuotes") > 0 && rows("RfsAllAuctions") > 0 && rows("RfsIncomingAuctions") > 0;
      },
      20000))
      << rows("RfsQuotes") << " quotes";
  const auto checked = [&](const QString& stage) {
    Settle();
    Picture(Main.Get(), QString("rfs-sheet-%1-%2").arg(GetParam(), stage));
    // A column widens for a wider row when that row is painted.
    QString cut;
    EXPECT_TRUE(WaitFor([&] { return (cut = (CutHeaders(*Main) + CutCells(*Main)).join('\n')).isEmpty(); }))
        << stage.toStdString() << ":\n"
        << cut.toStdString();
    EXPECT_EQ(CoveredCaptions(*Main).join('\n').toStdString(), "") << stage.toStdString();
  };
  checked("first");
  // A window maximised on the sheet and restored takes its place again, and so do the others with the main window.
  TMDIFrame* quotes = window("RfsQuotes")->Frame();
  quotes->Maximize();
  Settle();
  quotes->Restore();
  checked("window restored");
  Main->showMaximized();
  ASSERT_TRUE(WaitFor([&] { return Main->isMaximized(); }));
  checked("maximised");
  Main->showNormal();
  ASSERT_TRUE(WaitFor([&] { return !Main->isMaximized(); }));
  checked("main window restored");
}

INSTANTIATE_TEST_SUITE_P(Languages, RfsMakerLanguages, Values("English", "Russian"));

}  // namespace
}  // namespace salvent
