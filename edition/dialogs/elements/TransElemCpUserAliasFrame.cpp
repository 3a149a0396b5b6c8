#include "edition/dialogs/elements/TransElemCpUserAliasFrame.h"

#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"

namespace salvent {
namespace {

constexpr char AliasName[] = "CPUSERALIAS";
constexpr int MaxAliasLength = 12;

}  // namespace

TfrmTransElemCpUserAlias::TfrmTransElemCpUserAlias(QWidget* owner) : TfrmBaseTransElem(owner) {
  TTextLimit::Set(edCpUserAlias, MaxAliasLength);
  SetLayout(Field(CpUserAlias, Width(edCpUserAlias, MaxAliasLength)));
}

bool TfrmTransElemCpUserAlias::Supported() const {
  return Dialog()->Mode() != dmAccept && Dialog()->HasTransactionField(AliasName);
}

void TfrmTransElemCpUserAlias::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  const TDialogMode mode = Dialog()->Mode();
  const bool enabled = FrameEnabled() && (mode == dmEnter || mode == dmEdit || mode == dmCpEdit || mode == dmPacket);
  SetEnabled(enabled);
  if (!enabled) edCpUserAlias->clear();
}

void TfrmTransElemCpUserAlias::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  UpdateEnabledState();
}

void TfrmTransElemCpUserAlias::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  // A disabled element stays empty.
  if (Enabled()) LocalizeControlText(edCpUserAlias, VarToStr(params.Get(AliasName)));
}

void TfrmTransElemCpUserAlias::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (const QString alias = TTextLimit::Value(edCpUserAlias->text()); !alias.isEmpty()) params.Add(AliasName, alias);
}

}  // namespace salvent
