#pragma once

#include <QLabel>

#include "ui/controls/lookup/LookupCombo.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

/// Switches liquidation netting on for a clearing member, or off again. While it is on the member is shown and only
/// switching off is offered.
class TdlgLiquidationNetting : public TdlgBase {
  Q_OBJECT

public:
  TdlgLiquidationNetting(QObject* owner, TVynStore& store, const Variant& firmId);

  /// Shows the dialog over `owner`, proposing the firm; true when the user switched the mode on or off.
  static bool Execute(QObject* owner, TVynStore& store, const Variant& firmId);

protected:
  void DoShow() override;
  void UpdateActions() override;

private:
  void ShowFirmName();

  TVynStore& fStore;
  Variant fFirmID;

  QLabel* Firm = Add<QLabel>("Firm", "Clearing Member:");
  TVynLookupCombo* lcFirms = Add<TVynLookupCombo>("lcFirms");
  /// The chosen member's name, which the combo's text, its id, doesn't show.
  QLabel* FirmName = Add<QLabel>("FirmName");
  QPushButton* TurnOn = AddButton("TurnOn", "Turn On", mrYes);
  QPushButton* TurnOff = AddButton("TurnOff", "Turn Off", mrNo);
  QPushButton* Close = AddButton("Close", "Close", mrCancel);
};

}  // namespace salvent
