#pragma once

#include <QLabel>

#include "store/model/VynPointer.h"
#include "store/views/VynViewLink.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

/// Adds up today's turnover of all boards and of the marked ones. It stays beside the other windows, works offline,
/// and marks the same boards the next time it opens.
class TdlgBoardTotals : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgBoardTotals(const TTransDialogArgs& args);

  bool CanWorkOffline() const override { return true; }

protected:
  void FormCreate() override;
  void DoClose(TCloseAction& action) override;
  void BeforeDestruction() override;

private:
  void DisplayTotalSum();

  QLabel* Boards = Add<QLabel>("Boards", "Boards:");
  TVynGrid* mgBoards = Add<TVynGrid>("mgBoards");
  QLabel* SelectedSum = Add<QLabel>("SelectedSum", "Selected boards value:");
  QLabel* lbSelectedSum = Add<QLabel>("lbSelectedSum", "-");
  QLabel* TotalSum = Add<QLabel>("TotalSum", "Total value:");
  QLabel* lbTotalSum = Add<QLabel>("lbTotalSum", "-");

  TVynViewPtr fView;
  TVynViewHandler fLink;
};

/// Adds up today's turnover of the marked securities of one board, in roubles where their values are in several
/// currencies. It stays beside the other windows, works offline, and marks the same securities of the same board the
/// next time it opens.
class TdlgSecTotals : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgSecTotals(const TTransDialogArgs& args);

  bool CanWorkOffline() const override { return true; }
  void ValueSetsChanged(bool used, TValueSetTypes types) override;

protected:
  void FormCreate() override;
  void DoShow() override;
  void DoClose(TCloseAction& action) override;
  void BeforeDestruction() override;
  void DisplayParams(TVynParams& params) override;

private:
  bool AcceptAllSec(const TVynRecord* row) const;
  void BoardChange();
  void DetectMultipleValueCurrencies();
  void DisplayTotalSum();
  /// Widens the columns of the marked securities to their figures; the grid scrolls rather than cut them.
  void FitFigures();
  void DisplayBoardSum();

  QLabel* Board = Add<QLabel>("Board", "Board:");
  TVynLookupCombo* lcBoard = Add<TVynLookupCombo>("lcBoard");
  QLabel* BoardSum = Add<QLabel>("BoardSum", "Board total value:");
  QLabel* lbBoardSum = Add<QLabel>("lbBoardSum", "-");
  QLabel* Secs = Add<QLabel>("Secs", "Securities:");
  TVynGrid* mgAllSecs = Add<TVynGrid>("mgAllSecs");
  QLabel* SelSecs = Add<QLabel>("SelSecs", "Selected securities:");
  TVynGrid* mgSelSecs = Add<TVynGrid>("mgSelSecs");
  QLabel* TotalSum = Add<QLabel>("TotalSum", "Total value:");
  QLabel* lbTotalSum = Add<QLabel>("lbTotalSum", "-");

  TVynPointer<TVynTable> fSecs;
  TVynPointer<TVynColumn> fSecCurrency;
  TVynPointer<TVynColumn> fSecCrossRate;
  QString fSecBoard;
  bool fUseSets = false;
  bool fMultipleValueCurrencies = false;
  TVynViewPtr fAllView;
  TVynViewPtr fSelView;
  TVynViewHandler fBoardLink;
  TVynViewHandler fSecLink;
};

}  // namespace salvent
