#pragma once

#include "store/views/VynAccept.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

/// Shows the user only the commands, menus, boards and markets that the role and the current market allow.
class TActionRights : public TShellModule {
  Q_OBJECT

public:
  explicit TActionRights(TfmBaseMain& main);

  void Grant(const QString& role, TVynMarketTypes markets, std::int64_t orderMethods);
  void UpdateActionPermissions(bool force);
  void SwitchCurrentMarket(bool reset);

  /// The type of the security that the window points at; '?' when there is none.
  QChar GetInstrumentType(const IVynDisplay* display) const;
  std::int64_t AvailableOrderMethods(TVynMarketType market) const;
  // Whether the board that the first argument stands for offers one of the methods.
  static bool HasAnyOrderMethod(const IVynDisplay* display, std::int64_t mask);
  static bool HasAnyOrderMethod(const TVynParams& params, std::int64_t mask);
  static bool HasAnyOrderMethod(const TVynRecord* row, std::int64_t mask);

  void SetupActionOptions() override;
  void SessionOpening() override;
  void OnKelmaStoreReset(TVynStore& store) override;

private:
  void UpdateMenus(const QString& role);

  /// What the permissions were last granted for.
  TVynMarketType fLastMarket = mktAnything;
  QString fLastRole;
  TVynAccept fBoardsFilter;
  TVynAccept fMarketFilter;
};

}  // namespace salvent
