#pragma once

#include <QLabel>
#include <QTimer>

#include "store/model/VynPointer.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

/// Lists the address ranges from which a firm or a user may connect, and adds, changes and deletes them.
class TdlgIpAddr : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgIpAddr(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "OPR_SET_IPADDR"; }

  void UpdateActions() override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  bool Confirm(const TVynParams& params) override;
  void OnTransactionExecuted(TKelmaJob& job) override;

private:
  TVynTable* Addresses() const;
  void UpdateIpAddr();
  void EditAddress(bool modify);
  void DeleteClick();
  /// What every request of the dialog begins with.
  TVynParams Target(QChar action) const;

  QLabel* Id = Add<QLabel>("Id", "Firm:|Trader:");
  /// The firm or the user as the profile lists them; the requests name fId.
  QLabel* edId = Add<QLabel>("edId");
  QLabel* PermAddr = Add<QLabel>("PermAddr", "Permitted addresses:");
  TVynGrid* IpAddr = Add<TVynGrid>("IpAddr");
  QPushButton* btAdd = AddButton("Add", "&Add...");
  QPushButton* btModify = AddButton("Modify", "&Modify...");
  QPushButton* btDelete = AddButton("Delete", "&Delete");
  QTimer* GWDelayTimer = Add<QTimer>("GWDelayTimer");

  bool fUserIdMode = false;
  QString fId;
  TVynPointer<TVynColumn> cExternalIp;
};

}  // namespace salvent
