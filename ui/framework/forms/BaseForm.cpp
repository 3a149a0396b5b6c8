#include "ui/framework/forms/BaseForm.h"

#include "ui/toolkit/forms/Localization.h"

namespace salvent {

void TfmBase::Localize() {
  LocalizeContainer(*this, TForm::staticMetaObject);
}

}  // namespace salvent
