#include <algorithm>

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

#include "plugins/rfs/RfsDisplayFrame.h"
#include "tests/edition/support/RfsMaker.h"
#include "tests/ui/toolkit/support/Input.h"
#include "ui/framework/mdi/MDILayer.h"

namespace salvent {
namespace {

TEST_F(RfsMaker, TheMakersDesktopWindowQuotesAndWithdrawsWhenItCloses) {
  LogOnAsProvider();
  const std::string id = StartAuction();
  auto* incoming = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsIncomingAuctions"));
  ASSERT_TRUE(incoming);
  Main->UpdateActions();
  ASSERT_TRUE(Rfs->RfsMakerFrame->isEnabled());
  Rfs->RfsMakerFrame->trigger();
  TfrRfsMaker* maker = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    maker = Main->findChild<TfrRfsMaker*>();
    return maker && maker->AuctionID() != 0 && Child<TKelmaNumberEdit>(maker, "neSell")->Valid();
  }));
  // As the quote dialog, in the buy price with its decimals chosen for typing over.
  auto* buy = Child<TKelmaNumberEdit>(maker, "neBuy");
  EXPECT_EQ(maker->window()->focusWidget(), buy);
  EXPECT_EQ(buy->selectedText(), buy->text().section(FormatSettings().DecimalSeparator, 1));
  Click(maker, "Send");
  ASSERT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1; }));
  Settle();
  Picture(maker->window(), "rfs-maker-window");

  const QPointer<TfrRfsMaker> alive = maker;
  Press(Main.Get(), "Ctrl+F4");
  EXPECT_TRUE(WaitFor([&] { return !alive; }));
  EXPECT_TRUE(WaitFor([&] { return OpenQuotes().empty(); }));
  EXPECT_EQ(Simulator.Transactions("QUOTES_WD").back().params.at("AUCTIONID"), id);
}

// On a sheet lower than the maker's controls, as a laptop's screen at 200% gives, the maker's window keeps within the
// sheet and scrolls them: it opens showing the price to type with Send and the time left, which lay below the sheet's
// edge, and then how the auction ended, in their place.
TEST_F(RfsMaker, TheMakersDesktopWindowKeepsWithinTheSheetOfALaptopsScreenAt200Percent) {
  LogOnAsProvider();
  Main->showNormal();
  Main->move(ZoomedLaptopScreen().availableGeometry().topLeft());
  Main->showMaximized();
  ASSERT_TRUE(WaitFor([&] { return FillsTheWorkArea(*Main, ZoomedLaptopScreen()); }));
  const std::string id = StartAuction();
  ASSERT_TRUE(OpenTable("RfsIncomingAuctions"));
  Main->UpdateActions();
  Rfs->RfsMakerFrame->trigger();
  TfrRfsMaker* maker = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    maker = Main->findChild<TfrRfsMaker*>();
    return maker && maker->AuctionID() != 0 && Child<TKelmaNumberEdit>(maker, "neBuy")->Valid();
  }));
  Settle();
  const TMDIFrame* frame = DisplayOf(*maker)->Frame();
  const QRect sheet = frame->Layer()->SheetRect();
  ASSERT_LT(sheet.height(), maker->sizeHint().height());
  EXPECT_TRUE(sheet.contains(frame->geometry()));
  auto* area = qobject_cast<QScrollArea*>(maker->parentWidget()->parentWidget());
  ASSERT_TRUE(area);
  const auto inSight = [&](const char* name) {
    const auto* control = Child<QWidget>(maker, name);
    return area->viewport()->rect().contains(QRect(control->mapTo(area->viewport(), QPoint()), control->size()));
  };
  for (const char* name : {"neBuy", "Send", "Stop", "RfsSession"}) EXPECT_TRUE(inSight(name)) << name;
  EXPECT_THAT(ClippedTexts(*frame), IsEmpty());
  Picture(Main.Get(), "rfs-maker-window-zoomed-laptop");

  // The maker who comes back to the window from another by the Window menu finds Send and the time left again, but a
  // click on a control of the window leaves it where it is.
  ShowActive(Main.Get());
  const std::vector<TMDIFrame*>& frames = frame->Layer()->Frames();
  const auto other = std::ranges::find_if(frames, [&](const TMDIFrame* each) { return each != frame; });
  ASSERT_NE(other, frames.end());
  const auto choose = [&](const TMDIFrame* chosen) {
    QMenu& menu = Main->Menu("WinMenu");
    menu.popup(Main->mapToGlobal(QPoint()));
    Press(&menu, QString::number(std::ranges::find(frames, chosen) - frames.begin() + 1));
    Main->activateWindow();
    ASSERT_TRUE(WaitFor([&] {
      return Main->MDIManager().GetActiveFrame(false) == chosen && Main->isActiveWindow() &&
             chosen->isAncestorOf(Main->focusWidget());
    }));
  };
  const auto toTheTop = [&] {
    area->verticalScrollBar()->setValue(0);
    return !inSight("Send");
  };
  ASSERT_NO_FATAL_FAILURE(choose(*other));
  ASSERT_TRUE(toTheTop());
  ASSERT_NO_FATAL_FAILURE(choose(frame));
  for (const char* name : {"Send", "Stop", "RfsSession"}) EXPECT_TRUE(inSight(name)) << name;
  Picture(Main.Get(), "rfs-maker-window-zoomed-laptop-chosen");
  ASSERT_NO_FATAL_FAILURE(choose(*other));
  ASSERT_TRUE(toTheTop());
  auto* firstBox = Child<QWidget>(maker, "neBuy");
  area->ensureWidgetVisible(firstBox, 0, 0);
  const int clicked = area->verticalScrollBar()->value();
  Click(firstBox);
  ASSERT_TRUE(WaitFor([&] { return firstBox->hasFocus(); }));
  EXPECT_EQ(area->verticalScrollBar()->value(), clicked);

  area->verticalScrollBar()->setValue(0);
  Simulator.Execute(simulator::kTrustee.id, "RFS_AUCTION_CANCEL", {{"AUCTIONID", id}});
  ASSERT_TRUE(WaitFor([&] { return maker->AuctionID() == 0; }));
  Settle();
  EXPECT_TRUE(inSight("RfsStatus"));
  Picture(Main.Get(), "rfs-maker-window-zoomed-laptop-ended");
}

