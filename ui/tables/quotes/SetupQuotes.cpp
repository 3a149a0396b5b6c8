#include "ui/tables/quotes/SetupQuotes.h"

#include "foundation/translation/Texts.h"

namespace salvent {
namespace {

constexpr TText SheetTitle{"SetupQuotes", "SheetTitle", "Book"};

}  // namespace

TfrSetupQuotes::TfrSetupQuotes(QWidget* owner) : TfrBase(owner) {
  setObjectName("Quotes");
  setWindowTitle(SheetTitle());
  rbOneList->setChecked(true);
  SetContent();
  for (QAbstractButton* option : std::initializer_list<QAbstractButton*>{rbOneList, rbSideBySide, cbPriceInfo}) {
    WhenClicked(option, [this] { Changed(); });
  }
}

void TfrSetupQuotes::SetContent(const TLayoutItems& more) {
  TLayoutItems items{Inside(gbLayout, Column{rbOneList, rbSideBySide}), cbPriceInfo};
  items.insert(items.end(), more.begin(), more.end());
  SetLayout(Column(items));
}

void TfrSetupQuotes::Changed() {
  if (OnChanged) OnChanged();
}

TfrSetupOrderbook::TfrSetupOrderbook(QWidget* owner) : TfrSetupQuotes(owner) {
  setObjectName("Orderbook");
  seDepth->setRange(MinDepth, MaxDepth);
  seDepth->setValue(10);
  rbDefaultDepth->setChecked(true);
  SetContent({Inside(gbDepth, Column{rbDefaultDepth, Row{rbDepth, Width(seDepth, 4)}})});
  WhenClicked(rbDefaultDepth, [this] { Changed(); });
  WhenClicked(rbDepth, [this] { Changed(); });
  On(seDepth, &QSpinBox::valueChanged, [this] {
    rbDepth->setChecked(true);
    Changed();
  });
}

}  // namespace salvent
