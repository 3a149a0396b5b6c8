#pragma once

#include <cstdint>
#include <optional>

#include <QLabel>

#include "ui/controls/edits/NumberEdit.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

class TVynParams;

/// Asks for the number of the order whose information is to be shown.
class TdlgOneOrder : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  explicit TdlgOneOrder(QObject* owner);

  /// Asks for a number, offering the "ORDERNO" of `params` where they have one; nothing when the user cancels.
  static std::optional<std::int64_t> Ask(QObject* owner, const TVynParams& params);

  void UpdateActions() override;
  /// Enter while OK waits for the number goes to its box and tells what it lacks.
  bool KeyDown(const TKeyStroke& stroke) override;

  TKelmaNumberEdit* const edOrderNo = Add<TKelmaNumberEdit>("edOrderNo");

private:
  QLabel* OrderNo = Add<QLabel>("OrderNo", "Order number:");
};

}  // namespace salvent