TEST_F(RfsMaker, TheDefaultSheetComesWithTheSessionAndItsWindowsFollowTheStore) {
  LogOnAsProvider();
  // The panel's menu brings it back.
  const QList<QAction*> panelMenu = Rfs->StatusPanel()->PopupMenu->actions();
  EXPECT_TRUE(panelMenu.contains(Rfs->RfsDefaultLayout));
  const std::string id = StartAuction();
  QStringList codes;
  bool shown = WaitFor([&] {
    codes.clear();
    bool auctionShown = false;
    for (const QPointer<TfrBaseChild>& child : Main->MDIManager().Children()) {
      auto* browse = qobject_cast<TfrBaseBrowse*>(child.data());
      if (!browse || !browse->GetContext()) continue;
      codes << browse->GetContext()->GetSource();
      const TVynView* view = browse->GetGridView();
      auctionShown |= browse->GetContext()->GetSource() == "RfsAllAuctions" && view && view->Records().Count() == 1;
    }
    return auctionShown;
  });
  // Opened before the session had its tables, the windows of the sheet take them once it has.
  EXPECT_TRUE(shown);
  for (const char* code : {"RfsQuotes", "RfsMyAuctions", "RfsTrades", "RfsAllAuctions", "RfsIncomingAuctions"})
    EXPECT_TRUE(codes.contains(code)) << code;
  // The sheet has the module's icon, and its tables wrap the captions of their columns.
  TMDIManager& desktop = Main->MDIManager();
  const TQRABoard* board = desktop.GetActiveBoard();
  bool iconed = false;
  for (int sheet = 0; board && sheet < board->Count(); ++sheet) {
    const TMDILayer* layer = board->Item(sheet);
    iconed |= layer->Caption() == "RFS" && !desktop.PageImages().Icon(layer->Icon()).isNull();
  }
  EXPECT_TRUE(iconed);
  for (const QPointer<TfrBaseChild>& child : desktop.Children()) {
    auto* browse = qobject_cast<TfrBaseBrowse*>(child.data());
    if (browse && browse->GetContext() && browse->GetContext()->GetSource().startsWith("Rfs"))
      EXPECT_TRUE(browse->Grid->Header().Options.Has(thoWordWrap)) << browse->GetContext()->GetSource().toStdString();
  }
  // Once the sheet is there, the status line tells of the session again.
  EXPECT_EQ(Main->findChild<QLabel*>("StatusText")->text().toStdString(), "Connected");
}

