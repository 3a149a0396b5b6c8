#pragma once

#include <QLabel>
#include <QLineEdit>

#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

/// Picks a trading account, and nothing else: no firm, no bank account, no input requirement.
class TfrmTransElemTrdAccJust : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemTrdAccJust(QWidget* owner);

  const QString& TrdAccFilter() const { return fTrdAccFilter; }
  void SetTrdAccFilter(const QString& filter);
  void DisplayDefaults(bool clear);

  TVynLookupCombo* Lookup() const { return lcTrdAcc; }

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  void BoardChanged(TVynRecord* boardRow) override;
  void ValueSetChanged(bool used, TValueSetTypes types) override;

  QString TrdAccName = "ACCOUNT";
  bool NoDefaults = false;

protected:
  QLabel* TrdAcc = Add<QLabel>("TrdAcc", "Trading account:");
  TVynLookupCombo* lcTrdAcc = Add<TVynLookupCombo>("lcTrdAcc");

private:
  QString fTrdAccFilter;
};

/// The position tag, the currency and the bank account of a limit or position transaction.
class TfrmTransElemBankAccId : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemBankAccId(QWidget* owner);

  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;

protected:
  QLabel* Tagg = Add<QLabel>("Tagg", "Position:");
  QLineEdit* edTag = Add<QLineEdit>("edTag");
  QLabel* CurrCode = Add<QLabel>("CurrCode", "Currency:");
  QLineEdit* edCurrCode = Add<QLineEdit>("edCurrCode");
  QLabel* BankAccId = Add<QLabel>("BankAccId", "${Bankacc} account:");
  QLineEdit* edBankAccId = Add<QLineEdit>("edBankAccId");
};

/// Picks one trader, the user of a withdrawal's orders or deals.
class TfrmTransElemTrader : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemTrader(QWidget* owner);

  TVynLookupCombo* Lookup() const { return lcTrader; }

  void UpdateEnabledState() override;
  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;

  QString TraderIdName = "USERID";

protected:
  QLabel* Trader = Add<QLabel>("Trader", "Trader:");
  TVynLookupCombo* lcTrader = Add<TVynLookupCombo>("lcTrader");
};

}  // namespace salvent
