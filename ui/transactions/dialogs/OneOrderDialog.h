#pragma once

#include <QLabel>

#include "ui/controls/edits/NumberEdit.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

/// Asks for the number of the order whose information is to be shown.
class TdlgOneOrder : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  explicit TdlgOneOrder(QObject* owner);

  void UpdateActions() override;

  TKelmaNumberEdit* const edOrderNo = Add<TKelmaNumberEdit>("edOrderNo");

private:
  QLabel* OrderNo = Add<QLabel>("OrderNo", "Order number:");
};

}  // namespace salvent
