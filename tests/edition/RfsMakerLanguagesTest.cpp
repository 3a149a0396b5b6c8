#include <functional>

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>

#include "tests/edition/support/RfsMaker.h"
#include "tests/ui/framework/support/PromptsInDialogs.h"
#include "ui/toolkit/helpers/InputNote.h"

namespace salvent {
namespace {

/// The quote dialog in each language of the terminal, as it shows while the auction runs and once it has ended.
struct RfsMakerLanguages : RfsMaker, WithParamInterface<const char*> {
  /// Types a price over the whole of a box's text, as the maker does after a click in it, with the decimal separator
  /// of his settings.
  static void Retype(TKelmaNumberEdit* box, const char* price) {
    Click(box);
    Press(box, "Ctrl+A");
    Type(box, QString(price).replace(u'.', FormatSettings().DecimalSeparator));
  }

  bool Russian() const { return GetParam() == std::string("Russian"); }

  /// Logs the provider on in the language of the test and opens the quote dialog of a new auction.
  QuotedAuction OpenQuoteDialogInTheLanguage(const simulator::TextRecord& more = {}) {
    Settings().Globals().Language = GetParam();
    LogOnAsProvider();
    return OpenNewAuctionsQuoteDialog(more);
  }
};

TEST_P(RfsMakerLanguages, TheQuoteDialogReadsWhole) {
  const auto [id, dialog, maker] = OpenQuoteDialogInTheLanguage();
  EXPECT_EQ(dialog->windowTitle(), QString(Russian() ? "Котирование RFS №\u00A0" : "Quote RFS #") + id.c_str());
  const bool russian = Russian();
  EXPECT_EQ(TextOf(dialog->Maker(), "Buy"), russian ? "Купля" : "Buy");
  EXPECT_EQ(TextOf(dialog->Maker(), "BuyOnly"), russian ? "Только купля" : "Buy only");
  EXPECT_EQ(TextOf(dialog->Maker(), "Spread"), russian ? "Спрэд" : "Spread");
  EXPECT_EQ(Child<TVynLookupCombo>(dialog, "frmMaker.ClientCode")->placeholderText(),
            russian ? "Выберите код клиента" : "Client ID");
  // The window's own texts read as its resource gives them, and those beside them spell the same words alike.
  EXPECT_EQ(TextOf(dialog->Maker(), "Amount"), russian ? "Объем:" : "Amount:");
  EXPECT_EQ(TextOf(dialog->Maker(), "cbFullAmount"), russian ? "Весь объем" : "Full amount");
  EXPECT_EQ(Child<TVynLookupCombo>(dialog, "frmMaker.TrdAcc")->placeholderText(),
            russian ? "Торговый счет" : "Trading account");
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

  // The bar of the end takes the place of the buttons and the time left, and the dialog keeps its size.
  const QRect running = dialog->geometry();
  Simulator.Execute(simulator::kTrustee.id, "RFS_AUCTION_CANCEL", {{"AUCTIONID", id}});
  ASSERT_TRUE(WaitFor([&] { return maker->AuctionID() == 0; }));
  Settle();
  EXPECT_EQ(dialog->geometry(), running);
  Picture(dialog, QString("rfs-quote-dialog-ended-%1").arg(GetParam()));
  EXPECT_THAT(ClippedTexts(*dialog) + CutHeaders(*dialog), IsEmpty());
}

// The exchange names an anonymous taker in the language of its answers, as it names the firms.
/// Send rounds a price being typed to the step and keeps it within the limits; a quote that this changes is shown, and
/// goes only at the next Send, so that the exchange never has a price the boxes did not show.
TEST_P(RfsMakerLanguages, APriceThatSendRoundsIsShownAndGoesOnlyWithTheNextSend) {
  const bool russian = Russian();
  const auto [id, dialog, maker] = OpenQuoteDialogInTheLanguage();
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
    Retype(buy, typed);
    send(enter);
    const bool rounded = QString(typed) != shown;
    if (rounded) {
      Settle();
      EXPECT_EQ(Placed(), placed);
      EXPECT_EQ(buy->AsFixed(), exact(shown));
      ASSERT_THAT(ShownNote(buy).toStdString(),
                  HasSubstr(russian ? "нажмите «Отправить» ещё раз" : "press Send again"));
      Picture(NoteOf(buy), QString("rfs-quote-rounded-%1").arg(GetParam()));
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
  const auto [id, dialog, maker] = OpenQuoteDialogInTheLanguage({{"ANONYMOUS", "Y"}});
  EXPECT_EQ(TextOf(maker, "lbAlias"), GetParam() == std::string("Russian") ? "АНОНИМ" : "ANONYMOUS");
  Settle();
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());
}

// A quote whose account can no longer fund the deal that the taker makes on it is refused then, and its maker told why
// in the words of the exchange's own refusal, whole.
TEST_P(RfsMakerLanguages, AQuoteRefusedAtATakeTellsTheMakerWhyWhole) {
  const auto [id, dialog, maker] = OpenQuoteDialogInTheLanguage();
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

  const bool russian = Russian();
  EXPECT_THAT(
      Modals.LastText().toStdString(),
      AllOf(StartsWith(russian ? "Ваше участие в аукционе #" + id +
                                     " приостановлено, т.\u00A0к. ваша котировка не прошла проверку в режиме RFSM:\n\n"
                               : "You are not allowed to quote in auction #" + id +
                                     " as your quote has not passed RFSM board validation:\n\n"),
            HasSubstr(russian ? "Единый лимит расчётного кода «HRBR00200001» упал бы до "
                              : "The single limit of settlement account 'HRBR00200001' would fall to "),
            HasSubstr(russian ? "ниже 1\u00A0000\u00A0000\u00A0000\u00A0000,00" : "below 1,000,000,000,000.00")));
  EXPECT_FALSE(maker->HasMyOffer());
}

// A taker who takes the provider's own quote makes a deal at its price, which the dialog's end bar tells under how the
// auction ended, in the instrument's decimals, within the dialog's width.
TEST_P(RfsMakerLanguages, ATakeOfTheMakersOwnQuoteEndsTheDialogInTheDealsPrice) {
  Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
  const auto [id, dialog, maker] = OpenQuoteDialogInTheLanguage({{"DIRECTION", "B"}});
  Fill(maker, "neSell", GetParam() == std::string("Russian") ? "92,7025" : "92.7025");
  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1 && maker->HasMyOffer(); }));
  Settle();
  const QRect running = dialog->geometry();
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
  // The bar of the deal, however long its words, leaves the dialog as it was, rather than widen it under the maker.
  EXPECT_EQ(dialog->geometry(), running);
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

