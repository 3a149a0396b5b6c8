#include "ui/transactions/dialogs/PacketFirmDialog.h"

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {

TdlgPacketFirmTE::TdlgPacketFirmTE(const TTransDialogArgs& args, bool TTradingOptions::* nameOption)
    : TdlgBaseTE(args), fNameOption(nameOption) {
  Ok->setText("OK");
  Cancel->setText("Close");
  SetBoldValues({edFirm});
}

void TdlgPacketFirmTE::FormCreate() {
  const bool packet = Mode() == dmPacket;
  Firm->setVisible(!packet);
  edFirm->setVisible(!packet);
  frmFirm->setVisible(packet);
  TdlgBaseTE::FormCreate();
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
}

void TdlgPacketFirmTE::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  if (Mode() == dmPacket) return;
  fFirmId = VarToStr(params.Get("FIRMID"));
  edFirm->setText(FirmShownName(*Store(), fFirmId, Settings().Profile().*fNameOption));
}

void TdlgPacketFirmTE::GatherParams(TVynParams& params) {
  if (Mode() != dmPacket) params.Add("FIRMID", fFirmId);
  TdlgBaseTE::GatherParams(params);
}

}  // namespace salvent
