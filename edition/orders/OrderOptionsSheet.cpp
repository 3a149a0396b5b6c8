#include "edition/orders/OrderOptionsSheet.h"

#include "foundation/translation/Texts.h"
#include "market/settings/CXSettings.h"

namespace salvent {
namespace {

constexpr int LongestTimeout = 24 * 60 * 60;
constexpr TText NoTimeout{"NoTurboTimeout", "Never"};
constexpr TText SheetTitle{"OrderOptions", "SheetTitle", "Orders"};

void SetUpTimeout(QSpinBox* edit) {
  edit->setRange(0, LongestTimeout);
  // Zero switches the step off.
  edit->setSpecialValueText(NoTimeout());
  edit->setAlignment(Qt::AlignRight);
}

}  // namespace

TfrOrderOptions::TfrOrderOptions(QWidget* owner) : TfrBase(owner) {
  setWindowTitle(SheetTitle());
  SetUpTimeout(edLockTimeout);
  SetUpTimeout(edOffTimeout);
  SetLayout(Column{CloseOnSuccess, DualOrderDialogs, Indent(ShowQuantityFirst), Stretch()});
  Inside(Turbo, Grid{{LockTimeout, Width(edLockTimeout, 7), LockTimeoutUnit, Stretch()},
                     {OffTimeout, Width(edOffTimeout, 7), OffTimeoutUnit, Stretch()}});
  LockTimeout->setBuddy(edLockTimeout);
  OffTimeout->setBuddy(edOffTimeout);
  WhenChanged({DualOrderDialogs}, [this] { ShowQuantityFirst->setEnabled(DualOrderDialogs->isChecked()); });
}

void TfrOrderOptions::InitSheet() {
  const TCXOptions& options = CXProfile();
  CloseOnSuccess->setChecked(options.CloseOnSuccess);
  DualOrderDialogs->setChecked(options.DualOrderDialogs);
  ShowQuantityFirst->setChecked(options.ShowQuantityFirst);
  ShowQuantityFirst->setEnabled(DualOrderDialogs->isChecked());
  edLockTimeout->setValue(options.TurboModeLockTimeout);
  edOffTimeout->setValue(options.TurboModeOffTimeout);
}

void TfrOrderOptions::SaveSheet() {
  TCXOptions& options = CXProfile();
  options.CloseOnSuccess = CloseOnSuccess->isChecked();
  options.DualOrderDialogs = DualOrderDialogs->isChecked();
  options.ShowQuantityFirst = ShowQuantityFirst->isChecked();
  options.TurboModeLockTimeout = edLockTimeout->value();
  options.TurboModeOffTimeout = edOffTimeout->value();
}

}  // namespace salvent
