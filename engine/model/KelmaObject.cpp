#include "engine/model/KelmaObject.h"

namespace salvent {

void TKelmaObject::SetCaption(const QString& text) {
  if (text == Caption) return;
  Description = text.section(QChar(), 1);
  Caption = text.section(QChar(), 0, 0);
}

}  // namespace salvent
