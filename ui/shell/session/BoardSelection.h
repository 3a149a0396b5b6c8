#pragma once

#include <set>

#include "ui/shell/ShellModule.h"

namespace salvent {

class TKelmaJob;

/// Works out, right after the logon, which boards the session is to serve: from the user's stored choice, the boards
/// that the engine offers, and the board selection dialog.
class TBoardSelection : public TShellModule {
  Q_OBJECT

public:
  explicit TBoardSelection(TfmBaseMain& main);

  void TradeEngineReady() override;

  /// The base of the window's BeforeSelectBoards().
  void PrepareSelection(bool& allowBoardSelect);
  /// Marks every board chosen, without asking the engine.
  void AllBoardsAreChosen();

private:
  enum class TInitialLoadTable { iltMarkets, iltBoards };

  void OnBoardsLoaded(TKelmaJob& job);
  void SelectBoards();
  void ReportNoBoards();
  /// Moves the wanted boards that BOARDS lacks into `unavailable`.
  void CheckBoardPresence(std::set<QString>& wanted, std::set<QString>& unavailable) const;

  std::set<TInitialLoadTable> fLoadedTables;
};

}  // namespace salvent
