#pragma once

#include <QLabel>

#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TfrmTransElemCpFirm;
class TfrmTransElemMember;

/// A clickable text that swaps the firm chosen as member with the one chosen as counterparty, while a deal is entered.
class TfrmTransElemIDSwitcher : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemIDSwitcher(QWidget* owner);

  void UpdateEnabledState() override;
  void InitializeControls() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;

  void SwitchIDClick();

protected:
  QLabel* SwitchID = Add<QLabel>("SwitchID", "Member <-> Counterparty");

private:
  TfrmTransElemMember* fMemberFrame = nullptr;
  TfrmTransElemCpFirm* fCpFirmFrame = nullptr;
};

}  // namespace salvent
