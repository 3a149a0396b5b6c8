#include "market/members/TransElemCalcProvisionFrame.h"

#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

constexpr QChar ProvisionStatus = u'C';

}  // namespace

TfrmTransElemCalcProvision::TfrmTransElemCalcProvision(QWidget* owner) : TfrmBaseTransElem(owner) {
  SetLayout(Field(nullptr, CalcProvision));
}

void TfrmTransElemCalcProvision::InitializeControls() {
  const bool administrator = IsAdministrator();
  setVisible(administrator && Dialog()->Mode() == dmPacket);
  TfrmBaseTransElem::InitializeControls();
}

void TfrmTransElemCalcProvision::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  if (!OwnVisible(this)) return;
  const Variant status = params.Get("SYS_ENTRYSTATUS");
  CalcProvision->setChecked(status.IsString() && VarToStr(status).startsWith(ProvisionStatus));
}

void TfrmTransElemCalcProvision::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (OwnVisible(this) && CalcProvision->isChecked()) params.Put("SYS_ENTRYSTATUS", QString(ProvisionStatus));
}

}  // namespace salvent
