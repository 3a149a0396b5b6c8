#pragma once

#include "store/model/VynPointer.h"
#include "ui/controls/render/Formatters.h"
#include "ui/controls/render/StatusRenderers.h"

namespace salvent {

/// An auction's status as the order statuses show: running, dealt, ended or suspended.
class TAuctionStatusRenderer : public TImageRenderer {
public:
  int GetImageIndex(const TVynColumn* keyColumn, const TVynRecord* row) const override;
};

/// A quote's status: open, dealt, ended, or held.
class TQuoteStatusRenderer : public TImageRenderer {
public:
  int GetImageIndex(const TVynColumn* keyColumn, const TVynRecord* row) const override;
};

/// Shows an amount with its unit where the security is a metal: troy ounces or grams.
class TRfsAmountFormatter : public TBaseFormatter {
public:
  /// The row's board and security columns.
  TRfsAmountFormatter(const TVynColumn* secBoard, const TVynColumn* secCode) : fSecBoard(secBoard), fSecCode(secCode) {}

  QString Format(const TVynColumn* column, const TVynRecord* row, const Variant& value) override;

private:
  TVynPointer<const TVynColumn> fSecBoard;
  TVynPointer<const TVynColumn> fSecCode;
};

/// Registers the renderers "AuctionStatus", "AuctionBuySell" and "RfsQuoteStatus". `main` calls it at start-up.
void RegisterRfsFormats();

}  // namespace salvent
