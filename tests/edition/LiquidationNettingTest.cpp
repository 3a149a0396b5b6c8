#include <functional>

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include "edition/orders/OrderPacketFrame.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/edition/support/EnglishTexts.h"
#include "tests/ui/framework/support/PromptsInDialogs.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/TransElemPriceBaseFrame.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// What a netting order for Harbour Brokers carries: the exchange keeps the reference behind the client code, of
/// which a netting order has none.
constexpr char NettingReference[] = "/LN//HRBR00200000";

/// The clearing centre's administrator, in English or in Russian, netting Harbour Brokers' positions in front of the
/// instruments.
class LiquidationNetting : public EditionTest, public WithParamInterface<const char*> {
protected:
  void SetUp() override {
    Settings().Globals().Language = GetParam();
    // On a Monday at midday, when the deals settle today.
    Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
    PrepareTheExchange();
    LogOn(User());
    Action("Secs").Execute();
    ASSERT_TRUE(WaitFor([this] { return Focus(Dollars) && Action("OrderFromMenu").isEnabled(); }));
  }

  /// Changes the practice exchange's data once its clock is set, before the logon.
  virtual void PrepareTheExchange() {}

  /// The user of the clearing centre who nets.
  virtual const simulator::PracticeUser& User() const { return simulator::kClearer; }

  bool Russian() const { return QString(GetParam()) == "Russian"; }

  /// Switches the mode on for Harbour Brokers in its dialog, and looks at the dialog first.
  void NetHarbour() {
    Modals.Drive([&](TForm& dialog) {
      Choose(dialog, "lcFirms", simulator::kRival.firm);
      Settle();
      Look(dialog, "netting-on");
      Click(&dialog, "TurnOn");
    });
    Action("LiqNetting").Execute();
  }

  /// Takes a picture of the window, which shows whole and, with Russian chosen, in Russian but for the names of the
  /// firms, which are the exchange's, and that of the program.
  void Look(QWidget& window, const QString& name) {
    Picture(&window, name + '.' + GetParam());
    EXPECT_THAT(ClippedTexts(window), IsEmpty()) << name.toStdString();
    if (!Russian()) return;
    const QStringList english = EnglishTexts(window).filter(QRegularExpression("^(?!FirmName:|Caption: Salvent$)"));
    EXPECT_EQ(english.join('\n').toStdString(), "") << name.toStdString();
  }

  /// Gives the open order or deal dialog a price and one lot and sends it, or puts it into the packet.
  static void EnterOneLotAt(TForm& dialog, const char* price) {
    Fill(dialog.findChild<TfrmTransElemPriceBase*>()->PriceEdit(), price);
    Fill(&dialog, "frmQty.edQty", "1");
    Click(&dialog, "Ok");
  }

  /// Waits for the exchange to take its only transaction of that name, checks that it came in the central
  /// counterparty's name for Harbour Brokers, and gives its parameters.
  simulator::TextRecord NettingSent(const std::string& name) {
    EXPECT_TRUE(WaitFor([&] { return !Simulator.Transactions(name).empty(); })) << name;
    simulator::TextRecord sent = Received(name);
    EXPECT_EQ(sent["USERFIRMID"], simulator::kClearer.firm);
    EXPECT_EQ(sent["ACCOUNT"], simulator::kClearer.account);
    EXPECT_EQ(sent["BROKERREF"], NettingReference);
    return sent;
  }

  /// Opens the order dialog with F2, lets the user prepare the netting order, gives it a price and one lot, confirms
  /// it and gives what the terminal tells once the exchange refuses it, after looking at that under the name.
  QString RefusalOfANettingOrder(const QString& look, const std::function<void(TForm& dialog)>& prepare = {}) {
    const PromptsInDialogs prompts;
    QString refusal;
    Modals.Drive([&](TForm& dialog) {
      if (prepare) prepare(dialog);
      EnterOneLotAt(dialog, "92");
      EXPECT_TRUE(WaitFor([&] { return !refusal.isEmpty(); }));
      if (dialog.isVisible()) Click(&dialog, "Cancel");
    });
    Modals.Answer(mrYes);
    Modals.Drive([&](TForm& shown) {
      Settle();
      Look(shown, look);
      refusal = VisibleTexts(&shown).join('\n');
      Press(&shown, "Escape");
    });
    Press(Main->focusWidget(), "F2");
    return refusal;
  }

