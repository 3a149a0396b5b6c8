#include "edition/dialogs/elements/TransElemIDSwitcherFrame.h"

#include "market/members/TransElemMemberFrame.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/ClickableText.h"
#include "ui/transactions/frames/TransElemCpFirmFrame.h"

namespace salvent {
namespace {

const QColor LinkColor{0x00, 0x00, 0xFF};

}  // namespace

TfrmTransElemIDSwitcher::TfrmTransElemIDSwitcher(QWidget* owner) : TfrmBaseTransElem(owner) {
  SwitchID->setToolTip("Switch between member ID and counterparty ID");
  SetLayout(Field(nullptr, SwitchID));
  MakeClickable(SwitchID, [this] { SwitchIDClick(); }, [this] { return isEnabled(); });
}

void TfrmTransElemIDSwitcher::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  const TdlgBaseTE& dialog = *Dialog();
  fMemberFrame = dialog.FindFrame<TfrmTransElemMember>();
  fCpFirmFrame = dialog.FindFrame<TfrmTransElemCpFirm>();
  SetTextColor(SwitchID, LinkColor);
  const TDialogMode mode = dialog.Mode();
  setVisible(fMemberFrame && OwnVisible(fMemberFrame) && fCpFirmFrame && OwnVisible(fCpFirmFrame) &&
             (mode == dmEnter || mode == dmPacket));
  UpdateEnabledState();
}

void TfrmTransElemIDSwitcher::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  SetEnabled(OwnVisible(this) && FrameEnabled() && fMemberFrame && fMemberFrame->FirmLookup()->CurrentRow() &&
             fCpFirmFrame && fCpFirmFrame->Lookup()->CurrentRow());
}

void TfrmTransElemIDSwitcher::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (frame && (frame == fMemberFrame || frame == fCpFirmFrame)) UpdateEnabledState();
}

void TfrmTransElemIDSwitcher::SwitchIDClick() {
  if (!fMemberFrame || !fCpFirmFrame || !isEnabled()) return;
  const Variant member = fMemberFrame->FirmLookup()->KeyValue();
  const Variant counterparty = fCpFirmFrame->Lookup()->KeyValue();
  fMemberFrame->FirmLookup()->SetKeyValue(counterparty);
  fCpFirmFrame->Lookup()->SetKeyValue(member);
}

}  // namespace salvent
