#pragma once

#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {

/// The iterations of one algo order. Its caption names the order's security, board, direction and kind of child
/// orders before the window's own caption and the order's number.
class TfrAlgoOrderItersBrowse : public TfrBaseBrowse {
  Q_OBJECT

public:
  explicit TfrAlgoOrderItersBrowse(QWidget* owner);

  static TChildBehaviour Behaviour() { return TfrBaseBrowse::Behaviour() + cbNoInstanceIndex; }

protected:
  QString FormatCaption(bool full) override;
};

}  // namespace salvent
