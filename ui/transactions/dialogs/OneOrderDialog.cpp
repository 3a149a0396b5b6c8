#include "ui/transactions/dialogs/OneOrderDialog.h"

#include "platform/Variant.h"
#include "store/criteria/VynParams.h"
#include "ui/controls/edits/Refusal.h"

namespace salvent {
namespace {

constexpr int MaxOrderNoLength = 12;

}  // namespace

TdlgOneOrder::TdlgOneOrder(QObject* owner) : TdlgBaseOkCancel(owner) {
  SetCaption("Get Order Information");
  edOrderNo->SetFormat(nefInteger);
  edOrderNo->SetMaxLength(MaxOrderNoLength);
  edOrderNo->SetOptions(edOrderNo->Options() + neoNoSpin);
  // Orders are numbered from 1: a zero is refused with the range of numbers, as a number too long is.
  edOrderNo->SetLeast(TNumberEditValue{1, 0});
  SetLayout(Column{Field(OrderNo, Width(edOrderNo, 14)), Buttons{Ok, Cancel}});
}

std::optional<std::int64_t> TdlgOneOrder::Ask(QObject* owner, const TVynParams& params) {
  const auto dialog = CreateOwned<TdlgOneOrder>(owner);
  const TVynParam* number = params.Find("ORDERNO");
  dialog->edOrderNo->setText(number ? VarToStr(number->Value()) : QString());
  dialog->edOrderNo->selectAll();
  if (dialog->ShowModal() != mrOk) return std::nullopt;
  return dialog->edOrderNo->AsInteger();
}

void TdlgOneOrder::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  Ok->setEnabled(edOrderNo->IsPositive());
}

bool TdlgOneOrder::KeyDown(const TKeyStroke& stroke) {
  return EnterGoesToRefusal(this, stroke) || EnterGoesToEmptyBox(this, stroke, edOrderNo) ||
         TdlgBaseOkCancel::KeyDown(stroke);
}

}  // namespace salvent
