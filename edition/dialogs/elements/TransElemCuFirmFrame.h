#pragma once

#include "ui/transactions/frames/TransElemCpFirmFrame.h"

namespace salvent {

/// The counterparty firm with the currency market's rules: on the over-the-counter boards it is always the central
/// counterparty, and on the central bank's auctions a member's counterparty is always the central bank. Administrators,
/// and dialogs whose counterparty is optional, are not bound by them.
class TfrmTransElemCuFirm : public TfrmTransElemCpFirm {
  Q_OBJECT

public:
  using TfrmTransElemCpFirm::TfrmTransElemCpFirm;

  void UpdateEnabledState() override;
  void DisplayParams(TVynParams& params) override;
  void AfterDisplayParams() override;
  void InitializeControls() override;
  void BoardChanged(TVynRecord* boardRow) override;

protected:
  bool ValueSetFilter(const TVynRecord* row) override;
  void InitLookup() override;

private:
  bool RulesApply() const;
  /// The only counterparty that the board admits; empty when the user may choose.
  QString RequiredFirm(const QString& board) const;

  bool fIamNotCentralBank = true;
};

}  // namespace salvent