TEST_F(RfsMaker, ATraderWhoIsNoProviderSeesIncomingAuctionsUnmarkedAndIsToldWhyHeCannotQuote) {
  LogOn(simulator::kTrader);
  Rfs = TmdlRFS::Instance();
  ASSERT_TRUE(WaitFor([&] { return Rfs->Connected() && Rfs->LQProvider() == TmdlRFS::lqNo; }, 20000));
  StartAuction();
  auto* incoming = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsIncomingAuctions"));
  ASSERT_TRUE(incoming);
  incoming->SetFocused({0, 0});
  Main->UpdateActions();
  EXPECT_FALSE(incoming->GetCurrent()->RowFlags().Has(rfHighlight));
  EXPECT_FALSE(Rfs->RfsMakerDialog->isEnabled());
  EXPECT_FALSE(Rfs->RfsMakerFrame->isEnabled());
  EXPECT_FALSE(Rfs->RfsWdOwnQuotes->isEnabled());
  const auto* status = Main->findChild<QLabel*>("StatusText");
  constexpr const char* kNotAProvider =
      "You are not a liquidity provider: only liquidity providers, whom the exchange's operator names, quote in "
      "auctions.";
  Press(incoming->Grid, "Return");
  EXPECT_EQ(status->text().toStdString(), kNotAProvider);
  EXPECT_EQ(ShownQuoteDialog(), nullptr);
  for (TAction* command : std::initializer_list<TAction*>{Rfs->RfsMakerFrame, Rfs->RfsWdOwnQuotes}) {
    Press(incoming->Grid, "Down");
    EXPECT_TRUE(command->TellRefusal()) << command->objectName().toStdString();
    EXPECT_EQ(status->text().toStdString(), kNotAProvider);
  }
}

TEST_F(RfsMaker, AProviderWhoseFlagIsResetLosesTheHighlightsAndTheQuoteCommands) {
  LogOnAsProvider();
  StartAuction();
  auto* incoming = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsIncomingAuctions"));
  ASSERT_TRUE(incoming);
  const TVynRecord* auction = incoming->GetGridView()->Records()[0];
  ASSERT_TRUE(WaitFor([&] { return auction->RowFlags().Has(rfHighlight); }));

  Simulator.Execute(simulator::kOperator.id, "RFS_SET_LIQUIDITY_PROVIDER", {{"USERID", "RIVAL"}, {"RFSLP", "N"}});
  ASSERT_TRUE(WaitFor([&] { return Rfs->LQProvider() == TmdlRFS::lqNo; }));
  EXPECT_FALSE(auction->RowFlags().Has(rfHighlight));
  incoming->SetFocused({0, 0});
  Main->UpdateActions();
  EXPECT_FALSE(Rfs->RfsMakerDialog->isEnabled());
}

TEST_F(RfsMaker, OneAuctionHasOneQuoteDialogAndANewSessionClosesThoseOfTheOld) {
  LogOnAsProvider();
  const auto [first, dialog, maker] = OpenNewAuctionsQuoteDialog();
  // Asked again for the same auction, the terminal brings the open dialog forward.
  ShowActive(Main.Get());
  auto* incoming = dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser());
  ASSERT_TRUE(incoming);
  Main->UpdateActions();
  Press(incoming->Grid, "Return");
  EXPECT_TRUE(WaitFor([&] { return dialog->isActiveWindow(); }));
  int dialogs = 0;
  for (const QPointer<TForm>& form : Forms()) dialogs += qobject_cast<TdlgRfsTransMaker*>(form.data()) != nullptr;
  EXPECT_EQ(dialogs, 1);

  Simulator.Rfs().Inject(
      simulator::Fault::Refuse(simulator::Status::SystemUnavailable).On(simulator::Request::Refresh));
  ASSERT_TRUE(WaitFor([&] { return Rfs->Client()->State() == kcsDisconnected; }));
  EXPECT_TRUE(WaitFor([&] { return Rfs->Connected() && Rfs->Client()->State() == kcsConnected; }, 20000));
  EXPECT_TRUE(WaitFor([&] { return !ShownQuoteDialog(); }));
}

