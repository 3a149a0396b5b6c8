#pragma once

#include "reports/module/ReportsModule.h"

namespace salvent {

/// The clearing reports of the currency market: their windows of unsettled trades and margin calls are the
/// edition's, the report's preview shows the money positions of the main window's positions window and the holdings
/// under their own name, and it checks no settlement dates.
class TmdlReportsCur : public TmdlReports {
  Q_OBJECT

public:
  explicit TmdlReportsCur(TfmBaseMain& main);

  TVynBrowseAction* GetUsTradesAction() const override { return UsTrades; }
  TVynBrowseAction* GetMarginCalls() const override { return MarginCalls; }
  TVynBrowseAction* GetPositionsAction() const override;
  TVynBrowseAction* GetSecAccountPosAction() const override { return nullptr; }
  bool GetCheckUsTradeDates() const override { return false; }
  bool GetUrgentUsTrades() const override { return false; }
  bool GetSignalReportsEnabled() const override { return false; }
  bool GetSeparateAdminReports() const override;
  void GatherAdminParams(TVynParams& params, const Variant& firmId) const override;

private:
  TVynBrowseAction* UsTrades = nullptr;
  TVynBrowseAction* MarginCalls = nullptr;
};

}  // namespace salvent
