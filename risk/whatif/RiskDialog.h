#pragma once

#include <functional>
#include <memory>

#include <QLineEdit>
#include <QStringList>

#include "risk/whatif/FirmBankAccFrame.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

class TPositions;
class TUTLProvider;

/// How a calculation of a risk dialog ended.
enum class TRiskOutcome { roDone, roLackOfData, roOverflow };
using enum TRiskOutcome;

/// The base of the risk what-if dialogs. They send no transaction: for the firm and bank account chosen at their top
/// they work out figures with the single-limit calculator, when the user presses F9 or by themselves once the data is
/// in and something has changed, always from the positions as they are at that moment.
class TdlgRiskBase : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgRiskBase(const TTransDialogArgs& args);
  ~TdlgRiskBase() override;

  TfrmTransElemFirmBankAcc* FirmBankAcc() const { return frmFirmBankAcc; }

protected:
  void FormCreate() override;
  /// The dialogs send nothing: `content` ends in their own row of buttons, which holds Close, and there is no OK.
  void SetContent(const TLayoutItem& content) override;

  QString FirmKey() const;
  QString BankAccKey() const;
  /// The currencies that the chosen bank account holds; none while no account is chosen or the positions' data is
  /// not there.
  QStringList BankAccCurrencies() const;
  /// Null while no session's store is bound.
  TPositions* Risk() const;
  /// The dialog's provider, whose domain is kept; a new one when the session has changed. Throws ELackOfData without
  /// the risk tables.
  TUTLProvider& Provider();
  /// Runs a calculation under the busy cursor: missing data is told to the user, an arithmetic overflow is answered.
  /// The provider forgets the bank account's wealth afterwards, so that the next calculation reads it afresh.
  TRiskOutcome Compute(const std::function<void()>& work);

  /// The action behind F9, which subclasses bind to their own handler.
  TAction* Calculate = nullptr;
  TfrmTransElemFirmBankAcc* frmFirmBankAcc = Add<TfrmTransElemFirmBankAcc>("frmFirmBankAcc");

private:
  std::unique_ptr<TUTLProvider> fProvider;
  const TPositions* fProviderOf = nullptr;
};

/// What a result shows after an arithmetic overflow.
QString OverflowText();
/// A read-only edit that shows a figure right-aligned.
QLineEdit* MakeResultEdit(QLineEdit* edit);
/// The overflow and not-calculated texts are grey; a figure has the normal colour.
void ShowFigure(QLineEdit* edit, const QString& text, bool grey);

}  // namespace salvent
