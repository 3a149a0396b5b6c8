#pragma once

#include "store/tables/VynColumn.h"
#include "ui/controls/render/BaseRenderer.h"

// The renderers of prices and quantities.
namespace salvent {

/// Writes a positive number in green and a negative one in red.
class TPlusMinusRenderer : public TBaseRenderer {
public:
  bool Format(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) override;
};

/// Draws an arrow before a price, by the sign of its last change.
class TPriceUpDownRenderer : public TBaseRenderer {
public:
  explicit TPriceUpDownRenderer(TVynColumn* delta) : fDeltaColumn(delta) {}

  void Adjust(int& width) override { width += ImageSize + Gap; }
  bool Render(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) override;

private:
  TVynPointer<TVynColumn> fDeltaColumn;
};

/// Explains a number of lots by the lot size and the number of securities.
class TQuantityRenderer : public TBaseRenderer, public IHintProvider {
public:
  explicit TQuantityRenderer(bool noHint = false) : fNoHint(noHint) {}

  QString GetHint(const TVynColumn* column, const TVynRecord* row) override;

private:
  bool fNoHint;
};

/// Shows by a bar and a percentage how much of an order is left.
class TBalanceRenderer : public TQuantityRenderer {
public:
  /// The table's column "HIDDEN", if it has one, adds to the total.
  TBalanceRenderer(TVynTable* table, TVynColumn* total, bool noHint);

  void Adjust(int& width) override { width += 24; }
  bool Render(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) override;

private:
  TVynPointer<TVynColumn> fTotalColumn;
  TVynPointer<TVynColumn> fHiddenColumn;
};

}  // namespace salvent
