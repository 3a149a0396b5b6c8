#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// The table windows that every edition offers: the instruments, the market's reference tables, the exchange's
/// messages and the transaction log, with the commands that their rows offer.
class TTableCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TTableCommands(TfmBaseMain& main);

  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;

  // What the rows offer; other modules add their commands.
  TVynActionGroup* const ctxSecs = Group("ctxSecs");
  TVynActionGroup* const ctxBoards = Group("ctxBoards");
  TVynActionGroup* const ctxFirms = Group("ctxFirms");
  TVynActionGroup* const ctxTransLog = Group("ctxTransLog");
  TVynActionGroup* const ctxBCMessages = Group("ctxBCMessages");
  TVynActionGroup* const ctxTradeTime = Group("ctxTradeTime");

  /// Set while a command opens the securities to show the one that the user has chosen: a security that the window
  /// doesn't show is then reported.
  bool SecMustBeShown = false;

private:
  /// Opens the instruments on the one that the user comes from.
  void OpenSecurities(const PVynContext& context);
  /// What the logged transaction of the focused row sent, and what became of it.
  void ViewTransParams();
  void DeclareMarketData();
  void DeclareSessionTables();
};

}  // namespace salvent
