#include "edition/orders/OrderOptionsSheet.h"

#include <QEvent>

#include "market/settings/CXSettings.h"
#include "ui/toolkit/forms/Form.h"

namespace salvent {

TfrOrderOptions::TfrOrderOptions(TForm& setupDialog) : TfrBase(nullptr), fDialog(setupDialog) {
  setWindowTitle("Orders");
  const TCXOptions& options = CXProfile();
  CloseOnSuccess->setChecked(options.CloseOnSuccess);
  DualOrderDialogs->setChecked(options.DualOrderDialogs);
  ShowQuantityFirst->setChecked(options.ShowQuantityFirst);
  SetLayout(Column{CloseOnSuccess, DualOrderDialogs, Indent(ShowQuantityFirst), Stretch()});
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
}

}  // namespace salvent
