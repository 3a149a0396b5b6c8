#pragma once

#include <map>
#include <string>

#include <QCheckBox>
#include <QStringList>
#include <QTabBar>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include "edition/dialogs/TransferDialogs.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace test {

/// The trader's two trading accounts.
inline constexpr char OwnAccount[] = "NRTH001CURR0";
inline constexpr char ClientsAccount[] = "NRTH001CURR1";

/// A trader in front of the instruments of the board of negotiated deals.
struct NegdealEntry : EditionTest {
  void SetUp() override {
    LogOn(*User);
    Instruments = OpenTable("Secs");
    ASSERT_TRUE(WaitFor([this] {
      return Focus({{"SECBOARD", "CNGD"}, {"SECCODE", "USDRUB_TOM"}}) && Action("OrderFromMenu").isEnabled();
    }));
  }

  /// Waits for the active table window of that action to show a row with those values, and focuses it.
  salvent::TfrBaseBrowse* ShowRow(const QString& action, const std::map<QString, QString>& values) {
    ShowActive(Main.Get());
    auto* window = dynamic_cast<salvent::TfrBaseBrowse*>(OpenTable(action));
    if (!window || !WaitFor([&] { return Focus(values); })) return nullptr;
    return window;
  }

  static void ChooseAccount(salvent::TForm& dialog, const QString& path, const QString& account) {
    Choose(dialog, path, account);
  }

  /// A deal of the simulator's: `user` offers `counterparty` 10 dollars at 92.5.
  std::string Offer(const simulator::PracticeUser& user, const char* side, const char* counterparty) {
    const std::string reply = Simulator.Execute(user.id, "NEGDEAL",
                                                {{"SECBOARD", "CNGD"},
                                                 {"SECCODE", "USDRUB_TOM"},
                                                 {"BUYSELL", side},
                                                 {"PRICE", "92.5"},
                                                 {"QUANTITY", "10"},
                                                 {"CPFIRMID", counterparty},
                                                 {"ACCOUNT", user.account}});
    const auto start = reply.find('#') + 1;
    return reply.substr(start, reply.find(' ', start) - start);
  }

  std::string StatusOf(const std::string& deal) {
    return Simulator.Select("NEGDEALS", {{"DEALNO", deal}}).at(0).at("STATUS");
  }

  std::string AllTexts() const { return Modals.Texts().join('\n').toStdString(); }

  /// Answers the question of the Query menu's order information with the number.
  void TypeOrderNumber(const std::string& number) {
    Modals.Drive([number](salvent::TForm& ask) {
      Fill(&ask, "edOrderNo", QString::fromStdString(number));
      Click(&ask, "Ok");
    });
  }

  /// Answers the next confirmation with Yes, and keeps its listing, a "name: value" line for each parameter.
  void Confirm() {
    Modals.Drive([this](salvent::TForm& dialog) {
      const auto* list = Child<QTreeWidget>(&dialog, "ParamList");
      for (int row = 0; row < list->topLevelItemCount(); ++row)
        Listing += list->topLevelItem(row)->text(0) + ": " + list->topLevelItem(row)->text(1);
      Picture(&dialog, "confirmation");
      Click(&dialog, "Ok");
    });
  }

  static std::string Messages(const salvent::ScriptedPrompts& prompts) {
    QStringList texts;
    for (const salvent::TUserPrompt& prompt : prompts.Shown) texts += prompt.message;
    return texts.join('\n').toStdString();
  }

  /// Enters at the Transfer dialog a transfer of the value of dollars from the trader's own account to his clients',
  /// of what is available up to the value or of the whole value, and confirms it, keeping the confirmation's listing.
  /// Returns the tab that the dialog opened on.
  QString EnterTransfer(const char* value, bool upTo) {
    QString tab;
    Modals.Drive([&](salvent::TForm& dialog) {
      EXPECT_NE(dynamic_cast<salvent::TdlgTransTransfer*>(&dialog), nullptr);
      const auto* tabs = Child<QTabBar>(&dialog, "BuySell");
      tab = tabs->tabText(tabs->currentIndex());
      Child<salvent::TVynLookupCombo>(&dialog, "frmSec.lcBoard")->SetKeyValue("TRAN");
      Child<salvent::TVynLookupCombo>(&dialog, "frmSec.lcSec")->SetKeyValue("USD");
      Fill(&dialog, "frmValue.edOrderValue", value);
      Child<QCheckBox>(&dialog, "TransferType")->setChecked(upTo);
      ChooseAccount(dialog, "frmSource.lcTrdAcc", OwnAccount);
      ChooseAccount(dialog, "frmTarget.lcTrdAcc", ClientsAccount);
      Settle();
      Picture(&dialog, "transfer");
      EXPECT_THAT(ClippedTexts(dialog), testing::IsEmpty());
      Click(&dialog, "Ok");
    });
    Confirm();
    Action("Transfer").trigger();
    return tab;
  }

  QStringList Listing;

  const simulator::PracticeUser* User = &simulator::kTrader;
  salvent::IVynBrowser* Instruments = nullptr;
};

}  // namespace test
