#pragma once

#include <QCheckBox>

#include "admin/frames/AdminInputFrames.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

/// The base of the dialogs that switch a flag of a settlement account: the check box shows what the clearing system
/// holds for the chosen account, and the flag goes as "Y" or "N". It stays open after a success.
class TdlgBankAccFlag : public TdlgBaseTE {
  Q_OBJECT

public:
  using TdlgBaseTE::TdlgBaseTE;

  void UpdateActions() override;

protected:
  /// The member's check box and the column of the flag, which the parameters and the transaction name alike.
  void BindFlag(QCheckBox* check, const QString& flag);

  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;

  TfrmTransElemBankAcc* frmBankAcc = Add<TfrmTransElemBankAcc>("frmBankAcc");

private:
  void UpdateControls();
  const TVynRecord* AccountRow(const TVynRecord* current) const;

  QCheckBox* fCheck = nullptr;
  QString fFlag;
  TVynTable* fBankAccTable = nullptr;
  /// The account whose flag is shown; the user's choice stands until another is chosen.
  QString fShown;
  /// Whether the flag shown is the account's row's; until the row has loaded it is shown cleared.
  bool fShownFromRow = false;
  /// Whether the user has ticked or cleared the flag since it was last shown.
  bool fTicked = false;
};

}  // namespace salvent
