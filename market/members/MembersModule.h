#pragma once

#include "market/members/UserFirmJunction.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

class TKelmaJob;

/// Keeps the program's one junction of users and firms in step with the session of an administrator, and ends the
/// session's netting mode and the accounts it looked up when the session closes.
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

  TUserFirmJunction fJunction;
};

}  // namespace salvent
