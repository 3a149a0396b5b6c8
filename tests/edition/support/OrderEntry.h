#pragma once

#include <tuple>
#include <utility>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include "edition/dialogs/DualOrderDialogs.h"
#include "edition/dialogs/OrderDialog.h"
#include "edition/dialogs/elements/TransElemCommissionFrame.h"
#include "edition/orders/OrderPacketFrame.h"
#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "market/settings/CXSettings.h"
#include "risk/positions/OrderRisk.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/edition/support/EnglishTexts.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/framework/support/PromptsInDialogs.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/toolkit/layout/BodyScroller.h"
#include "ui/transactions/frames/TransElemPricePMLFrame.h"
#include "ui/transactions/frames/TransElemQtyFrame.h"

namespace salvent {

using namespace test;
using namespace testing;

/// A trader in front of the instruments.
struct OrderEntry : EditionTest {
  void SetUp() override {
    LogOn();
    ChooseTheDollar();
  }

  void ChooseTheDollar() {
    Action("Secs").Execute();
    ASSERT_TRUE(WaitFor([this] {
      return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}) && Action("OrderFromMenu").isEnabled();
    }));
  }

  /// Presses F2 in the focused window, and at the dialog types the price and the quantity and presses OK, which the
  /// confirmation follows.
  void EnterOrder(const char* price, const char* quantity, const std::function<void(TdlgTransOrder&)>& check = {}) {
    Modals.Drive([=](TForm& form) {
      auto& dialog = dynamic_cast<TdlgTransOrder&>(form);
      if (check) check(dialog);
      Fill(dialog.FindFrame<TfrmTransElemPricePML>()->PriceEdit(), price);
      Fill(dialog.FindFrame<TfrmTransElemQtyA>()->QtyEdit(), quantity);
      // The trader's firm has two settlement accounts, so that the account is the trader's choice.
      Child<TVynLookupCombo>(&dialog, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
      Click(&dialog, "Ok");
    });
    Modals.Answer(mrYes);
    Press(Main->focusWidget(), "F2");
  }

  /// Confirms the order that the dialog sends, keeping the price and lots that its confirmation shows under those
  /// captions.
  void ConfirmKeepingPriceAndLots(QStringList& shown, const QString& price = "Price", const QString& lots = "Lots") {
    Modals.Drive([&shown, price, lots](TForm& confirmation) {
      const auto* list = Child<QTreeWidget>(&confirmation, "ParamList");
      for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QString caption = list->topLevelItem(row)->text(0);
        if (caption == price || caption == lots) shown << list->topLevelItem(row)->text(1);
      }
      Click(&confirmation, "Ok");
    });
  }

  /// Enters an order on the focused instrument and opens the orders window on its row.
  std::string PlaceOrder(const char* price, const char* quantity) {
    EnterOrder(price, quantity);
    if (!WaitFor([this] { return ActiveOrders().size() == 1; })) return {};
    const std::string number = ActiveOrders()[0].at("ORDERNO");
    ShowActive(Main.Get());
    Action("Orders").Execute();
    const bool shown = WaitFor([&] { return Focus({{"ORDERNO", QString::fromStdString(number)}}); });
    return shown ? number : std::string();
  }

  /// What of the dialog that changes an order, opened with the main window on the screen, lies out of sight: the
  /// dialog off the screen, or its buttons Restore, Enter Order and Close cut off. The dialog is pictured and closed.
  QStringList ChangeOfAnOrderOutOfSight(QScreen& screen, const QString& picture) {
    QStringList faults;
    if (PlaceOrder("92", "2").empty()) return {"no order to change"};
    Main->SetBounds(screen.availableGeometry());
    if (!WaitFor([this] { return Action("EditOrder").isEnabled(); })) return {"no change of the order"};
    bool shown = false;
    Modals.Drive([&](TForm& form) {
      shown = true;
      if (!screen.availableGeometry().contains(form.frameGeometry())) faults << "off the screen";
      for (const char* button : {"Again", "Ok", "Cancel"}) {
        if (const QWidget* control = form.findChild<QWidget*>(button); !control || !InSight(control)) faults << button;
      }
      Picture(&form, picture);
      Click(&form, "Cancel");
    });
    Action("EditOrder").Execute();
    if (!WaitFor([&] { return shown; })) faults << "never shown";
    return faults;
  }

  /// Sends a sell order of 3 lots at 93 as a no-dialog command does.
  void SellWithoutADialog() {
    Main->ExecuteNoUI("ORDER",
                      {{"SECBOARD", "DVNQ"},
                       {"SECCODE", "USDRUB_TOM"},
                       {"BUYSELL", "S"},
                       {"PRICE", 93.0},
                       {"QUANTITY", 3},
                       {"ACCOUNT", simulator::kTrader.account}},
                      {Main.Get(), [](TKelmaJob&) {}});
  }

  /// Loads a file of that content into the packet page of that kind, and returns the rows of the kind's table.
  std::vector<const TVynRecord*> LoadPacket(const QString& kind, const QByteArray& content) {
    const QString path = TestSettings.Folder + kind + ".txt";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    Modals.Drive([&](TForm& editor) {
      const auto pages = editor.findChildren<TfrmOrderPacket*>();
      const auto page = std::ranges::find(pages, kind, &TfrmOrderPacket::TransName);
      EXPECT_NE(page, pages.end());
      if (page != pages.end()) {
        Child<QTabWidget>(&editor, "Packets")->setCurrentWidget(*page);
        Modals.ChooseFile(path, 2);
        Click(Child<QPushButton>(*page, "Load"));
      }
      Click(&editor, "Cancel");
    });
    Action("OrderPacket").Execute();
    const TVynTable& packet = *Main->MainStore().Tables().GetTable("SYS_PKT_" + kind);
    return {packet.Records().begin(), packet.Records().end()};
  }

  /// The number boxes of the order dialog that show cut the largest quantity, and then a value of fourteen digits,
  /// with pictures of the dialog named after `tag`.
  QStringList CutFiguresOfTheLargestOrder(const QString& tag) {
    QStringList cut;
    Modals.Drive([&](TForm& form) {
      Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "99999.9999");
      for (const auto& [lots, hidden, name] :
           {std::tuple{"9999999999", "9999999999", "quantity"}, {"999999", "", "value"}}) {
        Fill(&form, "frmQty.edQty", lots);
        Fill(&form, "frmHidden.edHidden", hidden);
        // The boxes that the focus has left show their figures grouped, at their widest.
        form.findChild<TfrmTransElemPricePML*>()->PriceEdit()->setFocus();
        cut << CutNumbers(form);
        EXPECT_EQ(LargestOffTheValuesLine(form).toStdString(), "") << name;
        Picture(&form, QString("largest-%1-%2").arg(name, tag));
      }
      Click(&form, "Cancel");
    });
    Press(Main->focusWidget(), "F2");
    return cut;
  }

  /// What the order dialog works out as the commission of a bid for a lot at 92.44, the best bid, before sending it,
  /// and what the orders and the trades windows show as that of the bid and of its trade once a rival has sold the
  /// lot to it.
  std::vector<QString> CommissionsOfAFilledBid() {
    QString calculated;
    Modals.Drive([&](TForm& form) {
      Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
      Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92.44");
      Fill(&form, "frmQty.edQty", "1");
      calculated = CalculatedCommission(form).first;
      Click(&form, "Ok");
    });
    Modals.Answer(mrYes);
    Press(Main->focusWidget(), "F2");
    if (!WaitFor([this] { return ActiveOrders().size() == 1; })) return {calculated};
    const QString order = QString::fromStdString(ActiveOrders()[0].at("ORDERNO"));
    OfferDollars(simulator::kRival, "92.44");
    const auto trades =
        Simulator.Select("TRADES", {{"USERID", simulator::kTrader.id}, {"ORDERNO", order.toStdString()}});
    if (trades.size() != 1) return {calculated};
    std::vector<QString> shown = {calculated};
    for (const auto& [window, key, value] : {std::tuple{"Orders", "ORDERNO", order},
                                             {"Trades", "TRADENO", QString::fromStdString(trades[0].at("TRADENO"))}}) {
      ShowActive(Main.Get());
      Action(window).Execute();
      if (!WaitFor([&] { return Focus({{key, value}}); })) return shown;
      // The commission is a column of the default sheets' templates rather than of the windows' own fields.
      auto* browse = dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser());
      browse->Grid->BatchLayout([&] { browse->Grid->Columns().Add("COMMISSION"); });
      shown.push_back(CellText(browse, key, value, "COMMISSION"));
    }
    return shown;
  }

  std::vector<simulator::TextRecord> ActiveOrders() {
    return Simulator.Select("ORDERS", {{"STATUS", "O"}, {"USERID", simulator::kTrader.id}});
  }

  /// Enters at the dialog an order from the account that the exchange refuses, and reads the box that says why,
  /// keeping its picture as `picture` and the texts that it clips in `clipped`.
  QString RefusalOf(const char* account, const char* price, const char* quantity, const QString& picture,
                    QStringList& clipped) {
    const PromptsInDialogs prompts;
    QString refusal;
    Modals.Drive([&](TForm& form) {
      Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(account);
      Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), price);
      Fill(&form, "frmQty.edQty", quantity);
      Click(&form, "Ok");
      EXPECT_TRUE(WaitFor([&] { return !refusal.isEmpty(); }));
      if (form.isVisible()) Click(&form, "Cancel");
    });
    Modals.Answer(mrYes);
    Modals.Drive([&](TForm& shown) {
      Settle();
      Picture(&shown, picture);
      clipped = ClippedTexts(shown);
      refusal = VisibleTexts(&shown).join('\n');
      Press(&shown, "Escape");
    });
    Press(Main->focusWidget(), "F2");
    return refusal;
  }
};

}  // namespace salvent