// A price or a reference pasted longer than its box takes brings a note of what the box takes, which reads whole within
// the screen wherever the dialog stands on it.
TEST_P(RfsMakerLanguages, TheNoteOfAPastedValueReadsWholeWithinTheScreenWhereverTheDialogStands) {
  const auto [id, dialog, maker] = OpenQuoteDialogInTheLanguage();
  const QRect area = dialog->screen()->availableGeometry();
  const QSize size = dialog->frameGeometry().size() - QSize(1, 1);
  QGuiApplication::clipboard()->setText("123456789012345678901234");
  for (const char* name : {"neBuy", "BrokerRef"}) {
    auto* box = Child<QWidget>(maker, name);
    for (const QPoint corner :
         {area.topLeft(), area.topRight() - QPoint(size.width(), 0), area.bottomLeft() - QPoint(0, size.height()),
          area.bottomRight() - QPoint(size.width(), size.height())}) {
      SCOPED_TRACE(QString("%1 at %2, %3").arg(name).arg(corner.x()).arg(corner.y()).toStdString());
      dialog->move(corner);
      Settle();
      Click(box);
      Press(box, "Ctrl+A, Ctrl+V");
      ASSERT_NE(ShownNote(box), "");
      EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());
      // An empty box takes the note away, for the next corner to bring it again.
      Press(box, "Ctrl+A, Delete");
      ASSERT_EQ(ShownNote(box), "");
    }
  }
}

// Each price that its box refuses is told under the box by the name of its column, so that the maker knows which of the
// three to mend.
TEST_P(RfsMakerLanguages, TheNoteOfARefusedPriceNamesItsColumn) {
  const auto [id, dialog, maker] = OpenQuoteDialogInTheLanguage();
  for (const auto& [box, column] : {std::pair{"neBuy", "Buy"}, {"neSpread", "Spread"}, {"neSell", "Sell"}}) {
    SCOPED_TRACE(box);
    auto* edit = Child<TKelmaNumberEdit>(maker, box);
    const QString caption = TextOf(maker, column);
    Retype(edit, "0.00001");
    ASSERT_TRUE(edit->Refused());
    EXPECT_EQ(ShownNote(edit), DecimalsNote(edit, 4));
    EXPECT_THAT(ShownNote(edit).toStdString(), StartsWith(caption.toStdString()));
    Picture(NoteOf(edit), QString("rfs-quote-refused-%1-%2").arg(column, GetParam()));
    Press(edit, "Ctrl+A, Delete");
  }
}

