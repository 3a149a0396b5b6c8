#include "tests/edition/support/RfsMaker.h"

namespace salvent {
namespace {

/// The maker's boxes of the buy price, the spread and the sell price.
struct PriceBoxes {
  TKelmaNumberEdit* buy;
  TKelmaNumberEdit* spread;
  TKelmaNumberEdit* sell;
};
PriceBoxes PricesOf(const TfrRfsMaker* maker) {
  return {Child<TKelmaNumberEdit>(maker, "neBuy"), Child<TKelmaNumberEdit>(maker, "neSpread"),
          Child<TKelmaNumberEdit>(maker, "neSell")};
}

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
  // The window of the firm's quotes counts the quote in its caption once the quote has come in.
  TfrBaseBrowse* sent = SentQuotes();
  ASSERT_TRUE(sent);
  const auto counted = [&] {
    const int count = sent->Grid->RowCount();
    return count > 0 && sent->Caption().endsWith(QString("(%1)").arg(count));
  };
  EXPECT_TRUE(WaitFor([&] { return Rfs->QuotesTable()->FindMakerQuote(id.toLongLong(), u'O') && counted(); }))
      << sent->Caption().toStdString();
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
  const auto* status = Main->findChild<QLabel*>("StatusText");
  // Del where there is nothing of his to withdraw says why it does nothing.
  EXPECT_FALSE(WithdrawOffered("RfsIncomingAuctions", {{"AUCTIONID", QString::fromStdString(id)}}));
  Press(Main->focusWidget(), "Del");
  EXPECT_EQ(status->text().toStdString(), "You have no active quote in auction #" + id + " to withdraw.");
  EXPECT_FALSE(WithdrawOffered("RfsQuotes", {{"USERID", "HRBRDESK"}}));
  Press(Main->focusWidget(), "Del");
  EXPECT_EQ(status->text().toStdString(),
            "Quote #7000000001 is not yours: only the firm's managers and administrators withdraw other traders' "
            "quotes.");
  EXPECT_EQ(Simulator.Select("RFS_QUOTES", {{"QUOTENO", "7000000001"}}).at(0).at("STATUS"), "O");

  Simulator.Execute(
      simulator::kRival.id, "RFS_QUOTE_PLACE",
      {{"AUCTIONID", id}, {"BUYSELL", "S"}, {"SELLPRICE", "92.6"}, {"ACCOUNT", simulator::kRival.account}});
  ASSERT_TRUE(QuoteShown(id, simulator::kRival.id));
  EXPECT_TRUE(WithdrawOffered("RfsQuotes", {{"USERID", simulator::kRival.id}}));
  EXPECT_TRUE(WithdrawOffered("RfsIncomingAuctions", {{"AUCTIONID", QString::fromStdString(id)}}));
}

TEST_F(RfsMaker, WithdrawAllOwnQuotesTakesBackTheTradersQuotesOfEveryAuctionAndNoColleagues) {
  LogOnAsProvider();
  const std::string first = StartAuction();
  const std::string second = StartAuction();
  for (const std::string& auction : {first, second}) {
    Simulator.Execute(
        simulator::kRival.id, "RFS_QUOTE_PLACE",
        {{"AUCTIONID", auction}, {"BUYSELL", "S"}, {"SELLPRICE", "92.6"}, {"ACCOUNT", simulator::kRival.account}});
  }
  PutColleaguesQuote(second, "7000000001", simulator::kRival.firm, "HRBRDESK", "HRBR002DESK0");
  ASSERT_TRUE(QuoteShown(second, "HRBRDESK"));
  ASSERT_EQ(OpenQuotes().size(), 2u);

  Main->UpdateActions();
  ASSERT_TRUE(Rfs->RfsWdOwnQuotes->isEnabled());
  Modals.Answer(mrYes);
  Rfs->RfsWdOwnQuotes->trigger();
  EXPECT_TRUE(WaitFor([&] { return OpenQuotes().empty(); }));
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("withdraw all own RFS quotes"));
  EXPECT_EQ(Received("QUOTES_WD")["USERID"], simulator::kRival.id);
  EXPECT_EQ(Simulator.Select("RFS_QUOTES", {{"QUOTENO", "7000000001"}}).at(0).at("STATUS"), "O");
}

