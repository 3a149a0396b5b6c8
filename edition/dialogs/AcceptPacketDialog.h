#pragma once

#include <QLabel>
#include <QPointer>

#include "store/views/VynView.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/frames/TransElemTrdAccGroupFrame.h"
#include "ui/transactions/packets/BaseAcceptPacketDialog.h"

namespace salvent {

class TDefaultAccount;
class TUserFirmJunction;

/// Turns the received negotiated deals marked in a table window into a packet of deals that accept them. The accepting
/// deals are entered by one trader: an administrator chooses among the users of the firm that the main window's firm
/// filter names, anyone else enters them in the own name. Where deals name no client, each one takes the default
/// trading account of that firm.
class TdlgAcceptPacket : public TdlgBaseAcceptPacket {
  Q_OBJECT

public:
  explicit TdlgAcceptPacket(const TTransDialogArgs& args);

  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

  /// The user who enters the accepting deals when the trader list has no choice; empty while there is none.
  const QString& UserID() const { return fUserID; }

protected:
  void FormCreate() override;
  void BeforeDestruction() override;
  bool CanShow() override;

  TfrmTransElemTrdAccGroup* frmTrdAcc = Add<TfrmTransElemTrdAccGroup>("frmTrdAcc");
  QWidget* TraderPanel = Add<QWidget>("TraderPanel");
  QLabel* Trader = Add<QLabel>("Trader", "Trader:");
  TVynLookupCombo* lcTrader = Add<TVynLookupCombo>("lcTrader");

private:
  /// The firm that the main window's firm filter names; empty while it is off.
  static QString FilteredFirm();
  bool ClientCodes() const;
  /// The junction while it is the main window's.
  TUserFirmJunction* Junction() const;
  /// The trading accounts offered follow the firm of the trader chosen, where no filter fixes the firm.
  void TraderChanged();

  QPointer<TDefaultAccount> Account;
  QString fUserID;
  QString fNoCpFirmText;
  QString fNoCpFirmMain;
  TUserFirmJunction* fJunction = nullptr;
  /// Handed out by the junction to an administrator, else the dialog's own list of the user.
  TVynViewPtr fTraders;
};

}  // namespace salvent