  const std::map<QString, QString> Dollars{{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}};
};

INSTANTIATE_TEST_SUITE_P(Languages, LiquidationNetting, Values("English", "Russian"),
                         [](const auto& language) { return std::string(language.param); });

TEST_P(LiquidationNetting, ShowsTheModeAndTheNettedMemberInTheUsersLanguage) {
  NetHarbour();
  const QString caption = Main->windowTitle();
  Modals.Drive([&](TForm& dialog) {
    Settle();
    Look(dialog, "netting-off");
    Click(&dialog, "Close");
  });
  Action("LiqNetting").Execute();

  EXPECT_THAT(caption.toStdString(),
              HasSubstr(Russian() ? "[Ликвидационный неттинг. HRBR00200000 " : "[Liquidation Netting. HRBR00200000 "));
}

TEST_P(LiquidationNetting, NamesBesideUserTheUserWhoEntersTheNettingOrder) {
  NetHarbour();
  QString user;
  Modals.Drive([&](TForm& dialog) {
    Settle();
    Look(dialog, "order-netting");
    user = TextOf(&dialog, "frmMember.txUser");
    Click(&dialog, "Cancel");
  });
  Press(Main->focusWidget(), "F2");

  // The name, cut where it is wider than the member's box, and the id.
  EXPECT_THAT(user.toStdString(),
              AllOf(StartsWith(Russian() ? "Учебный сот" : "Practice clearer"), EndsWith(" (CLEARER)")));
}

TEST_P(LiquidationNetting, AsksToEnterTheNettingOrderOnBehalfOfTheCentralCounterparty) {
  NetHarbour();
  QStringList asked;
  Modals.Drive([&](TForm& dialog) {
    EnterOneLotAt(dialog, "92");
    EXPECT_TRUE(WaitFor([&] { return !asked.isEmpty(); }));
    Click(&dialog, "Cancel");
  });
  Modals.Drive([&](TForm& confirmation) {
    const auto* list = Child<QTreeWidget>(&confirmation, "ParamList");
    for (int row = 0; row < list->topLevelItemCount(); ++row)
      asked << list->topLevelItem(row)->text(0) + ": " + list->topLevelItem(row)->text(1);
    Click(&confirmation, "Cancel");
  });
  Press(Main->focusWidget(), "F2");

  // The order names the central counterparty where an operator's names the member's user.
  EXPECT_THAT(asked.join('\n').toStdString(),
              HasSubstr(std::string(Russian() ? "От имени: " : "On behalf of: ") + simulator::kClearer.firm));
}

TEST_P(LiquidationNetting, EntersANegotiatedDealInTheCentralCounterpartysNameForTheNettedMember) {
  NetHarbour();
  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "CNGD"}, {"SECCODE", "USDRUB_TOM"}}); }));
  Modals.Drive([&](TForm& dialog) {
    Choose(dialog, "frmCpFirm.lcCpFirm", simulator::kRival.firm);
    Choose(dialog, "frmSettleCode.lcSettleCode", "T0");
    Settle();
    Look(dialog, "negdeal-netting");
    EnterOneLotAt(dialog, "92.5");
  });
  Modals.Answer(mrYes);
  Press(Main->focusWidget(), "F2");

  EXPECT_EQ(NettingSent("OPR_NEGDEAL")["CPFIRMID"], simulator::kRival.firm);
  const auto deals = Simulator.Select("NEGDEALS", {{"ACCOUNT", simulator::kClearer.account}});
  ASSERT_THAT(deals, SizeIs(1));
  EXPECT_EQ(deals[0].at("FIRMID"), simulator::kClearer.firm);
  EXPECT_EQ(deals[0].at("STATUS"), "O");
}

