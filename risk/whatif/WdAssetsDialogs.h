#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "risk/calculator/Wealth.h"
#include "risk/whatif/BaseVTDialog.h"

namespace salvent {

/// One currency of a bank account in the withdrawal estimates.
struct TCurrency {
  void SetMaximum(double value) {
    Maximum = value;
    IsError = false;
    if (Offered) Required = value;
  }
  void SetRequired(double value) {
    Required = value;
    Specified = true;
    Offered = false;
  }
  /// Asks for the whole maximum, as it stands whenever it is worked out again, until the user gives an amount.
  void OfferMaximum() {
    SetRequired(Maximum);
    Offered = true;
  }
  void SetSpecified(bool specified) {
    Specified = specified;
    Offered = false;
    if (!specified) Required = 0;
  }
  void SetCalced(double value) {
    Calced = value;
    IsError = false;
  }

  QString Asset;
  double Maximum = 0;   ///< The most that may be withdrawn in it.
  double Required = 0;  ///< What the user wants to withdraw.
  bool Specified = false;
  bool Offered = false;  ///< The required amount is the maximum that the dialog offered.
  double Calced = 0;     ///< What is left to withdraw after the others.
  bool IsError = false;  ///< The figure could not be worked out.
};

/// The amount that a currency can give: what the provision search of the order handler finds for it, capped by the
/// full pre-funding limit.
class TdlgWdAssetsBase : public TdlgBaseVT {
  Q_OBJECT

public:
  using TdlgBaseVT::TdlgBaseVT;

  const std::vector<TCurrency>& Currencies() const { return fCurrs; }

protected:
  /// The currencies of the chosen bank account, each with nothing worked out.
  void InitializeList();
  /// The handling of every provision search.
  TRMHandlingParams ProvisionParams() const;
  /// The most that full pre-funding leaves to withdraw of the currency, when it applies.
  std::optional<double> FullCoveredCap(const QString& currency) const;

  QCheckBox* IncludeT0Collateral = Add<QCheckBox>("IncludeT0Collateral", "Including T0 collateral");
  TTextNodeTree* vtCurrs = Add<TTextNodeTree>("vtCurrs");
  QLabel* Remarks = Add<QLabel>("Remarks");
  QPushButton* btnCalculate = AddButton("btnCalculate", "Calculate (F9)");

  std::vector<TCurrency> fCurrs;
  QString fBankAcc;
  bool fNeedToCalculate = false;
  bool fOverflow = false;

private:
  void InitializeColors() override;
};

/// "Calculation of Assets Withdrawal in Multiple Currencies": the user states what to withdraw in every currency of
/// the bank account but one, and learns what is then left to withdraw of that one; a negative figure must be paid in
/// first.
class TdlgWdAssetsMultipleCurrs : public TdlgWdAssetsBase {
  Q_OBJECT

public:
  explicit TdlgWdAssetsMultipleCurrs(const TTransDialogArgs& args);

  void UpdateActions() override;

protected:
  QString GetCellText(TTextNodeTree* tree, TTreeNode* node, int column, bool formatted) override;
  bool CanEditCell(TTextNodeTree* tree, TTreeNode* node, int column) override;
  void SetCellText(TTextNodeTree* tree, TTreeNode* node, int column, const QString& text) override;
  void BeforeDestruction() override;

private:
  void UpdateMaximum(bool discardWealth);
  void SetDefaultRequired();
  void DoCalculate();
  bool CalculateProvision(const QString& asset, double& amount, bool& isError);
  void ClearExecute();

  QGroupBox* Withdraw = Add<QGroupBox>("Withdraw", "Withdrawal in currencies");
  QLabel* Required = Add<QLabel>("Required", "Withdraw amounts:");
  QPushButton* btnClear = AddButton("btnClear", "Clear");

  bool fCalculated = false;
  bool fNeedToUpdateMaximum = false;
};

/// "Calculation of Assets Withdrawal in Single Currency": for each currency on its own, the most that may be withdrawn
/// in it alone.
class TdlgWdAssetsSingleCurr : public TdlgWdAssetsBase {
  Q_OBJECT

public:
  explicit TdlgWdAssetsSingleCurr(const TTransDialogArgs& args);

  void UpdateActions() override;

protected:
  QString GetCellText(TTextNodeTree* tree, TTreeNode* node, int column, bool formatted) override;

private:
  void CalculateMaximum();

  QLabel* Available = Add<QLabel>("Available", "Available withdraw amounts:");
};

/// "Positions by Currencies": the bank account's net holding of each of its currencies, over all its accounts.
class TdlgPosByCurr : public TdlgBaseVT {
  Q_OBJECT

public:
  explicit TdlgPosByCurr(const TTransDialogArgs& args);

  void UpdateActions() override;

  struct TCustomPosition {
    QString Asset;
    double Current = 0;
  };
  const std::vector<TCustomPosition>& Positions() const { return fPositions; }

protected:
  QString GetCellText(TTextNodeTree* tree, TTreeNode* node, int column, bool formatted) override;

private:
  void InitializeList();
  void CalculatePositions();

  QLabel* Available = Add<QLabel>("Available", "Positions by currencies:");
  TTextNodeTree* vtPos = Add<TTextNodeTree>("vtPos");
  QPushButton* btnCalculate = AddButton("btnCalculate", "Calculate (F9)");

  std::vector<TCustomPosition> fPositions;
  QString fBankAcc;
  bool fNeedToCalculate = false;
  bool fOverflow = false;
};

}  // namespace salvent
