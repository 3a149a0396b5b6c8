#pragma once

#include <optional>

#include "store/filters/VynFilters.h"
#include "store/model/VynPointer.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

/// Shows, read-only, the unsettled trades of one sent or received report, and offers what may be done with the
/// report: edit or withdraw an own one, accept the counterparty's. The button pressed is the modal result.
class TdlgViewReport : public TdlgBase {
  Q_OBJECT

public:
  static constexpr TModalResult EditResult = mrRetry;
  static constexpr TModalResult WithdrawResult = mrNo;
  static constexpr TModalResult AcceptResult = mrYes;

  struct TArgs {
    bool fromSentReports;
    /// The report's STATUS is "O".
    bool active;
    /// "S" may be edited; "E" and "O" find their trades by other columns.
    QChar reportType;
    TVynStore& store;
    /// The view action's parameters: the report's number and parties.
    TVynParams params;
  };

  TdlgViewReport(QObject* owner, TArgs args);
  ~TdlgViewReport() override;

  /// Shows the dialog modally and frees it.
  static TModalResult Execute(TArgs args);

protected:
  void Loaded() override;
  void DoShow() override;

private:
  TVynGrid* gridTrades = Add<TVynGrid>("gridTrades");
  QPushButton* Edit = AddButton("Edit", "Edit...", EditResult);
  QPushButton* Withdraw = AddButton("Withdraw", "Withdraw", WithdrawResult);
  QPushButton* Accept = AddButton("Accept", "Accept...", AcceptResult);
  QPushButton* CloseButton = AddButton("Close", "Close", mrCancel);

  std::optional<TParamsFilter> fFilter;
  TVynViewPtr fView;
  /// Follows the caption, once its texts are translated.
  QString fReportNo;
};

}  // namespace salvent