/// The same in the packet editor, which an administrator opens as the editor of message packets, with a page for each
/// kind of order that the administrator enters in a member's name.
class LiquidationNettingInPackets : public LiquidationNetting {
protected:
  /// Opens the editor on the page of orders, lets the user work on it and closes the editor unless the user did.
  void OnTheOrdersPage(const std::function<void(TForm& editor, TfrmOrderPacket& page)>& work) {
    Modals.Drive([&](TForm& editor) {
      const auto pages = editor.findChildren<TfrmOrderPacket*>();
      const auto orders = std::ranges::find(pages, "OPR_ORDER", &TfrmOrderPacket::TransName);
      ASSERT_NE(orders, pages.end());
      Child<QTabWidget>(&editor, "Packets")->setCurrentWidget(*orders);
      work(editor, **orders);
      if (editor.isVisible()) Press(&editor, "Escape");
    });
    Action("AdminMsgPacket").Execute();
  }

  /// Adds the netting order to buy a lot of tomorrow's dollars at 92 through the page's order dialog.
  void AddANettingOrder(TfrmOrderPacket& page, const QString& look = {}) {
    Modals.Drive([&](TForm& dialog) {
      // A new row names no instrument.
      Choose(dialog, "frmSec.lcSec", "USDRUB_TOM");
      Settle();
      if (!look.isEmpty()) Look(dialog, look);
      EnterOneLotAt(dialog, "92");
    });
    Click(Child<QPushButton>(&page, "Add"));
  }

  /// The packet's rows, each as its columns' texts.
  std::vector<std::map<QString, QString>> PacketRows() const {
    const TVynTable& packet = *Main->MainStore().Tables().GetTable("SYS_PKT_OPR_ORDER");
    std::vector<std::map<QString, QString>> rows;
    for (const TVynRecord* row : packet.Records()) {
      auto& texts = rows.emplace_back();
      for (const TVynColumn* column : packet.Columns()) {
        if (!column->Name().startsWith("SYS_")) texts[column->Name()] = row->AsString(column);
      }
    }
    return rows;
  }
};

INSTANTIATE_TEST_SUITE_P(Languages, LiquidationNettingInPackets, Values("English", "Russian"),
                         [](const auto& language) { return std::string(language.param); });

TEST_P(LiquidationNettingInPackets, SendsAPacketWhoseNewOrdersAreNettingOrders) {
  NetHarbour();
  OnTheOrdersPage([&](TForm& editor, TfrmOrderPacket& page) {
    AddANettingOrder(page, "packet-order-netting");
    Settle();
    Look(editor, "packet-netting");
    ExecuteThePacket(editor, 1);
  });

  NettingSent("OPR_ORDER");
}

TEST_P(LiquidationNettingInPackets, LoadsBackTheNettingOrdersOfASavedPacketAsTheyWere) {
  NetHarbour();
  const QString path = TestSettings.Folder + "netting.txt";
  std::vector<std::map<QString, QString>> saved, loaded;
  OnTheOrdersPage([&](TForm& editor, TfrmOrderPacket& page) {
    AddANettingOrder(page);
    saved = PacketRows();
    Modals.ChooseFile(path, 2);
    Click(Child<QPushButton>(&page, "Save"));
    Modals.Answer(mrYes);
    Click(Child<QPushButton>(&page, "Clear"));
    Modals.ChooseFile(path, 2);
    Click(Child<QPushButton>(&page, "Load"));
    loaded = PacketRows();
    ExecuteThePacket(editor, 1);
  });

  ASSERT_THAT(saved, SizeIs(1));
  EXPECT_EQ(saved[0].at("USERFIRMID"), simulator::kClearer.firm);
  EXPECT_EQ(saved[0].at("BROKERREF"), "LN//HRBR00200000");
  EXPECT_EQ(loaded, saved);
  NettingSent("OPR_ORDER");
}

