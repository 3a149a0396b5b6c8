#pragma once

#include <vector>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>

#include "ui/transactions/frames/TransElemMBISecFrame.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

/// Changes the permissions of a firm or a user on the market or a part of it. The permissions are bits, one check box
/// each; the dialog shows those that the exchange holds for the object chosen, and sends the new set as PERMISSION.
class TdlgFirmUserPerms : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgFirmUserPerms(const TTransDialogArgs& args);

  static void BeforeExecute(TVynParams& params) { CheckSecUniq(params); }

  void GatherParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;

  /// The permissions as bits, bit i being the box i.
  std::uint32_t PermsCode() const;
  int PermsLength() const { return fPermsLength; }
  const std::vector<QCheckBox*>& PermBoxes() const { return fBoxes; }

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;

private:
  void ShowPermsCode(std::uint32_t code);
  void UpdatePermsCode();
  void UpdatePermsLength();
  void DisablePerms(int from, int to);
  void LayOutBoxes();

  TfrmTransElemIdMBISec* frmSec = Add<TfrmTransElemIdMBISec>("frmSec");
  QGroupBox* Perms = Add<QGroupBox>("Perms", "Permissions");
  QGridLayout* fGrid = nullptr;
  std::vector<QCheckBox*> fBoxes;
  int fPermsLength = 0;
  bool fPermsAsInt = false;
};

}  // namespace salvent
