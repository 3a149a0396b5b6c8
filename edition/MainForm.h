#pragma once

#include "ui/shell/BaseMainForm.h"

namespace salvent {

/// The main window of the currency market's terminal.
class TfmMain : public TfmBaseMain {
  Q_OBJECT

public:
  using TfmBaseMain::TfmBaseMain;

  bool IsAdministrator() const override;
  /// The trading account of the firm's only settlement account, for a transaction that names none.
  void GetDefaultAccount(const QString& board, const QString& firm, Variant& account);
  void CreateValueSets(TValueSets& sets) override;

protected:
  void FormCreate() override;
  void BeforeDestruction() override;
  void UpdateCaption(QString& addendum) override;
  void CreateModules() override;
  std::unique_ptr<TPluginManager> CreatePluginManager() override;
  void PlanMenus(TMenuPlan& plan) override;
  void RegisterToolbars() override;

private:
  /// The market's own tables, one click away.
  TCmdToolbar* const TablesToolbar = Add<TCmdToolbar>("TablesToolbar");
};

}  // namespace salvent
