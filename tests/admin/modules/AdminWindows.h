#pragma once

#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include "admin/dialogs/PartnersDialog.h"
#include "engine/UlmarManager.h"
#include "engine/model/KelmaMessage.h"
#include "risk/whatif/DisplayUTL.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "simulator/exchange/serving/SystemFront.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/edition/support/EnglishTexts.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/ui/framework/support/PromptsInDialogs.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/actions/MultiAction.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/shell/access/BrokerRefs.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/toolkit/actions/ActionCycle.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {

using namespace test;
using namespace testing;

/// An administrator in front of the table windows of the practice exchange.
struct AdminWindows : EditionTest {
  void LogOnAs(const simulator::PracticeUser& user) {
    LogOn(user);
    Settings().Profile().ConfirmTransactions = false;
  }

  /// Opens the Partners dialog on the negotiated deals board from a main window that fills a laptop's screen at 200%,
  /// and checks that it lies whole on that screen, its lists and buttons in sight and its texts whole.
  void ShowPartnersOnAZoomedLaptop(const QString& picture) {
    QScreen& screen = ZoomedLaptopScreen();
    Main->SetBounds(screen.availableGeometry());
    Modals.Drive([&](TForm& dialog) {
      Choose(dialog, "frmBoard.lcBoard", "CNGD");
      ASSERT_TRUE(WaitFor([&] { return Child<TVynGrid>(&dialog, "grAvailable")->RowCount() >= 2; }));
      Settle();
      Picture(&dialog, picture);
      EXPECT_TRUE(screen.availableGeometry().contains(dialog.frameGeometry()))
          << dialog.frameGeometry().width() << 'x' << dialog.frameGeometry().height();
      for (const char* control : {"Append", "Remove", "Cancel", "frmBoard.lcBoard", "grAvailable", "grSelection"}) {
        EXPECT_TRUE(InSight(Child<QWidget>(&dialog, control))) << control;
      }
      EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
      Press(&dialog, "Escape");
    });
    Action("Partners").Execute();
  }

