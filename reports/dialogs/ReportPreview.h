#pragma once

#include <memory>
#include <set>

#include <QLabel>

#include "store/model/VynPointer.h"
#include "store/sync/SynchroTable.h"
#include "ui/controls/vyngrid/VynGrid.h"

namespace salvent {

class TdlgTransReport;
class TmdlReports;
struct THoldingsTable;

/// The part of the report dialog below the trades that shows what the checked trades do to the firm's holdings: a copy
/// of the holdings that the trades touch, with the net quantity of the checked trades, the holding once they have
/// settled, and the number of holdings that would fall below their limit. Holdings that the firm lacks are shown
/// as empty ones. Where the edition offers a positions window, the money positions would be shown beside them; this
/// edition offers none, so that half is left out.
class THoldingsPreview {
public:
  THoldingsPreview(TdlgTransReport& dialog, QWidget* panel);
  ~THoldingsPreview();

  /// Binds the holdings, once the dialog's store is known.
  void Create(const TmdlReports& module);
  /// Opens the holdings table and starts following it.
  void Show();
  /// Whether few enough trades are checked for the preview.
  bool CanUpdate() const;
  /// Follows the check marks.
  void Update();
  void RefreshViews();
  /// Gives each column the width of its caption and values.
  void FitColumns();

private:
  void Calculate(const TVynRecord* source, TVynRecord* target);
  void Changed();
  void GenerateEmptyHoldings();
  QString KeyOf(const QString& account, const QString& security) const;

  TdlgTransReport& fDialog;
  QLabel* lbHoldings;
  QLabel* HoldingsBreach;
  TVynGrid* gridHoldings;
  QLabel* AddonsText;
  QString fBreachText;

  std::unique_ptr<THoldingsTable> hHoldings;
  TVynViewPtr fHoldingsView;
  std::unique_ptr<TSynchroVynTable> fHoldings;
  TVynViewPtr fGridView;
  /// The accounts and securities of the checked trades; null while there is no preview.
  std::unique_ptr<std::set<QString>> fKeys;
  /// The net quantity of the checked trades of each of those.
  std::map<QString, TFixed> fNetto;
};

}  // namespace salvent
