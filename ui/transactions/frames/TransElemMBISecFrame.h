#pragma once

#include <QLabel>

#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

/// Chooses the scope of an administrator's transaction: a market, a board, a group of instruments or a security, as
/// the parameters MARKETID, BOARDID, INSTRID and SECCODE. Nothing chosen means everything.
class TfrmTransElemMBISec : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemMBISec(QWidget* owner = nullptr);

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;

protected:
  /// A combo has changed its choice.
  virtual void ListChange(TVynLookupCombo* sender);
  /// The scope rows, top to bottom.
  TLayoutItem ScopeRows();

  QLabel* Market = Add<QLabel>("Market", "Market:");
  TVynLookupCombo* lcMarket = Add<TVynLookupCombo>("lcMarket");
  QLabel* Board = Add<QLabel>("Board", "Board:");
  TVynLookupCombo* lcBoard = Add<TVynLookupCombo>("lcBoard");
  QLabel* Instr = Add<QLabel>("Instr", "Instrument group:");
  TVynLookupCombo* lcInstr = Add<TVynLookupCombo>("lcInstr");
  QLabel* Sec = Add<QLabel>("Sec", "Security:");
  TVynLookupCombo* lcSec = Add<TVynLookupCombo>("lcSec");
};

/// The scope with a firm or a trader above it, of which the administration dialogs suspend or permit one. The four
/// choices of the scope exclude one another, except a board with a security.
class TfrmTransElemIdMBISec : public TfrmTransElemMBISec {
  Q_OBJECT

public:
  explicit TfrmTransElemIdMBISec(QWidget* owner = nullptr);

  /// False chooses a firm (FIRMID), true a trader (USERID).
  bool UserIdMode() const { return fUserIdMode; }

  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  void ListChange(TVynLookupCombo* sender) override;

private:
  QLabel* Id = Add<QLabel>("Id", "Firm:|Trader:");
  TVynLookupCombo* lcId = Add<TVynLookupCombo>("lcId");

  bool fUserIdMode = false;
};

/// A board with a security, and nothing wider, becomes the one parameter SECUNIQ.
void CheckSecUniq(TVynParams& params);

}  // namespace salvent
