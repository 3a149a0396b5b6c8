#pragma once

#include <functional>
#include <optional>

#include "store/tables/VynColumn.h"
#include "ui/controls/render/VynRender.h"

namespace salvent {

class TVynParams;

/// The price with the decimals of the record.
QString FormatPrice(double value, const TVynRecord* row);

/// Gives the column's own text.
class TBaseFormatter : public IVynFormat {
public:
  QString Format(const TVynColumn* column, const TVynRecord* row, const Variant& value) override;
};

/// Shows the stored parameters of a logged transaction as one line.
class TTranslogFormatter : public TBaseFormatter {
public:
  /// Sums a transaction up.
  using TDescribe = std::function<QString(const QString& transaction, const TVynParams& params)>;

  /// `transColumn` holds the transaction's name.
  TTranslogFormatter(TVynColumn* transColumn, TDescribe describe)
      : fTransColumn(transColumn), fDescribe(std::move(describe)) {}

  QString Format(const TVynColumn* column, const TVynRecord* row, const Variant& value) override;

private:
  TVynPointer<TVynColumn> fTransColumn;
  TDescribe fDescribe;
};

/// Shows a price of an asset with the decimals that the assets' table gives the row's asset, and with more where the
/// price has more, so that no digit is lost; with the column's own decimals while the asset is unknown.
class TAssetPriceFormatter : public TBaseFormatter {
public:
  /// `asset` is the row's column that names the asset; `assets` is keyed by it and has DECIMALS.
  TAssetPriceFormatter(TVynColumn* asset, TVynTable* assets) : fAsset(asset), fAssets(assets) {}

  QString Format(const TVynColumn* column, const TVynRecord* row, const Variant& value) override;

private:
  TVynPointer<TVynColumn> fAsset;
  TVynPointer<TVynTable> fAssets;
};

/// Shows a text on one line, and whole in the hint.
class TMultilineFormatter : public TBaseFormatter, public IHintProvider {
public:
  QString Format(const TVynColumn* column, const TVynRecord* row, const Variant& value) override;
  QString GetHint(const TVynColumn* column, const TVynRecord* row) override;
};

/// The hint of a part of a split message is the whole message.
class TBCMessageTextFormatter : public TMultilineFormatter {
public:
  /// Answers nothing unless the row is a part of a message whose parts have all come.
  using TWholeText = std::function<std::optional<QString>(const TVynRecord* row)>;

  /// `wholeText` is empty in an edition without long messages.
  explicit TBCMessageTextFormatter(TWholeText wholeText = {}) : fWholeText(std::move(wholeText)) {}

  QString GetHint(const TVynColumn* column, const TVynRecord* row) override;

private:
  TWholeText fWholeText;
};

}  // namespace salvent
