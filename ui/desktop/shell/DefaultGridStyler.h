#pragma once

#include "ui/controls/styles/KelmaGridStyle.h"

namespace salvent {

/// Keeps a dialog's grid in the colours and the font of all tables: `new TDefaultGridStyler(grid)`. The grid owns it.
class TDefaultGridStyler : public TKelmaGridStyler {
public:
  explicit TDefaultGridStyler(QWidget* grid);
};

}  // namespace salvent
