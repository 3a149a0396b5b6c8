#pragma once

#include <cstdint>
#include <span>

#include "settings/valuesets/ValueSetObserver.h"
#include "store/VynFwd.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

class TKelmaNumberEdit;

/// How the prices of a security are entered and shown. Without a security both counts are -1.
struct TPricePrecision {
  int Precision = -1;  ///< The decimals to show.
  int Decimals = -1;   ///< Those of the security.
  double MinStep = 0;
};

/// An edit that the "+" and "-" keys may spin. The kinds are in the order of their precedence.
struct TPriceInput {
  enum class TKind { None, Price, Yield, Condition };

  TKind kind = TKind::None;
  TKelmaNumberEdit* edit = nullptr;
};

/// The base of the parameter frames of engine dialogs, which also follow the dialog's board, security and direction
/// and may restrict a lookup to one of the user's value sets.
class TfrmBaseTransElem : public TfrmBaseTransaction {
  Q_OBJECT

public:
  explicit TfrmBaseTransElem(QWidget* owner = nullptr) : TfrmBaseTransaction(owner) {}

  /// Throws when the frame lies on no engine dialog.
  TdlgBaseTE* Dialog() const;

  // Rows may be null.
  virtual void BoardChanged(TVynRecord* boardRow);
  /// The order methods are those of the board.
  virtual void SecurityChanged(TVynRecord* /*secRow*/, std::int64_t /*orderMethods*/) {}
  /// The data of the current security have changed.
  virtual void SecurityModified() {}
  virtual void ValueSetChanged(bool used, TValueSetTypes types);
  virtual void BuySellChanged(QChar /*direction*/) {}

  // What the dialog's keys and window menu ask.
  virtual TPriceInput PriceInput() const { return {}; }
  /// Enter was pressed in one of the frame's controls. True keeps it from pressing OK.
  virtual bool EnterPressed(QWidget* /*focused*/) { return false; }
  /// What the frame adds to the dialog's line in the window menu.
  virtual QStringList WindowMenuTexts() const { return {}; }

  TPricePrecision GetPrecision(const TVynRecord* secRow) const;
  /// One price, or the range between two.
  QString FormatPrices(const TVynRecord* secRow, std::span<const double> prices) const;

protected:
  /// The filter for a lookup's view: whether the row is in ValueList().
  virtual bool ValueSetFilter(const TVynRecord* row);
  virtual bool NeedOfficialMinStep() const { return true; }
  /// The list that restricts the lookup on the current board; null when nothing does.
  TValueList* ValueList() const;

  /// A frame that uses a value set assigns these two when it is initialised.
  TValueSet* ValueSet = nullptr;
  TVynColumn* ValueSetColumn = nullptr;

private:
  /// Not the list itself, which editing the value sets may free.
  std::optional<QString> fRestrictingBoard;
};

}  // namespace salvent
