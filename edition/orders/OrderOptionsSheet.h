#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "ui/controls/edits/SpinEdit.h"
#include "ui/framework/forms/BaseFrame.h"

namespace salvent {

/// The page of the preferences dialog with the currency market's options of the order dialogs, and the timeouts of the
/// order book's turbo mode, which go on the page of advanced options.
class TfrOrderOptions : public TfrBase, public IKelmaPropertySheet {
  Q_OBJECT

public:
  explicit TfrOrderOptions(QWidget* owner = nullptr);

  /// For the page of advanced options.
  QGroupBox* TurboOptions() const { return Turbo; }

  void InitSheet() override;
  void SaveSheet() override;

private:
  QCheckBox* CloseOnSuccess = Add<QCheckBox>("CloseOnSuccess", "&Close the order dialog after a successful order");
  QCheckBox* DualOrderDialogs = Add<QCheckBox>("DualOrderDialogs", "Enter orders in &two-sided dialogs");
  QCheckBox* ShowQuantityFirst =
      Add<QCheckBox>("ShowQuantityFirst", "Show the &quantity above the price in two-sided dialogs");
  QGroupBox* Turbo = Add<QGroupBox>("Turbo", "Turbo mode of the order books");
  QLabel* LockTimeout = Add<QLabel>("LockTimeout", "&Lock the book after no input for:");
  TKelmaSpinEdit* edLockTimeout = Add<TKelmaSpinEdit>("edLockTimeout");
  QLabel* LockTimeoutUnit = Add<QLabel>("LockTimeoutUnit", "sec.");
  QLabel* OffTimeout = Add<QLabel>("OffTimeout", "Turn turbo mode &off after:");
  TKelmaSpinEdit* edOffTimeout = Add<TKelmaSpinEdit>("edOffTimeout");
  QLabel* OffTimeoutUnit = Add<QLabel>("OffTimeoutUnit", "sec.");
};

}  // namespace salvent
