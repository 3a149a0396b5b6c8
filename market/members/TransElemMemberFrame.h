#pragma once

#include <QLabel>

#include "store/views/VynView.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TUserFirmJunction;
class TfrmTransElemCalcProvision;

/// The member for whom an administrator enters a transaction: the firm is chosen, and its preferred user, which
/// USERFIRMID names, is shown and may be changed when the firm has several. Only administrators see it.
class TfrmTransElemMember : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemMember(QWidget* owner);
  ~TfrmTransElemMember() override;

  /// While liquidation netting is on, a repeated transaction keeps its member whatever the firm filter says.
  static inline bool AllowMemberRepeating = false;

  TVynLookupCombo* FirmLookup() const { return lcFirm; }
  TVynLookupCombo* UserLookup() const { return lcUser; }
  /// Empty while none is chosen.
  QString FirmID() const { return VarToStr(lcFirm->KeyValue()); }
  QString UserID() const { return VarToStr(lcUser->KeyValue()); }
  /// The firm that the transaction is entered for: the chosen member, or while none is, the central counterparty that
  /// a liquidation-netting order names.
  QString EnteringFirmID() const { return FirmID().isEmpty() ? fNettingFirm : FirmID(); }

  void InitializeColors() override;
  void DisplayParams(TVynParams& params) override;
  void FinalizeControls() override;
  void GatherParams(TVynParams& params) override;
  void InitializeControls() override;
  void SettingsChanged() override;
  bool InputAccepted() const override;
  bool Validate(TVynParams& params) override;
  bool CanShow() override;

  QString ParamName = "USERFIRMID";
  /// What CanShow() says when an accepting dialog finds no firm.
  QString NoCpFirmMain;
  QString NoCpFirmText;

protected:
  QLabel* Member = Add<QLabel>("Member", "Member:");
  TVynLookupCombo* lcFirm = Add<TVynLookupCombo>("lcFirm");
  QLabel* User = Add<QLabel>("User", "User:");
  QLabel* txUser = Add<QLabel>("txUser");
  TVynLookupCombo* lcUser = Add<TVynLookupCombo>("lcUser");

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void InitFirmLookup();
  void DoneFirmLookup();
  void InitUserLookup();
  void DoneUserLookup();
  void ShowUserName();
  void ShowUserLink(bool link);
  void FirmChange();
  void UserChange();
  void UserClick();
  bool Shown() const;
  TUserFirmJunction* BrokerJoin() const;

  bool fChangeHandler = false;
  TUserFirmJunction* fJunction = nullptr;
  TfrmTransElemCalcProvision* fCalcProvisionFrame = nullptr;
  TVynViewPtr fFirms;
  TVynViewPtr fUsers;
  /// The central counterparty that a liquidation-netting order names in place of a member's user; it stands for the
  /// member until one is chosen.
  QString fNettingFirm;
};

}  // namespace salvent