TEST_P(LiquidationNetting, SaysInTheUsersLanguageWhyTheExchangeRefusesTheNettingOrderOfAUserWhoseRightItWithdrew) {
  NetHarbour();
  // The exchange takes the clearing administrator's right away during the session.
  Simulator.Put("USERS", {{"USERID", simulator::kClearer.id}, {"USERTYPE", "0x800000"}});
  const QString refusal = RefusalOfANettingOrder("netting-refusal");

  EXPECT_THAT(refusal.toStdString(), HasSubstr(Russian() ? "Транзакция OPR_ORDER доступна только операторам"
                                                         : "OPR_ORDER is for operators only"));
  EXPECT_THAT(Simulator.Select("ORDERS", {{"ACCOUNT", simulator::kClearer.account}}), IsEmpty());
}

/// A clearing administrator of a member firm, Larchfield Trust, rather than of the clearing centre, netting Harbour
/// Brokers' positions.
class LiquidationNettingElsewhere : public LiquidationNetting {
protected:
  void PrepareTheExchange() override {
    Simulator.Put("USERS", {{"USERID", simulator::kClearer.id}, {"FIRMID", simulator::kTrustee.firm}});
  }
};

INSTANTIATE_TEST_SUITE_P(Languages, LiquidationNettingElsewhere, Values("English", "Russian"),
                         [](const auto& language) { return std::string(language.param); });

TEST_P(LiquidationNettingElsewhere, SaysInTheUsersLanguageThatOnlyTheCentralCounterpartysOwnUsersEnterItsOrders) {
  NetHarbour();
  const QString refusal = RefusalOfANettingOrder("netting-elsewhere-refusal", [](TForm& dialog) {
    // The dialog offers the firm's own accounts only, and enters nothing without one.
    EXPECT_FALSE(Child<QWidget>(&dialog, "Ok")->isEnabled());
    Choose(dialog, "frmTrdAcc.lcTrdAcc", simulator::kTrustee.account);
  });

  EXPECT_THAT(refusal.toStdString(),
              HasSubstr(Russian() ? "Пользователю CLEARER запрещено вводить заявки центрального контрагента"
                                  : "CLEARER may not enter orders for the central counterparty"));
  EXPECT_THAT(Simulator.Select("ORDERS", {{"ACCOUNT", simulator::kTrustee.account}}), IsEmpty());
}

/// The centre's treasury administrator, who may have the exchange skip the single limit of the netting funds.
class LiquidationNettingByTheTreasurer : public LiquidationNetting {
protected:
  const simulator::PracticeUser& User() const override { return simulator::kTreasurer; }
};

INSTANTIATE_TEST_SUITE_P(Languages, LiquidationNettingByTheTreasurer, Values("English", "Russian"),
                         [](const auto& language) { return std::string(language.param); });

TEST_P(LiquidationNettingByTheTreasurer, EntersAnOrderBeyondTheSingleLimitWhenToldNotToCheckIt) {
  NetHarbour();
  bool offered = false;
  Modals.Drive([&](TForm& dialog) {
    auto* skip = Child<QCheckBox>(&dialog, "frmRmCheck.RmCheckFlag");
    offered = OwnVisible(skip) && !skip->isChecked();
    skip->click();
    Settle();
    Look(dialog, "order-netting-unchecked");
    // Some 3.7 billion roubles, more than the netting funds are worth to the single limit.
    Fill(dialog.findChild<TfrmTransElemPriceBase*>()->PriceEdit(), "92");
    Fill(&dialog, "frmQty.edQty", "40000");
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  Press(Main->focusWidget(), "F2");

  EXPECT_TRUE(offered);
  EXPECT_EQ(NettingSent("OPR_ORDER")["RMCHECKFLAGS"], "U");
  const auto orders = Simulator.Select("ORDERS", {{"ACCOUNT", simulator::kTreasurer.account}});
  ASSERT_THAT(orders, SizeIs(1));
  EXPECT_EQ(orders[0].at("BALANCE"), "40000");
}

}  // namespace
}  // namespace salvent
