#pragma once

#include <array>
#include <memory>
#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "risk/whatif/RiskDialog.h"
#include "store/tables/VynTable.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/controls/vyngrid/VynGrid.h"

namespace salvent {

class TRMCalculator;
struct TAssetsTable;

/// How a computed single limit is made up, laid out in three tables: the components by asset of each account, the
/// discounts of the spread groups, and the extra effects, each with its totals.
class TRMDisplaySet {
public:
  /// The names of the assets come from `assets`, which may lack a row.
  TRMDisplaySet(TRMCalculator& calculator, const TAssetsTable& assets);
  ~TRMDisplaySet();

  TVynTable& Assets() { return *fAssets; }
  TVynTable& Groups() { return *fGroups; }
  TVynTable& Extras() { return *fExtras; }
  /// The single limit that the components add up to.
  double Total() const { return fTotal; }

private:
  void FillAccount(TRMCalculator& calculator, const QString& account);
  QString AssetName(const QString& code) const;

  const TAssetsTable& fAssetsTable;
  std::unique_ptr<TVynTable> fAssets;
  std::unique_ptr<TVynTable> fGroups;
  std::unique_ptr<TVynTable> fExtras;
  double fTotalAssets = 0;
  double fTotalGroups = 0;
  double fTotalExtras = 0;
  double fTotal = 0;
};

/// "Single Limit Components": what the single limit of a firm's bank account is made of, asset by asset, with the
/// discounts of its spread groups and the engine's own effects. It can be saved to a delimited text file.
class TdlgDisplayUTL : public TdlgRiskBase {
  Q_OBJECT

public:
  explicit TdlgDisplayUTL(const TTransDialogArgs& args);
  ~TdlgDisplayUTL() override;

  static bool MultipleCopiesAllowed() { return false; }

  void UpdateActions() override;
  /// Writes the tables in the file: with a tab between the fields, or the list separator with `csv`.
  void SaveTo(const QString& fileName, bool csv) const;

protected:
  void BeforeDestruction() override;

private:
  void Populate();
  void SaveToFileExecute();
  /// The grids' columns, their order and the widths that the user gave them, kept with the dialog's place.
  void SaveGrids() const;
  void LoadGrids();
  /// Each grid with the name of the element that keeps its columns.
  std::array<std::pair<TVynGrid*, QString>, 3> GridNodes() const {
    return {{{grAssets, "AssetsColumns"}, {grGroups, "GroupsColumns"}, {grExtras, "ExtrasColumns"}}};
  }

  QLabel* Assets = Add<QLabel>("Assets", "Components by asset:");
  TVynGrid* grAssets = Add<TVynGrid>("grAssets");
  QLabel* Groups = Add<QLabel>("Groups", "Interproduct spread discounts:");
  TVynGrid* grGroups = Add<TVynGrid>("grGroups");
  QLabel* Extras = Add<QLabel>("Extras", "Extra effects:");
  TVynGrid* grExtras = Add<TVynGrid>("grExtras");
  QLabel* Total = Add<QLabel>("Total", "Overall:");
  QLineEdit* edTotal = MakeResultEdit(Add<QLineEdit>("edTotal"));
  QPushButton* btnCalculate = AddButton("btnCalculate", "Calculate (F9)");
  QPushButton* btnSave = AddButton("btnSave", "Save All to File...");
  TKelmaSaveDialog* SaveDialog = Add<TKelmaSaveDialog>("SaveDialog");
  TAction* SaveToFile;

  std::unique_ptr<TRMDisplaySet> fDisplaySet;
  QString fBankAcc;
  bool fIsDirty = false;
};

}  // namespace salvent