TEST_F(RfsMaker, IsALiquidityProviderAgainWhenItLogsOffAndOnAndQuotesAtOnce) {
  ASSERT_NO_FATAL_FAILURE(LogOnAsProvider());
  const std::string id = StartAuction();
  LogOff();
  // This time the user's row comes back from the saved session first, and unchanged by the exchange's.
  ASSERT_NO_FATAL_FAILURE(LogOnAsProvider());
  const QPointer<TdlgRfsTransMaker> dialog = OpenQuoteDialog(id);
  ASSERT_TRUE(dialog);
  // The session's next ticks close only the quote dialogs that were open before it came back.
  for (int tick = 0; tick < 2; ++tick) Main->BroadcastManager().Broadcast(TKelmaSessionTimerBroadcast(true));
  Settle();
  EXPECT_TRUE(dialog && dialog->isVisible());
}

/// A cut of the request-for-stream session on the provider's side: the link alone breaks and the client logs on again
/// over a new one, or the session is lost and the session manager connects it anew.
TEST_F(RfsMaker, ASystemThatRefusesTheUserIsNeverSaidToBeConnected) {
  LogOn(simulator::kClearer);
  TmdlRFS* rfs = TmdlRFS::Instance();
  ASSERT_TRUE(rfs);
  ASSERT_TRUE(WaitFor([&] { return !rfs->Client()->ErrorMessage().isEmpty(); }, 20000));
  TForm* shown = OpenConnectionInfo(*rfs->Client());
  ASSERT_TRUE(shown);
  EXPECT_TRUE(Child(shown, "RefusedMsg")->isVisible());
  EXPECT_FALSE(Child(shown, "BridgeMsg")->isVisible());
  EXPECT_THAT(Child<TfrmConnectionInfo>(shown, "frmConnInfo")->StateText().toStdString(), HasSubstr("(301)"));
  shown->Close();
}

/// How the session is cut: its link breaks and it logs on again over a new one, the exchange answers that the system is
/// unavailable and the terminal logs on anew, or the link breaks and the logon over a new one is refused.
enum class TCut { LinkBroken, SessionLost, RelogonRefused };

std::string CutName(TCut cut) {
  constexpr std::array names = {"LinkBroken", "SessionLost", "RelogonRefused"};
  return names.at(static_cast<size_t>(cut));
}

struct RfsMakerCut : RfsMaker, WithParamInterface<TCut> {
  /// Cuts the session, does what happens `meanwhile` while it is down, and waits until it is back.
  void Cut(const std::function<void()>& meanwhile = {}) {
    using simulator::Fault;
    using simulator::Request;
    const Request back = GetParam() == TCut::LinkBroken ? Request::Relogon : Request::Logon;
    const int tries = Simulator.Rfs().Count(back);
    // The way back waits for what happens meanwhile.
    if (meanwhile) Simulator.Rfs().Inject(Fault::Stall().On(back));
    if (GetParam() == TCut::SessionLost) {
      Simulator.Rfs().Inject(Fault::Refuse(simulator::Status::SystemUnavailable).On(Request::Refresh));
      ASSERT_TRUE(WaitFor([&] { return Rfs->Client()->State() == kcsDisconnected; }));
    } else {
      if (GetParam() == TCut::RelogonRefused) {
        Simulator.Rfs().Inject(Fault::Refuse(simulator::Status::SystemUnavailable).On(Request::Relogon));
      }
      Simulator.Rfs().DropLinks();
    }
    if (meanwhile || GetParam() != TCut::SessionLost) {
      ASSERT_TRUE(WaitFor([&] { return Simulator.Rfs().Count(back) > tries; }, 30000));
    }
    if (meanwhile) {
      meanwhile();
      Simulator.Rfs().Resume();
    }
    ASSERT_TRUE(WaitFor(
        [&] {
          return Rfs->Connected() && Rfs->Client()->State() == kcsConnected && Rfs->LQProvider() == TmdlRFS::lqYes;
        },
        30000));
  }
};

