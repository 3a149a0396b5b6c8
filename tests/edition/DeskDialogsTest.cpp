// The dialogs of the trader's desk of negotiated deals and transfers in each language, as they open and as they are
// filled in.

#include <functional>

#include <QLabel>
#include <QRegularExpression>

#include <gmock/gmock.h>

#include "edition/books/NegdealbookCX.h"
#include "foundation/translation/Translator.h"
#include "market/settings/CXSettings.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "tests/edition/support/EnglishTexts.h"
#include "tests/edition/support/NegdealEntry.h"
#include "tests/ui/controls/support/GridLegibility.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// The desk's dialogs in each language: each shows whole, and with Russian chosen reads in Russian.
class DeskDialogs : public NegdealEntry, public WithParamInterface<const char*> {
protected:
  void SetUp() override {
    Settings().Globals().Language = GetParam();
    NegdealEntry::SetUp();
  }

  /// Runs `open`, and looks at the dialog it shows once its lists have come, then cancels it.
  void Look(const QString& name, const std::function<void()>& open, const std::function<void(TForm&)>& check = {}) {
    bool shown = false;
    Modals.Drive([&](TForm& dialog) {
      shown = true;
      Settle();
      if (check) check(dialog);
      Picture(&dialog, name + '.' + GetParam());
      if (QString(GetParam()) == "Russian") {
        // The names of currencies are the exchange's, as its rows give them.
        const QStringList english =
            EnglishTexts(dialog).filter(QRegularExpression("^(?!(Origin|Effect)(Currency|Roubles):)"));
        EXPECT_EQ(english.join('\n').toStdString(), "") << name.toStdString();
      }
      EXPECT_THAT(ClippedTexts(dialog) + CutHeaders(dialog), IsEmpty()) << name.toStdString();
      dialog.Close();
    });
    open();
    EXPECT_TRUE(WaitFor([&] { return shown; })) << name.toStdString();
  }
};

INSTANTIATE_TEST_SUITE_P(Languages, DeskDialogs, Values("English", "Russian"),
                         [](const auto& language) { return std::string(language.param); });

TEST_P(DeskDialogs, ShowWholeInTheChosenLanguage) {
  ASSERT_EQ(Translator().Language(), GetParam());
  Look("negdeal", [this] { Press(Main->focusWidget(), "F2"); });
  CXProfile().DualOrderDialogs = true;
  Look("negdeal-dual", [this] { Press(Main->focusWidget(), "F2"); });
  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "CNGD"}, {"SECCODE", "USD_TODTOM"}}); }));
  Look("negdeal-swap-dual", [this] { Press(Main->focusWidget(), "F2"); });
  CXProfile().DualOrderDialogs = false;
  // A swap's sides read as its two legs.
  const auto legs = [](TForm& dialog) {
    const auto* tabs = Child<QTabBar>(&dialog, "BuySell");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_NE(tabs->tabText(0), tabs->tabText(1));
    EXPECT_THAT(tabs->tabText(0).toStdString(), HasSubstr("/"));
    EXPECT_THAT(tabs->tabText(1).toStdString(), HasSubstr("/"));
  };
  Look("negdeal-swap", [this] { Press(Main->focusWidget(), "F2"); }, legs);
  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}); }));
  Look("price-limits", [this] { Action("PriceLimits").trigger(); });

  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "CNGD"}, {"SECCODE", "USDRUB_TOM"}}); }));
  Action("Negdealbook").trigger();
  TfrBrowseNegdealbookCX* book = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (book = dynamic_cast<TfrBrowseNegdealbookCX*>(Main->GetActiveBrowser())); }));
  Settle();
  Picture(book, QString("negdeal-book.") + GetParam());
  if (QString(GetParam()) == "Russian") EXPECT_EQ(EnglishTexts(*book).join('\n').toStdString(), "");
  Look(
      "negdeal-book-setup", [&] { book->ShowSetup(); },
      [](TForm& dialog) {
        auto* pages = Child<QTabWidget>(&dialog, "Pages");
        for (int index = 0; index < pages->count(); ++index) {
          if (pages->widget(index)->findChild<TfrSetupNegdealbook*>()) pages->setCurrentIndex(index);
        }
      });
  for (const char* action :
       {"NegdealComplex", "NegdealComplexCP", "NegdealSwapComplex", "NegdealSwapComplexCP", "NegdealWdCondition",
        "NegdealRejectCondition", "WdOrdersCondition", "Transfer", "RiskTransfer"}) {
    Look(action, [&] { Action(action).trigger(); });
  }

  const std::string deal = Offer(simulator::kRival, "S", simulator::kTrader.firm);
  ASSERT_NE(ShowRow("Negdeals", {{"DEALNO", QString::fromStdString(deal)}}), nullptr);
  Look("negdeal-info", [this] { Action("OrderInfo").trigger(); });

  TransferDollars("5000");
  ASSERT_NE(ShowRow("TransferOrders", {{"SECCODE", "USD"}}), nullptr);
  Look("transfer-info", [this] { Action("TransferInfo").trigger(); });
}

