#include "ui/transactions/dialogs/OneOrderDialog.h"

namespace salvent {
namespace {

constexpr int MaxOrderNoLength = 12;
constexpr int CaptionWidthInDigits = 34;

}  // namespace

TdlgOneOrder::TdlgOneOrder(QObject* owner) : TdlgBaseOkCancel(owner) {
  SetCaption("Get Order Information");
  edOrderNo->SetFormat(nefInteger);
  edOrderNo->SetMaxLength(MaxOrderNoLength);
  edOrderNo->SetOptions(edOrderNo->Options() + neoNoSpin);
  // Wide enough for the caption, which is longer than what the dialog asks.
  SetLayout(MinWidth(Column{Field(OrderNo, Width(edOrderNo, 14)), Buttons{Ok, Cancel}}, CaptionWidthInDigits));
}

void TdlgOneOrder::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  Ok->setEnabled(edOrderNo->IsPositive());
}

}  // namespace salvent
