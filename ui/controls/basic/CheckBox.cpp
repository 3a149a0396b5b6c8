#include "ui/controls/basic/CheckBox.h"

#include <QStyleOptionButton>

namespace salvent {

TCheckBoxState TKelmaCheckBox::State() const {
  if (isChecked()) return cbChecked;
  return fGrayed ? cbGrayed : cbUnchecked;
}

void TKelmaCheckBox::SetState(TCheckBoxState state) {
  const bool wasChecked = isChecked();
  fGrayed = state == cbGrayed;
  setChecked(state == cbChecked);
  update();
  if (state == cbGrayed && !wasChecked) Q_EMIT toggled(false);
}

void TKelmaCheckBox::checkStateSet() {
  if (isChecked()) fGrayed = false;
  QCheckBox::checkStateSet();
}

void TKelmaCheckBox::nextCheckState() {
  fGrayed = false;
  QCheckBox::nextCheckState();
}

void TKelmaCheckBox::initStyleOption(QStyleOptionButton* option) const {
  QCheckBox::initStyleOption(option);
  if (State() == cbGrayed) option->state = (option->state & ~QStyle::State_Off) | QStyle::State_NoChange;
}

}  // namespace salvent
