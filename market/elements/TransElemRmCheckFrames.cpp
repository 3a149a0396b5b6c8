#include "market/elements/TransElemRmCheckFrames.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaMessage.h"
#include "settings/access/AccessManager.h"

namespace salvent {
namespace {

constexpr char FlagsName[] = "RMCHECKFLAGS";
/// The user type that may relax the risk checks.
constexpr std::uint32_t RmCheckUserType = 0x10000000;

constexpr char AllChecks[] = " ";
constexpr char NoSingleLimitCheck[] = "U";
constexpr char NoLimitChecks[] = "C";

}  // namespace

bool HasRmCheckFlags(const TdlgBaseTE& dialog, const QString& transaction) {
  const TKelmaMessage* message = dialog.Manager() ? dialog.Manager()->FindTransaction(transaction) : nullptr;
  return message && message->Input.Find(FlagsName);
}

TfrmTransElemRmCheck::TfrmTransElemRmCheck(QWidget* owner) : TfrmBaseTransElem(owner) {
  RmCheckFlag->setToolTip("Do not check Single Limit");
  SetLayout(Field(nullptr, RmCheckFlag));
}

QString TfrmTransElemRmCheck::GetTransactionName() const {
  return TransactionName.isEmpty() ? Dialog()->TransactionName : TransactionName;
}

void TfrmTransElemRmCheck::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  const TdlgBaseTE& dialog = *Dialog();
  const TDialogMode mode = dialog.Mode();
  fOffered = (mode == dmEnter || mode == dmEdit || mode == dmAccept || mode == dmCpEdit) &&
             (AccessManager().UserType() & RmCheckUserType) != 0 && HasRmCheckFlags(dialog, GetTransactionName());
  setVisible(fOffered);
}

void TfrmTransElemRmCheck::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  // Every display starts with all the checks on.
  if (fOffered) RmCheckFlag->setChecked(false);
}

void TfrmTransElemRmCheck::AfterDisplayParams() {
  TfrmBaseTransElem::AfterDisplayParams();
  RestoreParams();
}

void TfrmTransElemRmCheck::RestoreParams() {
  TdlgBaseTE& dialog = *Dialog();
  if (!fOffered || dialog.Mode() != dmEdit || !dialog.OriginalParams()) return;
  TVynParams original = *dialog.OriginalParams();
  original.Put(FlagsName, NoSingleLimitCheck);
  dialog.SetCopyOfParams(std::move(original));
}

void TfrmTransElemRmCheck::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (fOffered) params.Put(FlagsName, RmCheckFlag->isChecked() ? NoSingleLimitCheck : AllChecks);
}

TfrmTransElemRmCheckTransfer::TfrmTransElemRmCheckTransfer(QWidget* owner) : TfrmBaseTransElem(owner) {
  SetLayout(Column{Field(nullptr, DontCheckSL), Field(nullptr, DontCheckAll)});
  for (QCheckBox* box : {DontCheckSL, DontCheckAll}) {
    On(box, &QCheckBox::clicked, [this, box] { DontCheckAllClick(box); });
  }
}

QString TfrmTransElemRmCheckTransfer::GetTransactionName() const {
  return TransactionName.isEmpty() ? Dialog()->TransactionName : TransactionName;
}

void TfrmTransElemRmCheckTransfer::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  fOffered = HasRmCheckFlags(*Dialog(), GetTransactionName());
  setVisible(fOffered);
}

void TfrmTransElemRmCheckTransfer::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  SetEnabled(FrameEnabled());
  if (!FrameEnabled()) SetChecks(false, false);
}

void TfrmTransElemRmCheckTransfer::SetChecks(bool singleLimit, bool all) {
  fChecking = true;
  DontCheckSL->setChecked(singleLimit);
  DontCheckAll->setChecked(all);
  fChecking = false;
}

void TfrmTransElemRmCheckTransfer::DontCheckAllClick(QCheckBox* sender) {
  if (fChecking || !sender->isChecked()) return;
  // The two ways of skipping checks exclude each other.
  if (sender == DontCheckSL)
    SetChecks(true, false);
  else
    SetChecks(false, true);
}

void TfrmTransElemRmCheckTransfer::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  if (!fOffered) return;
  const QString flags = VarToStr(params.Get(FlagsName));
  const QChar flag = flags.isEmpty() ? QChar() : flags.front();
  SetChecks(flag == u'U', flag == u'C');
}

void TfrmTransElemRmCheckTransfer::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  params.Put("TRANSFERTYPE", Null).SetVisible(false);
  if (!fOffered) return;
  params.Put(FlagsName, DontCheckSL->isChecked()    ? NoSingleLimitCheck
                        : DontCheckAll->isChecked() ? NoLimitChecks
                                                    : AllChecks);
}

}  // namespace salvent
