#include "ui/shell/session/BoardSelection.h"

#include "engine/UlmarManager.h"
#include "engine/jobs/MessageJobs.h"
#include "foundation/translation/Texts.h"
#include "platform/CommandLine.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/dialogs/SelectBoardsDialog.h"
#include "ui/shell/session/Connecting.h"
#include "ui/shell/session/SessionFlow.h"

namespace salvent {
namespace {

constexpr TText NoBoardsError{"NoBoardsError", "You are not permitted to connect"};
constexpr TText NoBoardsText{"NoBoardsText",
                             "User ID is suspended or there are no available boards in the trading system."};

QStringList ToList(const std::set<QString>& boards) {
  return {boards.begin(), boards.end()};
}

}  // namespace

TBoardSelection::TBoardSelection(TfmBaseMain& main) : TShellModule(main) {}

void TBoardSelection::TradeEngineReady() {
  TUlmarManager& manager = UlmarManager();
  fLoadedTables.clear();
  manager.Principal().SynchronizeTime(true);
  if (Main.Behaves(ibNoMarkets)) {
    fLoadedTables.insert(TInitialLoadTable::iltMarkets);
    if (TVynTable* markets = Main.MainStore().Tables().GetTable("MARKETS"))
      markets->Insert({Variant("NONE"), Variant("-"), Variant("A")});
  } else {
    manager.LoadTable("MARKETS", {}, false, {this, &TBoardSelection::OnBoardsLoaded});
  }
  manager.LoadTable("BOARDS", {}, false, {this, &TBoardSelection::OnBoardsLoaded});
}

void TBoardSelection::OnBoardsLoaded(TKelmaJob& job) {
  if (!job.Success) {
    Main.Module<TSessionFlow>().OnKelmaJobDone(UlmarManager().Principal(), job);
    return;
  }
  const QString& table = job.As<TKelmaLoadTableJob>().MessageName;
  if (SameText(table, u"MARKETS")) fLoadedTables.insert(TInitialLoadTable::iltMarkets);
  if (SameText(table, u"BOARDS")) fLoadedTables.insert(TInitialLoadTable::iltBoards);
  if (fLoadedTables.size() == 2) {
    fLoadedTables.clear();
    SelectBoards();
  }
}

void TBoardSelection::SelectBoards() {
  TSessionFlow& flow = Main.Module<TSessionFlow>();
  TUlmarManager& manager = UlmarManager();
  Main.SetInitState(isNone);
  if (manager.State() != kcsConnected) return;
  const TVynTable* boards = Main.MainStore().Tables().GetTable("BOARDS");
  if (!boards || boards->Records().IsEmpty()) return ReportNoBoards();
  if (AccessManager().UserType() != 0 && AccessManager().FirmType() != 0 && !Main.IsValidUserType()) return;
  Main.CustomizeUI();

  if (Main.Behaves(ibNoSelectBoards)) {
    Main.InitializationDone(imBoardsSelected);
    AllBoardsAreChosen();
    Main.AfterSelectBoards();
    flow.RequestUserType();
    return;
  }

  bool allowSelectBoards = true;
  Main.BeforeSelectBoards(allowSelectBoards);
  TTEProfile& profile = Settings().Profile();
  std::set<QString> wanted = profile.SelectedBoards;
  if (!wanted.empty()) {
    wanted.insert(profile.UnavailableBoards.begin(), profile.UnavailableBoards.end());
    for (const QString& board : profile.SelectBoardsOnce(Main.Options.AutoSelectBoards, false)) wanted.insert(board);
  }
  std::set<QString> unavailable;
  CheckBoardPresence(wanted, unavailable);

  if ((allowSelectBoards && !FindCmdLineSwitch("noselectboards")) || wanted.empty()) {
    const TOwned<TdlgSelectBoards> dialog(Create<TdlgSelectBoards>(&Main, manager, Main.MainStore()));
    dialog->SelectedBoards = wanted;
    const TModalResult answer = dialog->ShowModal();
    // The session may have ended while the dialog was open.
    if (!dialog || manager.State() != kcsConnected) return;
    if (answer != mrOk) {
      Main.Module<TConnecting>().Disconnect();
      return;
    }
    wanted = dialog->SelectedBoards;
  }
  // Only an accepted choice is stored, so that a cancelled one loses no board that has come back.
  profile.UnavailableBoards = unavailable;

  QStringList excluded;
  const int change = CompareStringLists(wanted, profile.SelectedBoards, excluded);
  profile.SelectedBoards = wanted;
  profile.SelectBoardsOnce(Main.Options.AutoSelectBoards, true);
  Main.DoSelectBoards(ToList(wanted));
  if (change != 0) manager.ClearBoardSensitiveData(excluded);
  Main.AfterSelectBoards();
  flow.RequestUserType();
}

void TBoardSelection::PrepareSelection(bool& allowBoardSelect) {
  TUlmarManager& manager = UlmarManager();
  manager.LoadTable("CURRENCY");
  if (manager.SingleBoardMarket()) {
    Settings().Profile().SelectedBoards = {manager.SingleBoardId()};
    allowBoardSelect = false;
  }
  if (Main.Session.WantOffline) allowBoardSelect = false;
}

void TBoardSelection::AllBoardsAreChosen() {
  for (TVynRecord* board : Main.MainStore().Tables().GetTable("BOARDS")->Records()) {
    board->Modify([board] {
      board->SetDataN("SYS_USERSTATUS", true);
      board->SetDataN("VALTODAY", 0);
    });
  }
}

void TBoardSelection::CheckBoardPresence(std::set<QString>& wanted, std::set<QString>& unavailable) const {
  unavailable.clear();
  const TVynTable* boards = Main.MainStore().Tables().GetTable("BOARDS");
  for (auto board = wanted.begin(); board != wanted.end();) {
    if (boards->Records().Find({Variant(*board)})) {
      ++board;
    } else {
      unavailable.insert(*board);
      board = wanted.erase(board);
    }
  }
}

void TBoardSelection::ReportNoBoards() {
  Main.Module<TConnecting>().Disconnect();
  Main.Module<TSessionFlow>().ShowSessionReport(
      {.mainInstruction = NoBoardsError(), .text = NoBoardsText(), .icon = mtError, .activeButton = mrClose}, true);
  Main.Module<TSessionFlow>().LogOnAgain();
}

}  // namespace salvent