TEST_P(RfsMakerCut, SeesANewAuctionInTheOpenWindowAndQuotesItOnceTheSessionIsBack) {
  ASSERT_NO_FATAL_FAILURE(LogOnAsProvider());
  StartAuction();
  const QPointer<TfrBaseBrowse> incoming = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsIncomingAuctions"));
  ASSERT_TRUE(incoming);
  ASSERT_NO_FATAL_FAILURE(Cut());
  const std::string id = StartAuction();
  // The row comes within a refresh or two; a loaded machine is given some seconds more.
  const TVynRecord* auction = nullptr;
  EXPECT_TRUE(WaitFor(
      [&] {
        const TVynView* view = incoming ? incoming->GetGridView() : nullptr;
        for (int row = 0; view && row < view->Records().Count(); ++row) {
          if (view->Records()[row]->AsString("AUCTIONID") == QString::fromStdString(id)) auction = view->Records()[row];
        }
        return auction != nullptr;
      },
      5000));
  ASSERT_TRUE(auction);
  EXPECT_TRUE(auction->RowFlags().Has(rfHighlight)) << "a new incoming auction stands out for its provider";
  TdlgRfsTransMaker* dialog = OpenQuoteDialog(id);
  ASSERT_TRUE(dialog);
  Click(dialog->Maker(), "Send");
  EXPECT_TRUE(WaitFor([&] { return OpenQuotes().size() == 1; }));
}

TEST_P(RfsMakerCut, AuctionsThatEndedWhileTheSessionWasDownShowAsEndedOnceItIsBack) {
  const simulator::Clock::Time noon = simulator::Clock::At(20270104, 120000);
  Simulator.StartClockAt(noon);
  ASSERT_NO_FATAL_FAILURE(LogOnAsProvider());
  const QString incoming = QString::fromStdString(StartAuction({{"DURATION", "30"}}));
  const std::string reply = Simulator.Execute(simulator::kRival.id, "RFS_AUCTION_START",
                                              {{"SECBOARD", "RFSP"},
                                               {"SECCODE", "EURRUB_TOM"},
                                               {"DIRECTION", "B"},
                                               {"QUANTITY", "1"},
                                               {"DURATION", "30"},
                                               {"ACCOUNT", simulator::kRival.account}});
  const QString own = QString::fromStdString(reply.substr(reply.find('#') + 1, 10));
  const auto status = [](const QPointer<TfrBaseBrowse>& window, const QString& auction) {
    const TVynView* view = window ? window->GetGridView() : nullptr;
    for (int row = 0; view && row < view->Records().Count(); ++row) {
      if (view->Records()[row]->AsString("AUCTIONID") == auction) return view->Records()[row]->AsString("STATUS");
    }
    return QString();
  };
  const QPointer<TfrBaseBrowse> active = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsIncomingAuctions"));
  ASSERT_TRUE(WaitFor([&] { return status(active, incoming) == "A"; }));
  const QPointer<TfrBaseBrowse> initiated = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsMyAuctions"));
  ASSERT_TRUE(WaitFor([&] { return status(initiated, own) == "A"; }));

  ASSERT_NO_FATAL_FAILURE(Cut([&] {
    Simulator.MoveClockTo(noon + std::chrono::minutes(1));
    Simulator.Step(0);
    for (const QString& auction : {incoming, own}) {
      EXPECT_EQ(Simulator.Select("RFS_AUCTIONS", {{"AUCTIONID", auction.toStdString()}}).at(0).at("STATUS"), "F");
    }
  }));
  // The window of the active ones no longer lists it; the one of the provider's own shows how it ended.
  EXPECT_TRUE(WaitFor([&] { return status(initiated, own) == "F"; })) << status(initiated, own).toStdString();
  initiated->Frame()->setGeometry(0, 0, 1100, 200);
  Settle();
  Picture(initiated, "rfs-auctions-ended");
  // Not while the window reloads, which a moment empties: once it shows an auction that came after the session.
  const QString after = QString::fromStdString(StartAuction());
  ASSERT_TRUE(WaitFor([&] { return status(active, after) == "A"; }));
  EXPECT_TRUE(status(active, incoming).isEmpty()) << status(active, incoming).toStdString();
  ASSERT_TRUE(active && initiated);
}

INSTANTIATE_TEST_SUITE_P(Cuts, RfsMakerCut, Values(TCut::LinkBroken, TCut::SessionLost, TCut::RelogonRefused),
                         [](const TestParamInfo<TCut>& cut) { return CutName(cut.param); });

}  // namespace
}  // namespace salvent
