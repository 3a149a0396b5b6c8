#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include "ui/framework/forms/BaseFrame.h"

namespace salvent {

class TForm;

/// The page of the preferences dialog with the currency market's options of the order dialogs, and the timeouts of the
/// order book's turbo mode, which go on the page of advanced options. It takes the profile's values when it is made,
/// and gives them back when the dialog closes with OK.
class TfrOrderOptions : public TfrBase {
  Q_OBJECT

public:
  explicit TfrOrderOptions(TForm& setupDialog);

  /// For the page of advanced options.
  QGroupBox* TurboOptions() const { return Turbo; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Save();

  QCheckBox* CloseOnSuccess = Add<QCheckBox>("CloseOnSuccess", "&Close the order dialog after a successful order");
  QCheckBox* DualOrderDialogs = Add<QCheckBox>("DualOrderDialogs", "Enter orders in &two-sided dialogs");
  QCheckBox* ShowQuantityFirst =
      Add<QCheckBox>("ShowQuantityFirst", "Show the &quantity above the price in two-sided dialogs");
  QGroupBox* Turbo = Add<QGroupBox>("Turbo", "Turbo mode of the order books");
  QLabel* LockTimeout = Add<QLabel>("LockTimeout", "&Lock the book after no input for:");
  QSpinBox* edLockTimeout = Add<QSpinBox>("edLockTimeout");
  QLabel* LockTimeoutUnit = Add<QLabel>("LockTimeoutUnit", "sec.");
  QLabel* OffTimeout = Add<QLabel>("OffTimeout", "Turn turbo mode &off after:");
  QSpinBox* edOffTimeout = Add<QSpinBox>("edOffTimeout");
  QLabel* OffTimeoutUnit = Add<QLabel>("OffTimeoutUnit", "sec.");

  TForm& fDialog;
};

}  // namespace salvent