// A sell price typed below the buy price makes no two-way quote: Send raises it to the buy price, says so under it and
// sends the quote only at the next Send, as the maker then sees it.
TEST_P(RfsMakerLanguages, ASellPriceTypedBelowTheBuyPriceIsRaisedToItWithANoteThatSaysSo) {
  const bool russian = Russian();
  const auto [id, dialog, maker] = OpenQuoteDialogInTheLanguage();
  auto* buy = Child<TKelmaNumberEdit>(maker, "neBuy");
  auto* sell = Child<TKelmaNumberEdit>(maker, "neSell");
  Retype(buy, "92.5");
  Retype(sell, "92.4");
  Click(maker, "Send");
  Settle();
  EXPECT_EQ(Placed(), 0u);
  EXPECT_EQ(sell->AsFixed(), buy->AsFixed());
  EXPECT_THAT(ShownNote(sell).toStdString(),
              HasSubstr(russian ? "ниже цены покупки и поднята до неё" : "below the buy price was raised to it"));
  Picture(dialog, QString("rfs-quote-crossed-%1").arg(GetParam()));
  // The note is longer than the dialog is wide: on a laptop's screen at 200%, with the dialog in its far corner, it
  // still reads whole within the screen.
  const QRect laptop = ZoomedLaptopScreen().availableGeometry();
  dialog->move(laptop.bottomRight() - QPoint(dialog->frameGeometry().width(), dialog->frameGeometry().height()));
  Settle();
  EXPECT_EQ(dialog->screen(), &ZoomedLaptopScreen());
  EXPECT_NE(ShownNote(sell), "");
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());
  Picture(dialog, QString("rfs-quote-crossed-laptop-%1").arg(GetParam()));
  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return Placed() == 1; }));
  const auto params = Simulator.Transactions("QUOTE_PLACE").back().params;
  EXPECT_EQ(params.at("BUYPRICE"), "92.5");
  EXPECT_EQ(params.at("SELLPRICE"), "92.5");
}

// A sell price left below the buy price by Tab, or by a click in another box, is raised to the buy price as Send raises
// it, and the note under it says so; nothing has gone, so it doesn't ask for Send again.
TEST_P(RfsMakerLanguages, ASellPriceLeftBelowTheBuyPriceIsRaisedToItWithANoteThatSaysSo) {
  const bool russian = Russian();
  const auto [id, dialog, maker] = OpenQuoteDialogInTheLanguage();
  auto* buy = Child<TKelmaNumberEdit>(maker, "neBuy");
  auto* spread = Child<TKelmaNumberEdit>(maker, "neSpread");
  auto* sell = Child<TKelmaNumberEdit>(maker, "neSell");
  const struct {
    const char* name;
    const char* price;
    std::function<void()> leave;
  } cases[] = {
      {"by Tab", "92.4", [&] { Press(sell, "Tab"); }},
      {"by a click in the buy price", "92.3", [&] { Click(buy); }},
  };
  for (const auto& [name, price, leave] : cases) {
    SCOPED_TRACE(name);
    Retype(buy, "92.5");
    Retype(sell, price);
    leave();
    Settle();
    EXPECT_FALSE(sell->hasFocus());
    EXPECT_EQ(sell->AsFixed(), buy->AsFixed());
    EXPECT_TRUE(spread->IsZero());
    const std::string note = ShownNote(sell).toStdString();
    EXPECT_THAT(note,
                HasSubstr(russian ? "ниже цены покупки и поднята до неё" : "below the buy price was raised to it"));
    EXPECT_THAT(note, Not(HasSubstr(russian ? "Отправить" : "Send")));
    Picture(NoteOf(sell), QString("rfs-quote-crossed-on-leaving-%1").arg(GetParam()));
  }
  EXPECT_EQ(Placed(), 0u);
  // A price within the quote leaves its box with no note.
  Retype(sell, "92.6");
  Press(sell, "Tab");
  Settle();
  EXPECT_EQ(ShownNote(sell), "");
}

/// Larchfield's trader quotes an auction of his firm's robot desk: the exchange refuses the quote, and a message box
/// says why in his language.
TEST_P(RfsMakerLanguages, AQuoteInAnAuctionOfTheTradersOwnFirmIsRefusedInHisLanguage) {
  Settings().Globals().Language = GetParam();
  const bool russian = Russian();
  LogOnAsProvider(simulator::kTrustee);
  TfrBaseBrowse* incoming = AwaitIncomingAuction();
  ASSERT_TRUE(incoming);
  Press(incoming->Grid, "Return");
  TdlgRfsTransMaker* dialog = QuoteDialog();
  ASSERT_TRUE(dialog);
  TfrRfsMaker* maker = dialog->Maker();
  ASSERT_TRUE(WaitFor([&] { return Child<QPushButton>(maker, "Send")->isEnabled(); }));

  // The message box that the user sees, as the session's prompts show it.
  const PromptsInDialogs prompts;
  QString told;
  Modals.Drive([&](TForm& box) {
    Settle();
    told = VisibleTexts(&box).join('\n');
    Picture(&box, QString("rfs-own-firm-refused-%1").arg(GetParam()));
    Answer(box, mrClose);
  });
  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return !told.isEmpty(); }));
  EXPECT_THAT(told.toStdString(),
              HasSubstr(russian ? "Фирма не котирует собственный аукцион" : "A firm does not quote its own auction"));
  EXPECT_FALSE(maker->HasMyBid() || maker->HasMyOffer());
}

INSTANTIATE_TEST_SUITE_P(Languages, RfsMakerLanguages, Values("English", "Russian"));

}  // namespace
}  // namespace salvent
