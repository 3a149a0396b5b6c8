#include <QMenu>
#include <QTabWidget>
#include <QTest>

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
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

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
    // The trader's firm has two settlement accounts, so that the account is the trader's choice.
    auto* account = Child<TVynLookupCombo>(&dialog, "frmTrdAcc.lcTrdAcc");
    EXPECT_TRUE(WaitFor([&] {
      account->SetKeyValue(simulator::kTrader.account);
      return account->KeyValue() == Variant(simulator::kTrader.account);
    }));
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
    // The editor opens wide enough for every column of the deal.
    Settle();
    EXPECT_LE(frame->Grid->GetDesiredWidth(), frame->Grid->width());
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
  ASSERT_TRUE(WaitFor([&] {
    const IVynBrowser* trades = Main->GetActiveBrowser();
    const TVynView* view = trades ? trades->GetGridView() : nullptr;
    return view && view->Table()->Name() == "TRADES" &&
           std::ranges::any_of(view->Records(), [&](const TVynRecord* trade) {
             return trade->AsString("CPFIRMID") == offeredBy && trade->AsString("SECBOARD") == "CNGD";
           });
  }));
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
    auto* account = Child<TVynLookupCombo>(&dialog, "frmTrdAcc.lcTrdAcc");
    EXPECT_TRUE(WaitFor([&] {
      account->SetKeyValue(simulator::kTrader.account);
      return account->KeyValue() == Variant(simulator::kTrader.account);
    }));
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

}  // namespace
}  // namespace salvent
