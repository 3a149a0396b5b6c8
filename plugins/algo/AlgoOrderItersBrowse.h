#pragma once

#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {

/// The iterations of one algo order. Its caption names the order's security, board, direction and kind of child
/// orders before the window's own caption and the order's number, which its sheet doesn't make room for: the order
/// chosen, the window lies as it did before, its caption cut.
class TfrAlgoOrderItersBrowse : public TfrBaseBrowse {
  Q_OBJECT

public:
  explicit TfrAlgoOrderItersBrowse(QWidget* owner);

  static TChildBehaviour Behaviour() { return TfrBaseBrowse::Behaviour() + cbNoInstanceIndex; }

protected:
  QString FormatCaption(bool full) override;
  QString FittedCaption() const override { return fOwnCaption.isNull() ? fCaption : fOwnCaption; }

private:
  /// The window's own caption, without the order that it names.
  QString fOwnCaption;
};

}  // namespace salvent
