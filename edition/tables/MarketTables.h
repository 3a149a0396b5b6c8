#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// The table windows of the currency market: the order book, the firm's orders, negotiated deals, the dealers' quotes,
/// trades and positions, and the reference tables, whole and by firm.
class TMarketTables : public TShellModule {
  Q_OBJECT

public:
  explicit TMarketTables(TfmBaseMain& main);

  void FormCreate() override;
  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;
  void HandleBroadcast(TBroadcast& broadcast) override;

  // What the rows offer; the modules that trade add to these.
  TVynActionGroup* const ctxOrderbook = Group("ctxOrderbook");
  TVynActionGroup* const ctxOrders = Group("ctxOrders");
  TVynActionGroup* const ctxNegdeals = Group("ctxNegdeals");
  TVynActionGroup* const ctxQuotes = Group("ctxQuotes");
  TVynActionGroup* const ctxTrades = Group("ctxTrades");
  TVynActionGroup* const ctxPositions = Group("ctxPositions");

private:
  void DeclareOrderBook();
  void DeclareOwnTables();
  void DeclareReferenceTables();
  /// A window of the security that the active window shows, offered while there is one.
  TContextInfo OfSecurity(const char* caption, int image) const;
};

}  // namespace salvent
