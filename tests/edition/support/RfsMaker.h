#pragma once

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

using namespace test;
using namespace testing;

/// Clicks the question's button of that answer.
inline void Answer(TForm& question, TModalResult result) {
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

  /// The default sheet's window of the firm's sent quotes.
  TfrBaseBrowse* SentQuotes() {
    for (const QPointer<TfrBaseChild>& child : Main->MDIManager().Children()) {
      auto* browse = qobject_cast<TfrBaseBrowse*>(child.data());
      if (browse && browse->LayoutCode() == "RfsQuotes") return browse;
    }
    return nullptr;
  }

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

}  // namespace salvent
