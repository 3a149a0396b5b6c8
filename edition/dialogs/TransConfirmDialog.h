#pragma once

#include "ui/transactions/framework/TransConfirmationDialog.h"

namespace salvent {

/// The currency market's confirmation, of every transaction of the terminal. A transfer or a complex deal names its
/// two accounts by what becomes of their positions, withdrawn from one and assigned to the other; an administrator
/// sees the member's user together with its firm.
class TdlgTransConfirmationCU : public TdlgTransConfirmation {
  Q_OBJECT

public:
  using TdlgTransConfirmation::TdlgTransConfirmation;

protected:
  void ShowParams(const QString& transName, const TVynParams& params) override;
  QString GetParamName(const QString& name, const TKelmaField* field) const override;
  QString GetDisplayValue(const QString& name, const TKelmaField* field, const Variant& value) const override;

private:
  /// The BUYSELL of the transaction being confirmed, as its listing has reached it.
  mutable Variant BS;
};

/// Makes TdlgTransConfirmationCU the confirmation of every transaction.
void RegisterTransConfirmation();

}  // namespace salvent