  /// Opens the table window and focuses the row that has the values.
  TfrBaseBrowse* OpenAt(const QString& action, const simulator::TextRecord& values) {
    auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable(action));
    EXPECT_NE(window, nullptr) << action.toStdString();
    if (!window) return nullptr;
    const bool found = WaitFor([&] {
      const TVynView* view = window->GetGridView();
      for (int row = 0; view && row < view->Records().Count(); ++row) {
        const TVynRecord* record = view->Records()[row];
        if (!std::ranges::all_of(values, [&](const auto& value) {
              return record->AsString(QString::fromStdString(value.first)) == QString::fromStdString(value.second);
            }))
          continue;
        window->SetFocused({0, row});
        Main->UpdateActions();
        return true;
      }
      return false;
    });
    EXPECT_TRUE(found) << action.toStdString();
    // The columns fit the rows as soon as these come, before the user sees them.
    Settle();
    return window;
  }

  /// Opens the row menu of the focused row and chooses the item of that action.
  void ChooseFromRowMenu(TfrBaseBrowse* window, const QString& action) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(OpenRowMenu(window).isVisible());
    ChooseInRowMenu(window, action);
  }

  /// What the confirmation of the row command asks; the user then cancels it.
  QString AskedBy(TfrBaseBrowse* window, const QString& action) {
    QString asked;
    Modals.Drive([&](TForm& confirmation) {
      asked = VisibleTexts(&confirmation).join('\n');
      Click(&confirmation, "Cancel");
    });
    ChooseFromRowMenu(window, action);
    EXPECT_TRUE(WaitFor([&] { return !asked.isEmpty(); }));
    return asked;
  }

  /// The value that the store shows in the row of that key.
  QString Shown(const QString& table, const std::vector<Variant>& key, const QString& column) const {
    const TVynTable* rows = Main->MainStore().Tables().Find(table);
    const TVynRecord* row = rows ? rows->Records().Find(key) : nullptr;
    return row ? row->AsString(column) : QString();
  }

  bool Arrived(const std::string& name) { return !Simulator.Transactions(name).empty(); }

  /// What the user is told when he sets the dollar limit without full pre-funding of the practice firm's own funds
  /// above the 2 million dollars that they plan to hold, with the breach of the limit not allowed.
  QString RefusalOfABrokenLimit(const char* picture) {
    const PromptsInDialogs prompts;
    TfrBaseBrowse* limits = OpenAt("BankaccFCLimits", {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}});
    QString refusal;
    Modals.Drive([&](TForm& dialog) {
      AwaitTheRows(dialog);
      // The limit may be broken, as its row keeps.
      EXPECT_TRUE(Child<QCheckBox>(&dialog, "Limit.AllowBreach")->isChecked());
      Click(&dialog, "Limit.AllowBreach");
      Fill(&dialog, "Limit.edExtLimit", "6500000");
      Click(&dialog, "Ok");
      EXPECT_TRUE(WaitFor([&] { return !refusal.isEmpty(); }));
      Press(&dialog, "Escape");
    });
    Modals.Drive([&](TForm& shown) {
      Settle();
      Picture(&shown, picture);
      EXPECT_THAT(ClippedTexts(shown), IsEmpty());
      refusal = VisibleTexts(&shown).join('\n');
      Press(&shown, "Escape");
    });
    ChooseFromRowMenu(limits, "SetBankaccFCLimit1");
    EXPECT_EQ(Shown("BANKACC_FULLCOVERED_LIMITS", {"NRTH00100000", "NRTH00100001", "USD"}, "MAXLIMIT"), "1000000");
    return refusal;
  }

  /// Chooses the action from the row menu and confirms it twice, as a command that cannot be undone asks.
  void ConfirmFromRowMenu(TfrBaseBrowse* window, const QString& action, const std::string& asks = "") {
    Modals.Drive([&](TForm& confirmation) {
      EXPECT_THAT(VisibleTexts(&confirmation).join('\n').toStdString(), HasSubstr(asks));
      Click(&confirmation, "DoubleCheck");
      Click(&confirmation, "Ok");
    });
    ChooseFromRowMenu(window, action);
  }

  /// Cancels the trade of that number with the action of the window's row menu: the exchange must take it.
  void CancelFromRowMenu(TfrBaseBrowse* window, const QString& action, const std::string& number) {
    Modals.Drive([&](TForm& confirmation) {
      // The confirmation names the number as the exchange does, without digit grouping.
      const auto* list = Child<QTreeWidget>(&confirmation, "ParamList");
      QStringList values;
      for (int row = 0; row < list->topLevelItemCount(); ++row) values << list->topLevelItem(row)->text(1);
      EXPECT_THAT(values, Contains(QString::fromStdString(number)));
      Click(&confirmation, "DoubleCheck");
      Click(&confirmation, "Ok");
    });
    ChooseFromRowMenu(window, action);
    ASSERT_TRUE(WaitFor([&] { return Arrived("OPR_CANCEL_TRADE"); }));
    EXPECT_EQ(Received("OPR_CANCEL_TRADE").at("TRADENO"), number);
  }

  /// The number under which the exchange books 500 dollars that the practice trader moves to the clients' account.
  std::string BookedDollarTransfer() {
    TransferDollars("500");
    const auto executed = Simulator.Select("TRANSFERS", {{"ACCOUNT", simulator::kTrader.account}});
    return executed.empty() ? std::string() : executed.back().at("TRADENO");
  }

  /// Waits until the lists of a dialog opened on a row have that row: the dialog then shows what the row holds, over
  /// anything typed before.
  static void AwaitTheRows(TForm& dialog) {
    const QList<TVynLookupCombo*> lookups = dialog.findChildren<TVynLookupCombo*>();
    EXPECT_TRUE(WaitFor([&] { return std::ranges::none_of(lookups, &TVynLookupCombo::AwaitsRow); }, 30'000));
    Settle();
  }

  /// Looks at the dialog and sends it with OK; a dialog that stays open after a success is then closed.
  void Send(TForm& dialog, const char* picture, const std::string& transaction, bool staysOpen = true) {
    // A dialog opened on a row takes OK once the lists have that row, which may come in after it has opened.
    auto* ok = Child<QWidget>(&dialog, "Ok");
    ASSERT_TRUE(WaitFor(
        [&] {
          RunActionCycle();
          return ok->isEnabled();
        },
        30'000));
    Settle();
    Picture(&dialog, picture);
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Ok");
    ASSERT_TRUE(WaitFor([&] { return Arrived(transaction); })) << transaction;
    if (!staysOpen) return;
    // The answer comes back after the exchange has the transaction.
    const auto* sending = dynamic_cast<const TdlgBaseTransaction*>(&dialog);
    ASSERT_TRUE(WaitFor([&] { return sending && !sending->Executing(); }));
    Press(&dialog, "Escape");
  }
};

inline constexpr char Harbour[] = "HRBR00200000";

/// The key of a row that the exchange numbers, from the number that it gives.
inline Variant NumberKey(const std::string& number) {
  return Variant(static_cast<std::int64_t>(std::stoll(number)));
}

/// A case's name as a test's: without its dashes.
inline std::string TestName(const char* name) {
  return QString(name).remove('-').toStdString();
}

/// A case's name and then its language.
template <typename Case>
std::string NameInLanguage(const TestParamInfo<std::tuple<Case, const char*>>& info) {
  return TestName(std::get<0>(info.param).name) + std::get<1>(info.param);
}

inline simulator::TextRecord DollarOrder() {
  return {{"BUYSELL", "B"}, {"MKTLIMIT", "L"}, {"SECBOARD", "DVNQ"},       {"SECCODE", "USDRUB_TOM"},
          {"PRICE", "90"},  {"QUANTITY", "2"}, {"ACCOUNT", "HRBR002CURR0"}};
}

/// Chooses the key in the lookup combo of the dialog and waits until it holds it.
inline void Choose(TForm& dialog, const QString& combo, const QString& key) {
  auto* lookup = Child<TVynLookupCombo>(&dialog, combo);
  EXPECT_TRUE(WaitFor([&] {
    lookup->SetKeyValue(key);
    return lookup->KeyValue() == Variant(key);
  }));
  Settle();
}

}  // namespace salvent
