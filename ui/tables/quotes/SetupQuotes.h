#pragma once

#include <functional>

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "ui/controls/edits/SpinEdit.h"
#include "ui/framework/forms/BaseFrame.h"

namespace salvent {

/// The page of a book's options in the window's set-up dialog: the layout of its sides and the price information.
class TfrSetupQuotes : public TfrBase {
  Q_OBJECT

public:
  explicit TfrSetupQuotes(QWidget* owner);

  /// Told of every change that the user makes on the page.
  std::function<void()> OnChanged;

  QGroupBox* gbLayout = Add<QGroupBox>("gbLayout", "Layout");
  QRadioButton* rbOneList = Add<QRadioButton>("rbOneList", "&One list, the sells above the buys");
  QRadioButton* rbSideBySide = Add<QRadioButton>("rbSideBySide", "Buys and sells &side by side");
  QCheckBox* cbPriceInfo = Add<QCheckBox>("cbPriceInfo", "&Price information above the book");

protected:
  /// Lays the page out with the descendant's own options below.
  void SetContent(const TLayoutItems& more = {});
  void Changed();
};

/// The order book's page: the number of prices on each side too.
class TfrSetupOrderbook : public TfrSetupQuotes {
  Q_OBJECT

public:
  explicit TfrSetupOrderbook(QWidget* owner);

  /// The prices on each side that a book may ask for.
  static constexpr int MinDepth = 1;
  static constexpr int MaxDepth = 50;

  QGroupBox* gbDepth = Add<QGroupBox>("gbDepth", "Depth");
  QRadioButton* rbDefaultDepth = Add<QRadioButton>("rbDefaultDepth", "As the &exchange sends it");
  QRadioButton* rbDepth = Add<QRadioButton>("rbDepth", "&Prices on each side:");
  TKelmaSpinEdit* seDepth = Add<TKelmaSpinEdit>("seDepth");
};

}  // namespace salvent
