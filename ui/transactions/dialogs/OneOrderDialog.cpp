#include "ui/transactions/dialogs/OneOrderDialog.h"

namespace salvent {
namespace {

constexpr int MaxOrderNoLength = 12;

}  // namespace

TdlgOneOrder::TdlgOneOrder(QObject* owner) : TdlgBaseOkCancel(owner) {
  SetCaption("Get Order Information");
  edOrderNo->SetFormat(nefInteger);
  edOrderNo->SetMaxLength(MaxOrderNoLength);
  edOrderNo->SetOptions(edOrderNo->Options() + neoNoSpin);
  SetLayout(Column{Field(OrderNo, Width(edOrderNo, 14)), Buttons{Ok, Cancel}});
}

void TdlgOneOrder::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  Ok->setEnabled(edOrderNo->IsPositive());
}

}  // namespace salvent
