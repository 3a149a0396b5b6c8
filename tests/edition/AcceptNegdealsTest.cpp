#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include <gmock/gmock.h>

#include "edition/negdeals/NegdealPacketFrame.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "store/criteria/RecordParams.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/edition/support/EnglishTexts.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A packet's editor shows every column of its grid, or else is as wide as a dialog may be, 900 px, and scrolls.
void ExpectWidenedForItsColumns(const QWidget& editor, const TVynGrid& grid) {
  EXPECT_LE(editor.width(), 900);
  if (editor.width() < 900) EXPECT_LE(grid.GetDesiredWidth(), grid.width());
}

/// The trader's firm has two settlement accounts, so that the account of the accepting deals is the trader's choice.
void ChooseTheTradersAccount(TForm& dialog) {
  auto* account = Child<TVynLookupCombo>(&dialog, "frmTrdAcc.lcTrdAcc");
  EXPECT_TRUE(WaitFor([&] {
    account->SetKeyValue(simulator::kTrader.account);
    return account->KeyValue() == Variant(simulator::kTrader.account);
  }));
}

/// The trades on the negotiated deals board with those firms that the active window shows; none unless it shows TRADES.
int DealTradesShown(TfmBaseMain& main, const QStringList& counterparties) {
  const IVynBrowser* trades = main.GetActiveBrowser();
  const TVynView* view = trades ? trades->GetGridView() : nullptr;
  if (!view || view->Table()->Name() != "TRADES") return 0;
  return static_cast<int>(std::ranges::count_if(view->Records(), [&](const TVynRecord* trade) {
    return trade->AsString("SECBOARD") == "CNGD" && counterparties.contains(trade->AsString("CPFIRMID"));
  }));
}

/// A trader to whom the practice dealers have offered negotiated deals.
struct AcceptNegdeals : EditionTest {
  void SetUp() override {
    LogOn();
    Action("Negdeals").Execute();
    ASSERT_TRUE(
        WaitFor([this] { return (Window = dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser())) && Offer(); }));
  }

  /// The first active deal offered to the trader's firm.
  const TVynRecord* Offer() const {
    const TVynView* view = Window->GetGridView();
    for (int row = 0; view && row < view->Records().Count(); ++row) {
      const TVynRecord* deal = view->Records()[row];
      if (deal->AsString("CPFIRMID") == simulator::kTrader.firm && deal->AsString("STATUS") == "O") return deal;
    }
    return nullptr;
  }

  TfrBaseBrowse* Window = nullptr;
};

