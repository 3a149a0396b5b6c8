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

private:
  /// Opens the instruments on the one that the user comes from.
  void OpenSecurities(const PVynContext& context);
  void DeclareMarketData();
  void DeclareSessionTables();
};

}  // namespace salvent
