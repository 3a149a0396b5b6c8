#pragma once

#include "market/members/UserFirmJunction.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

class TKelmaJob;

/// Keeps the program's one junction of users and firms in step with the session of an administrator, switches
/// liquidation netting on and off, and ends the netting and forgets the accounts looked up when the session closes.
class TMembersModule : public TShellModule {
  Q_OBJECT

public:
  explicit TMembersModule(TfmBaseMain& main);

  TUserFirmJunction& Junction() { return fJunction; }

  void OnKelmaUserTypeKnown() override;
  void SessionOpened() override;
  void SessionClosed() override;
  void KelmaConnectionClosed() override;
  void OnKelmaStoreReset(TVynStore& store) override;

private:
  void FirmsLoaded(TKelmaJob& job);
  void LiqNettingExecute(const PVynContext& context);

  TUserFirmJunction fJunction;
  TVynSimpleAction* LiqNetting;
};

}  // namespace salvent