TEST_F(AcceptNegdeals, AcceptAReceivedDealThroughAPacketAndTradeIt) {
  const TVynRecord* offer = Offer();
  const QString number = offer->AsString("DEALNO");
  const QString offeredBy = offer->AsString("FIRMID");
  const QString side = offer->AsString("BUYSELL");
  const std::string terms =
      (offer->AsString("SECCODE") + ' ' + offer->AsString("PRICE") + ' ' + offer->AsString("QUANTITY")).toStdString();
  // The trader holds deals in the instrument to a price that this one breaks.
  TVynTable& criteria = *Main->MainStore().Tables().GetTable("SYS_VALIDATION");
  auto criterion = criteria.NewRow();
  ParamsToRecord({{"SECBOARD", "CNGD"},
                  {"SECCODE", offer->AsString("SECCODE")},
                  {"PARAMETER", "PRICE"},
                  {"VALIDATION", "MAX"},
                  {"MAXIMUM", 1}},
                 criterion.get());
  criteria.Records().Add(std::move(criterion));
  const QRect cell = Window->Grid->GetActualCellBounds({0, Window->GetGridView()->IndexOf(offer)});
  QTest::mouseClick(Window->Grid->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(Window->GetSelection()->Count(), 1);
  ASSERT_TRUE(Window->GetSelection()->Contains(offer));

  QString page;
  Modals.Drive([&](TForm& dialog) {
    ChooseTheTradersAccount(dialog);
    Settle();
    Picture(&dialog, "accept-negdeal");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrClose);
  Modals.Drive([&](TForm& editor) {
    const auto* pages = Child<QTabWidget>(&editor, "Packets");
    page = pages->tabText(pages->currentIndex());
    auto* frame = qobject_cast<TfrmNegdealPacket*>(pages->currentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(Child(frame, "Add")->isVisible());
    // The editor widens for the columns of the deal as far as a dialog may, and the rest scroll into view.
    Settle();
    ExpectWidenedForItsColumns(editor, *frame->Grid);
    Picture(&editor, "negdeal-packet");
    Modals.Drive([&](TForm& run) {
      Modals.Answer(mrYes);  // The price breaks the criterion.
      Modals.Answer(mrYes);  // The deal is entered.
      Click(&run, "StartStop");
      ASSERT_TRUE(WaitFor([&] { return TextOf(&run, "Status") == "Packet entered."; }));
      EXPECT_EQ(TextOf(&run, "SuccessNum"), "1");
      Click(&run, "Close");
    });
    Click(&editor, "ExecuteAll");
    Press(&editor, "Escape");
  });
  ChooseFromRowMenu(Window, "Accept Order &Packet...");

  const std::string texts = Modals.Texts().join('\n').toStdString();
  EXPECT_THAT(texts, HasSubstr("1 order added to packet"));
  EXPECT_THAT(texts, HasSubstr("breaks allowed range (maximum 1.0000)"));
  EXPECT_THAT(texts, HasSubstr("enter negdeal"));
  EXPECT_EQ(page, "Negdeals");
  const auto sent = Simulator.Transactions("NEGDEAL");
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_EQ(sent[0].params.at("ACCEPTEDORDERNO"), number.toStdString());
  EXPECT_EQ(sent[0].params.at("CPFIRMID"), offeredBy.toStdString());
  EXPECT_EQ(sent[0].params.at("BUYSELL"), side == "B" ? "S" : "B");
  EXPECT_EQ(sent[0].params.at("SECCODE") + ' ' + sent[0].params.at("PRICE") + ' ' + sent[0].params.at("QUANTITY"),
            terms);
  EXPECT_EQ(sent[0].params.at("ACCOUNT"), simulator::kTrader.account);
  EXPECT_TRUE(sent[0].accepted) << sent[0].reply;

  ASSERT_TRUE(WaitFor([&] {
    const TVynRecord* deal = Main->MainStore().Tables().GetTable("NEGDEALS")->Records().Find({number});
    return deal && deal->AsString("STATUS") == "M";
  }));
  ShowActive(Main.Get());
  Action("Trades").Execute();
  ASSERT_TRUE(WaitFor([&] { return DealTradesShown(*Main, {offeredBy}) > 0; }));
}

/// The same road in Russian: every window on it reads in Russian.
struct RussianAcceptNegdeals : AcceptNegdeals {
  void SetUp() override {
    Settings().Globals().Language = "Russian";
    AcceptNegdeals::SetUp();
  }
};

TEST_F(RussianAcceptNegdeals, TheAcceptDialogThePacketEditorAndTheEntryOfThePacketReadInRussian) {
  QStringList english;
  const auto look = [&](TForm& window) {
    Settle();
    for (const QString& text : EnglishTexts(window)) english << window.metaObject()->className() + (": " + text);
  };
  const QRect cell = Window->Grid->GetActualCellBounds({0, Window->GetGridView()->IndexOf(Offer())});
  QTest::mouseClick(Window->Grid->viewport(), Qt::LeftButton, {}, cell.center());
  Modals.Drive([&](TForm& dialog) {
    ChooseTheTradersAccount(dialog);
    look(dialog);
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrClose);
  Modals.Drive([&](TForm& editor) {
    look(editor);
    Modals.Drive([&](TForm& run) {
      look(run);
      Modals.Answer(mrYes);
      Click(&run, "StartStop");
      EXPECT_TRUE(WaitFor([&] { return TextOf(&run, "SuccessNum") == "1"; }));
      look(run);
      Click(&run, "Close");
    });
    Click(&editor, "ExecuteAll");
    Press(&editor, "Escape");
  });
  ChooseFromRowMenu(Window, "Пакет &встречных заявок...");
  english.removeDuplicates();
  EXPECT_EQ(english.join('\n').toStdString(), "");
}

/// The practice trader, in either language, before the dealers' standing quotes of the negotiated deals board.
struct AcceptQuotes : EditionTest, WithParamInterface<const char*> {
  void SetUp() override {
    Settings().Globals().Language = GetParam();
    LogOn();
    Main->UpdateActions();
    // From the table menu, as the trader opens it.
    TCmdSubmenuItem& tables = Main->Menu("TableMenu");
    tables.DoPopup();
    const QList<QAction*> items = tables.actions();
    const auto item = std::ranges::find(items, Action("Quotes").text(), &QAction::text);
    ASSERT_NE(item, items.end());
    ASSERT_TRUE((*item)->isVisible() && (*item)->isEnabled());
    (*item)->trigger();
    tables.hide();
    ASSERT_TRUE(WaitFor([this] {
      Window = dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser());
      return Window && Window->GetGridView()->Table()->Name() == "QUOTES" && Quote("4");
    }));
  }

  const TVynRecord* Quote(const QString& number) const {
    return Window->GetGridView()->Table()->Records().Find({number.toLongLong()});
  }

  void ClickQuote(const QString& number, Qt::KeyboardModifiers keys = {}) {
    const QRect cell = Window->Grid->GetActualCellBounds({0, Window->GetGridView()->IndexOf(Quote(number))});
    QTest::mouseClick(Window->Grid->viewport(), Qt::LeftButton, keys, cell.center());
  }

  QString Language() const { return GetParam(); }

  TfrBaseBrowse* Window = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Languages, AcceptQuotes, Values("English", "Russian"));

TEST_P(AcceptQuotes, TakeTheOffersOfTwoDealersThroughAPacketAndTradeThem) {
  Settle();
  Picture(Main.Get(), "quotes-" + Language());
  EXPECT_THAT(ClippedTexts(*Window), IsEmpty());
  if (Language() == "Russian") EXPECT_EQ(EnglishTexts(*Window).join('\n').toStdString(), "");
  // The dollar offer of Harbour Brokers and the euro offer of Larchfield Trust.
  ClickQuote("2");
  ClickQuote("4", Qt::ControlModifier);
  ASSERT_EQ(Window->GetSelection()->Count(), 2);

  // Two instruments on a board that negotiates quotes: their deals can't be taken in part together.
  Modals.Answer(mrYes);
  Modals.Drive([&](TForm& dialog) {
    ChooseTheTradersAccount(dialog);
    // The dialog names the window that the quotes come from as the menu does.
    EXPECT_THAT(TextOf(&dialog, "HintMessage").toStdString(),
                HasSubstr(QString(Action("Quotes").text()).remove(u'&').toStdString()));
    Settle();
    Picture(&dialog, "accept-quotes-" + Language());
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    if (Language() == "Russian") EXPECT_EQ(EnglishTexts(dialog).join('\n').toStdString(), "");
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrClose);
  Modals.Drive([&](TForm& editor) {
    auto* frame = qobject_cast<TfrmNegdealPacket*>(Child<QTabWidget>(&editor, "Packets")->currentWidget());
    ASSERT_NE(frame, nullptr);
    // Each deal shows the quote that it takes.
    const TVynGridColumn* accepted = frame->Grid->Columns().Find("ACCEPTEDQUOTENO");
    ASSERT_NE(accepted, nullptr);
    EXPECT_TRUE(accepted->Visible());
    Settle();
    ExpectWidenedForItsColumns(editor, *frame->Grid);
    Picture(&editor, "quotes-packet-" + Language());
    ExecuteThePacket(editor, 2);
  });
  ChooseFromRowMenu(Window, Action("AcceptPacket").text());

  const auto sent = Simulator.Transactions("NEGDEAL");
  ASSERT_THAT(sent, SizeIs(2));
  for (const auto& [deal, terms] : std::vector<std::pair<simulator::ReceivedTransaction, std::string>>{
           {sent[0], "2 USDRUB_TOM B 92.55 50000"}, {sent[1], "4 EURRUB_TOM B 100.3 30000"}}) {
    EXPECT_TRUE(deal.accepted) << deal.reply;
    EXPECT_EQ(deal.params.at("ACCEPTEDQUOTENO") + ' ' + deal.params.at("SECCODE") + ' ' + deal.params.at("BUYSELL") +
                  ' ' + deal.params.at("PRICE") + ' ' + deal.params.at("QUANTITY"),
              terms);
    EXPECT_EQ(deal.params.at("ACCOUNT"), simulator::kTrader.account);
  }
  ASSERT_TRUE(WaitFor([&] { return Quote("2")->AsString("STATUS") == "M" && Quote("4")->AsString("STATUS") == "M"; }));
  ShowActive(Main.Get());
  Action("Trades").Execute();
  ASSERT_TRUE(WaitFor([&] { return DealTradesShown(*Main, {simulator::kRival.firm, simulator::kTrustee.firm}) == 2; }));
}

}  // namespace
}  // namespace salvent
