#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

class IVynBrowser;
class TKelmaJob;

/// The administrators' commands on the trading schedule: new, changed, moved, confirmed and deleted time events, and
/// opening or closing the trading of one security.
class TScheduleCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TScheduleCommands(TfmBaseMain& main);

  void FormCreate() override;
  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;

  /// The active window shows exactly one security that the store holds.
  static bool AdminSecOperationsEnabled(const IVynBrowser* browser);

private:
  bool InTradeTime() const;
  bool EditableEvent() const;
  void AdminTimeEditExecuted(TKelmaJob& job);
  void AdminTimeResetExecute(const PVynContext& context);
  void AdminTimeChangeTimeExecute(const PVynContext& context);

  TVynExecuteAction* AdminTimeSet;
  TVynExecuteAction* AdminTimeEdit;
  TVynExecuteAction* AdminTimeChangeTime;
  TVynExecuteAction* AdminTimeConfirm;
  TVynExecuteAction* AdminTimeReset;
  TVynExecuteAction* AdminTimeSecNormal;
  TVynExecuteAction* AdminTimeSecClose;
};

}  // namespace salvent
