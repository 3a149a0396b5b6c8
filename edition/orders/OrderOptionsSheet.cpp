#include "edition/orders/OrderOptionsSheet.h"

#include <QEvent>

#include "foundation/translation/Texts.h"
#include "market/settings/CXSettings.h"
#include "ui/toolkit/forms/Form.h"

namespace salvent {
namespace {

constexpr int LongestTimeout = 24 * 60 * 60;
constexpr TText NoTimeout{"NoTurboTimeout", "Never"};

void SetUpTimeout(QSpinBox* edit, int seconds) {
  edit->setRange(0, LongestTimeout);
  // Zero switches the step off.
  edit->setSpecialValueText(NoTimeout());
  edit->setAlignment(Qt::AlignRight);
  edit->setValue(seconds);
}

}  // namespace

TfrOrderOptions::TfrOrderOptions(TForm& setupDialog) : TfrBase(nullptr), fDialog(setupDialog) {
  setWindowTitle("Orders");
  const TCXOptions& options = CXProfile();
  CloseOnSuccess->setChecked(options.CloseOnSuccess);
  DualOrderDialogs->setChecked(options.DualOrderDialogs);
  ShowQuantityFirst->setChecked(options.ShowQuantityFirst);
  SetUpTimeout(edLockTimeout, options.TurboModeLockTimeout);
  SetUpTimeout(edOffTimeout, options.TurboModeOffTimeout);
  SetLayout(Column{CloseOnSuccess, DualOrderDialogs, Indent(ShowQuantityFirst), Stretch()});
  Inside(Turbo, Grid{{LockTimeout, Width(edLockTimeout, 7), LockTimeoutUnit, Stretch()},
                     {OffTimeout, Width(edOffTimeout, 7), OffTimeoutUnit, Stretch()}});
  LockTimeout->setBuddy(edLockTimeout);
  OffTimeout->setBuddy(edOffTimeout);
  WhenChanged({DualOrderDialogs}, [this] { ShowQuantityFirst->setEnabled(DualOrderDialogs->isChecked()); });
  ShowQuantityFirst->setEnabled(DualOrderDialogs->isChecked());
  // The dialog hides before its owner applies the options and tells the windows of them.
  fDialog.installEventFilter(this);
}

bool TfrOrderOptions::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &fDialog && event->type() == QEvent::Hide && fDialog.ModalResult() == mrOk) Save();
  return TfrBase::eventFilter(watched, event);
}

void TfrOrderOptions::Save() {
  TCXOptions& options = CXProfile();
  options.CloseOnSuccess = CloseOnSuccess->isChecked();
  options.DualOrderDialogs = DualOrderDialogs->isChecked();
  options.ShowQuantityFirst = ShowQuantityFirst->isChecked();
  options.TurboModeLockTimeout = edLockTimeout->value();
  options.TurboModeOffTimeout = edOffTimeout->value();
}

}  // namespace salvent