TEST_F(RfsMaker, DelEnterAndStopRfsOnAnAuctionTheyCantActOnDoNothingAndSayWhy) {
  LogOnAsProvider();
  const std::string ownId = StartDollarAuction(simulator::kRival, "120");
  const std::string stopped = StartAuction();
  Simulator.Execute(simulator::kTrustee.id, "RFS_AUCTION_CANCEL", {{"AUCTIONID", stopped}});
  const auto* status = Main->findChild<QLabel*>("StatusText");

  struct TCase {
    std::string id, del, enter;
  };
  for (const auto& [id, del, enter] : {
           TCase{ownId,
                 "Auction #" + ownId +
                     " is your own: quotes are made in other traders' auctions alone, so it has none of yours to "
                     "withdraw.",
                 "Auction #" + ownId + " is your own: quotes are made in other traders' auctions alone."},
           TCase{stopped, "Auction #" + stopped + " is not active: its quotes can't be withdrawn.",
                 "Auction #" + stopped + " is not active: it takes no quotes."},
       }) {
    EXPECT_FALSE(WithdrawOffered("RfsAllAuctions", {{"AUCTIONID", QString::fromStdString(id)}})) << id;
    Press(Main->focusWidget(), "Del");
    EXPECT_EQ(status->text().toStdString(), del);
    Press(Main->focusWidget(), "Return");
    EXPECT_EQ(status->text().toStdString(), enter);
  }
  EXPECT_THAT(Simulator.Transactions("QUOTES_WD"), IsEmpty());
  EXPECT_EQ(ShownQuoteDialog(), nullptr);

  // Stop RFS, greyed in the row menu of an auction that the user can't stop, says why when chosen.
  const std::string others = StartAuction();
  for (const auto& [id, says] : {
           std::pair{stopped, "Auction #" + stopped + " is not active and can't be stopped."},
           std::pair{others,
                     "Auction #" + others +
                         " is not yours: only the trader who started it, or the exchange's operator, stops it."},
       }) {
    auto* auctions = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsAllAuctions"));
    ASSERT_TRUE(WaitFor([&] { return Focus({{"AUCTIONID", QString::fromStdString(id)}}); })) << id;
    ChooseFromRowMenu(auctions, "Stop RFS");
    Settle();
    EXPECT_EQ(status->text().toStdString(), says);
  }
  EXPECT_THAT(Simulator.Transactions("AUCTION_CANCEL"), IsEmpty());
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
    quotes = SentQuotes();
    return quotes && quotes->Grid->RowCount() > 0;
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
  EXPECT_EQ(CellText(instruments, "SECCODE", "GLDRUB_TOM", "MINSTEP"), shown("0.01"));
  EXPECT_EQ(CellText(instruments, "SECCODE", "USDRUB_TOM", "MINSTEP"), "0.0025");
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
  // The longest comment, typed with blanks around it, goes whole and without them.
  Type(Child<QWidget>(maker, "BrokerRef"), " Quote for the desk 2 ");
  Press(buy, "Return");
  ASSERT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1; }));
  EXPECT_EQ(std::stod(OpenQuotes().at(0).at("BUYPRICE")), 92.495);
  EXPECT_EQ(Simulator.Transactions("QUOTE_PLACE").back().params.at("BROKERREF"), "Quote for the desk 2");
}

// A price of more decimals than the instrument's stays as typed, in red, however the maker leaves its box: the dialog
// neither puts the market's price in its place nor moves the quote from it, and sends nothing until it is mended.
TEST_F(RfsMaker, APriceOfMoreDecimalsThanTheInstrumentsStaysAsTypedAndNothingGoes) {
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog();
  const auto [buy, spread, sell] = PricesOf(maker);
  const QString typed = QString("92.49507").replace(u'.', FormatSettings().DecimalSeparator);
  Click(buy);
  Press(buy, "Ctrl+A");
  Type(buy, typed);
  ASSERT_TRUE(buy->Refused());
  const QString spreadShown = spread->text();
  const QString sellShown = sell->text();
  const auto unchanged = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(buy->text(), typed);
    EXPECT_TRUE(buy->Refused());
    EXPECT_EQ(spread->text(), spreadShown);
    EXPECT_EQ(sell->text(), sellShown);
  };
  Press(buy, "Tab");
  unchanged("Tab");
  // The arrows, those of the keys and the wheel in any price too, and Send go back to the price refused, and tell what
  // it takes: no price steps without the others following it.
  for (const char* button : {"BuyUp", "SellDown", "MoveRight"}) {
    Click(maker, button);
    unchanged(button);
    EXPECT_TRUE(buy->hasFocus()) << button;
  }
  for (TKelmaNumberEdit* box : {buy, spread, sell}) {
    for (const char* key : {"Up", "Down"}) {
      Click(box);
      Press(box, key);
      unchanged(key);
      EXPECT_TRUE(buy->hasFocus()) << key << " in " << box->objectName().toStdString();
    }
    Wheel(box, 1);
    unchanged("the wheel");
  }
  EXPECT_THAT(ShownNote(buy).toStdString(), HasSubstr("4 decimals"));
  Press(buy, "Return");
  Click(maker, "Send");
  Settle();
  unchanged("Send");
  EXPECT_EQ(Placed(), 0u);

  Press(buy, "End");
  Press(buy, "BackSpace");
  Press(buy, "Return");
  ASSERT_TRUE(WaitFor([&] { return Placed() == 1; }));
  EXPECT_EQ(Simulator.Transactions("QUOTE_PLACE").back().params.at("BUYPRICE"), "92.495");
}

TEST_F(RfsMaker, ClosingTheDialogWhileQuotingWithdrawsTheQuotesAndAsksOnlyOnEscape) {
  LogOnAsProvider();
  const auto [id, dialog, maker] = OpenNewAuctionsQuoteDialog();
  const auto [buy, spread, sell] = PricesOf(maker);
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

}  // namespace
}  // namespace salvent
