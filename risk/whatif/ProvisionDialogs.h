#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include "risk/whatif/RiskDialog.h"
#include "store/import/ImportTypes.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {

class IPositionFutures;

/// The collateral that a bank account needs for its settlements from tomorrow on, without the collateral it holds.
class TdlgTOMProvision : public TdlgRiskBase {
  Q_OBJECT

public:
  explicit TdlgTOMProvision(const TTransDialogArgs& args);

  void UpdateActions() override;

private:
  void CalculatePositions();

  QLabel* TOM = Add<QLabel>("TOM", "TOM provision:");
  QLineEdit* lbTOM = MakeResultEdit(Add<QLineEdit>("lbTOM", "not calculated"));
  QPushButton* btnCalculate = AddButton("btnCalculate", "Calculate (F9)");

  QString fBankAcc;  ///< Of the last calculation that was asked for.
  bool fNeedToCalculate = false;
  bool fOverflow = false;
};

/// The single limit of a bank account once the market-risk discounts of some assets are those of a file that the
/// user loads: a line of ASSET, DISCOUNT1, DISCOUNT2 and DISCOUNT3 for each, in percent of the central rate.
class TdlgRiskChangeProvision : public TdlgRiskBase, private IVynTextImporter {
  Q_OBJECT

public:
  explicit TdlgRiskChangeProvision(const TTransDialogArgs& args);

  void UpdateActions() override;
  void LoadFromFile(const QString& fileName);

protected:
  void FormCreate() override;

private:
  void BeforeLoading(const TImportColumns& columns) override;
  void RecordLoaded(TVynRecord* row) override;
  bool NullsAllowed(const TVynColumn*) override { return false; }
  void DoCalculate();

  QLabel* FileName = Add<QLabel>("FileName", "Risk-parameters file:");
  QLineEdit* edFileName = Add<QLineEdit>("edFileName", "< not loaded >");
  QPushButton* BrowseFile = AddButton("BrowseFile", "Browse...");
  QLabel* Provision = Add<QLabel>("Provision", "Collateral:");
  QLineEdit* lbProvision = MakeResultEdit(Add<QLineEdit>("lbProvision"));
  QPushButton* btnCalculate = AddButton("btnCalculate", "Calculate (F9)");
  TKelmaOpenDialog* OpenDialog = Add<TKelmaOpenDialog>("OpenDialog");

  TVynTable* fCustomRiskParams = nullptr;
  QSet<QString> fKnownAssets;  ///< Of the domain, while a file is read.
  QString fBankAcc;
  QString sNotCalculated;
  QString sNotLoaded;
  bool fRiskParamsLoaded = false;
  bool fNeedToCalculate = false;
};

/// The positions of a firm by settlement date. While it is open, the firm's risk positions stay loaded, so that each
/// row shows the day's balance.
class TfrBrowsePosBySettle : public TfrBaseBrowse {
  Q_OBJECT

public:
  using TfrBaseBrowse::TfrBaseBrowse;

  void SetViewID(std::int64_t id) override;

private:
  std::shared_ptr<IPositionFutures> fRmPosnFuture;
};

}  // namespace salvent