TEST_P(DeskDialogs, KeepTheirSizeAndPlaceAsTheUserFillsThemIn) {
  struct TFilling {
    const char* name;
    std::function<void()> open;
    std::function<void(TForm&)> fill;
  };
  const auto orderOn = [this](const char* security) {
    return [this, security] {
      ASSERT_TRUE(WaitFor([&] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", security}}); })) << security;
      Press(Main->focusWidget(), "F2");
    };
  };
  const auto order = [](const char* price, const char* quantity, bool calculated) {
    return [=](TForm& dialog) {
      ChooseAccount(dialog, "frmTrdAcc.lcTrdAcc", OwnAccount);
      Fill(&dialog, "frmPrice.edPrice", price);
      Fill(&dialog, "frmQty.edQty", quantity);
      if (calculated) CalculatedCommission(dialog);
    };
  };
  const auto riskTransferAway = [this] {
    ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}); }));
    Action("RiskTransfer").trigger();
  };
  const auto riskTransferOf = [](const char* quantity) {
    return [=](TForm& dialog) {
      Child<TVynLookupCombo>(&dialog, "frmSec.lcBoard")->SetKeyValue("CNGD");
      Child<TVynLookupCombo>(&dialog, "frmSec.lcSec")->SetKeyValue("USDRUB_TOM");
      Fill(&dialog, "frmQty.edQty", quantity);
      ChooseAccount(dialog, "frmSource.lcTrdAcc", OwnAccount);
    };
  };
  const auto swapComplex = [](TForm& dialog) {
    Fill(&dialog, "frmPrice.edPrice", "0.03");
    Fill(&dialog, "frmQty.edQty", "20");
    ChooseAccount(dialog, "frmSource.lcTrdAcc", OwnAccount);
    ChooseAccount(dialog, "frmTarget.lcTrdAcc", ClientsAccount);
    ChooseAccount(dialog, "frmSettleCode.lcSettleCode", "T0T1");
  };
  // The label shows its whole text, or the beginning of it with "..." after it and the whole in its hint.
  const auto showsWithinWidth = [](const QLabel* label, const char* figure) {
    const QString whole = label->toolTip().isEmpty() ? label->text() : label->toolTip();
    EXPECT_THAT(whole.toStdString(), ContainsRegex(figure));
    const QString shown = label->text();
    EXPECT_TRUE(shown == whole || (shown.endsWith("...") && whole.startsWith(shown.chopped(3)))) << shown.toStdString();
  };
  const TFilling fillings[] = {
      {"order", orderOn("USDRUB_TOM"), order("92", "10", true)},
      // The line under the hidden lots tells what the largest of them come to within the dialog's width, the whole of
      // it in its hint, and their caption turns bold without moving the boxes beside it.
      {"order-largest-hidden", orderOn("USDRUB_TOM"),
       [order, showsWithinWidth](TForm& dialog) {
         order("99999.9999", "10", false)(dialog);
         Fill(&dialog, "frmHidden.edHidden", "9999999999");
         showsWithinWidth(Child<QLabel>(&dialog, "frmHidden.Total"), "10.000.000.009.000");
       }},
      // So does the value of the largest quantity of a lot of a thousand beside the quick quantities, the figure whole.
      {"order-largest", orderOn("USDRUB_TOM"),
       [order, showsWithinWidth](TForm& dialog) {
         order("99999.9999", "9999999999", false)(dialog);
         const auto* lines = Child<QLabel>(&dialog, "frmQty.LotSize");
         showsWithinWidth(lines, "9.999.999.999.000");
         EXPECT_THAT(lines->text().toStdString(), ContainsRegex("9.999.999.999.000"));
       }},
      // The swap's dialog shows what its legs do to the positions, in currencies of their own names.
      {"swap-order", orderOn("USD_TODTOM"), order("0.03", "1000000", false)},
      // The roubles of the largest quantity of a swap's lot of a hundred thousand are beyond what cents count up to.
      {"swap-order-largest", orderOn("USD_TODTOM"), order("0.03", "9999999999", false)},
      {"negdeal",
       [this] {
         ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "CNGD"}, {"SECCODE", "USDRUB_TOM"}}); }));
         Press(Main->focusWidget(), "F2");
       },
       [](TForm& dialog) {
         Child<TVynLookupCombo>(&dialog, "frmCpFirm.lcCpFirm")->SetKeyValue(simulator::kRival.firm);
         Fill(&dialog, "frmPrice.edPrice", "92.51");
         Fill(&dialog, "frmQty.edQty", "7");
         ChooseAccount(dialog, "frmTrdAcc.lcTrdAcc", OwnAccount);
         ChooseAccount(dialog, "frmSettleCode.lcSettleCode", "T0");
         CalculatedCommission(dialog);
       }},
      {"NegdealComplex", [this] { Action("NegdealComplex").trigger(); },
       [](TForm& dialog) {
         Fill(&dialog, "frmPrice.edPrice", "92.5");
         Fill(&dialog, "frmQty.edQty", "20");
         ChooseAccount(dialog, "frmSource.lcTrdAcc", OwnAccount);
         ChooseAccount(dialog, "frmTarget.lcTrdAcc", ClientsAccount);
         ChooseAccount(dialog, "frmSettleCode.lcSettleCode", "T1");
       }},
      // A swap's settlement line names the dates of both legs.
      {"NegdealSwapComplex", [this] { Action("NegdealSwapComplex").trigger(); }, swapComplex},
      // The box of the base price takes the place of its figure without moving the lines around it.
      {"NegdealSwapComplex-base-price", [this] { Action("NegdealSwapComplex").trigger(); },
       [swapComplex](TForm& dialog) {
         swapComplex(dialog);
         Click(&dialog, "frmPositionSWAP.cbOriginPrice");
         Fill(&dialog, "frmPositionSWAP.edOriginPrice", "92.1");
       }},
      {"RiskTransfer", [this] { Action("RiskTransfer").trigger(); },
       [](TForm& dialog) {
         Child<TVynLookupCombo>(&dialog, "frmCpFirm.lcCpFirm")->SetKeyValue(simulator::kRival.firm);
         Fill(&dialog, "frmQty.edQty", "4");
         ChooseAccount(dialog, "frmSource.lcTrdAcc", OwnAccount);
         Type(Child<QLineEdit>(&dialog, "edCpTrdAcc"), "hrbr002curr9");
       }},
      // Opened away from the deals board, the dialog's instrument is chosen in it: the lines of the lot and the value
      // under the quantity then come without pushing the accounts down, and the value of the largest quantity without
      // pushing the quick quantities aside.
      {"RiskTransfer-chosen", riskTransferAway, riskTransferOf("4")},
      {"RiskTransfer-largest", riskTransferAway, riskTransferOf("9999999999")},
      {"Transfer", [this] { Action("Transfer").trigger(); },
       [](TForm& dialog) {
         Child<TVynLookupCombo>(&dialog, "frmSec.lcBoard")->SetKeyValue("TRAN");
         Child<TVynLookupCombo>(&dialog, "frmSec.lcSec")->SetKeyValue("USD");
         Fill(&dialog, "frmValue.edOrderValue", "1000000");
         Child<QCheckBox>(&dialog, "TransferType")->setChecked(true);
         ChooseAccount(dialog, "frmSource.lcTrdAcc", OwnAccount);
         ChooseAccount(dialog, "frmTarget.lcTrdAcc", ClientsAccount);
       }},
  };
  for (const TFilling& filling : fillings) {
    bool shown = false;
    Modals.Drive([&](TForm& dialog) {
      shown = true;
      Settle();
      const QRect opened = dialog.geometry();
      filling.fill(dialog);
      Settle();
      EXPECT_EQ(dialog.geometry(), opened) << filling.name;
      EXPECT_THAT(ClippedTexts(dialog), IsEmpty()) << filling.name;
      EXPECT_EQ(LargestOffTheValuesLine(dialog).toStdString(), "") << filling.name;
      Picture(&dialog, QString("%1-filled.%2").arg(filling.name, GetParam()));
      dialog.Close();
    });
    filling.open();
    EXPECT_TRUE(WaitFor([&] { return shown; })) << filling.name;
  }
}

TEST_P(DeskDialogs, OfATransferToAMemberNameTheMember) {
  LogOff();
  LogOn(simulator::kOperator);
  ASSERT_EQ(Translator().Language(), GetParam());
  QString member;
  Look(
      "TransferComplex", [this] { Action("TransferComplex").trigger(); },
      [&](TForm& dialog) { member = TextOf(&dialog, "frmTrdAccFirm.Firm"); });
  EXPECT_EQ(member, QString(GetParam()) == "Russian" ? "Участник торгов:" : "Trading member:");
}

}  // namespace
}  // namespace salvent
