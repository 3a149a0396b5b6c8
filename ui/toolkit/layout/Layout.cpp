#include "ui/toolkit/layout/Layout.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include "ui/toolkit/layout/FieldLayout.h"
#include "ui/toolkit/layout/ListHeights.h"
#include "ui/toolkit/layout/ReadingOrder.h"

namespace salvent {
namespace {

constexpr int GroupMargin = 8;
constexpr int PageMargin = 10;
constexpr int CheckMarkIndent = 20;
constexpr int EditorPadding = 12;
constexpr int EditorButtonWidth = 18;
constexpr char ButtonRowProperty[] = "buttonRow";
constexpr char ScrollableProperty[] = "scrollable";
/// However narrow the screen, a list, grid or memo that MinSize sized keeps this many characters, scrolling across what
/// it holds beyond them.
constexpr int LeastCharacters = 20;

/// A layout that leaves spare room at its end instead of spreading its items over it.
template <class Base>
class TPacked : public Base {
public:
  template <class... Args>
  explicit TPacked(Qt::Orientations packed, Args... arguments) : Base(arguments...), fPacked(packed) {
    this->setContentsMargins(0, 0, 0, 0);
    this->setSpacing(ControlSpacing);
  }

  QSize maximumSize() const override { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }

  // Qt takes the hint of a control whose size policy is Ignored for nothing, and so asks less than the least size
  // of a layout that holds one, above all for the height at a width; a fixed-size dialog would squeeze its texts.
  QSize sizeHint() const override { return Base::sizeHint().expandedTo(Base::minimumSize()); }
  int heightForWidth(int width) const override {
    return std::max(Base::heightForWidth(width), Base::minimumSize().height());
  }

  void setGeometry(const QRect& rect) override {
    const Qt::Orientations packed = fPacked & ~this->expandingDirections();
    QRect used = rect;
    if (packed.testFlag(Qt::Horizontal)) used.setWidth(std::min(rect.width(), this->sizeHint().width()));
    if (packed.testFlag(Qt::Vertical)) {
      const int needed = this->hasHeightForWidth() ? this->heightForWidth(used.width()) : this->sizeHint().height();
      used.setHeight(std::min(rect.height(), needed));
    }
    Base::setGeometry(used);
  }

private:
  Qt::Orientations fPacked;
};

QBoxLayout* NewBox(Qt::Orientation orientation, const TLayoutItems& items) {
  auto* box = new TPacked<QBoxLayout>(
      orientation, orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  for (const TLayoutItem& item : items) item.AddTo(*box);
  return box;
}

int DigitsWidth(const QFontMetrics& metrics, int characters) {
  return metrics.horizontalAdvance(QString(characters, u'0'));
}

/// Lets a label's mnemonic move the focus to the editor beside it.
void LinkLabel(QWidget* widget, const TLayoutItem& editor) {
  auto* label = qobject_cast<QLabel*>(widget);
  if (!label || label->buddy()) return;
  const auto controls = editor.layout ? FocusableControls(editor.layout) : FocusableControls(editor.widget);
  if (!controls.empty()) label->setBuddy(controls.front());
}

void LinkLabels(const TLayoutItems& items) {
  for (std::size_t i = 1; i < items.size(); ++i) {
    const auto* label = qobject_cast<QLabel*>(items[i - 1].widget);
    if (label && label->text().contains(u'&')) LinkLabel(items[i - 1].widget, items[i]);
  }
}

void AddCell(QGridLayout& grid, const TLayoutItem& cell, int row, int column) {
  if (cell.widget) grid.addWidget(cell.widget, row, column, 1, cell.columnSpan, cell.alignment);
  if (cell.layout) grid.addLayout(cell.layout, row, column, 1, cell.columnSpan, cell.alignment);
  if (cell.spacer) grid.addItem(cell.spacer, row, column, 1, cell.columnSpan);
  if (cell.stretch <= 0) return;
  grid.setColumnStretch(column, cell.stretch);
  // Without a stretch of its own, the row of a control that grows only by its size policy shares the spare height
  // with the rows above and below it, and an Ignored policy even leaves the control less than its least height.
  const auto grows = QSizePolicy::ExpandFlag | QSizePolicy::IgnoreFlag;
  if (cell.widget && (cell.widget->sizePolicy().verticalPolicy() & grows)) grid.setRowStretch(row, cell.stretch);
}

void HideWidgetsOf(const QLayout& layout) {
  for (int i = 0; i < layout.count(); ++i) {
    if (QWidget* widget = layout.itemAt(i)->widget()) widget->hide();
    if (const QLayout* nested = layout.itemAt(i)->layout()) HideWidgetsOf(*nested);
  }
}

TLayoutItem Gap(QSpacerItem* spacer) {
  TLayoutItem item;
  item.spacer = spacer;
  return item;
}

}  // namespace

void TLayoutItem::AddTo(QBoxLayout& box) const {
  if (widget) box.addWidget(widget, stretch, alignment);
  if (layout) {
    box.addLayout(layout, stretch);
    layout->setAlignment(alignment);
  }
  if (spacer) {
    // A gap has its size only along the box, so that a stretch in a row doesn't make the row grow taller.
    const bool horizontal = box.direction() == QBoxLayout::LeftToRight;
    const int size = spacer->sizeHint().width();
    const auto policy = spacer->sizePolicy().horizontalPolicy();
    if (horizontal) spacer->changeSize(size, 0, policy, QSizePolicy::Minimum);
    if (!horizontal) spacer->changeSize(0, size, QSizePolicy::Minimum, policy);
    box.addSpacerItem(spacer);
    box.setStretch(box.count() - 1, stretch);
  }
}

Row::Row(const TLayoutItems& items) : TLayoutItem(NewBox(Qt::Horizontal, items)) {
  LinkLabels(items);
}

Column::Column(const TLayoutItems& items) : TLayoutItem(NewBox(Qt::Vertical, items)) {
  LinkLabels(items);
}

Grid::Grid(const std::vector<TLayoutItems>& rows) {
  auto* grid = new TPacked<QGridLayout>(Qt::Horizontal | Qt::Vertical);
  grid->setHorizontalSpacing(TFieldLayout::LabelGap);
  for (int row = 0; row < std::ssize(rows); ++row) {
    int column = 0;
    for (const TLayoutItem& cell : rows[row]) {
      AddCell(*grid, cell, row, column);
      column += cell.columnSpan;
    }
    LinkLabels(rows[row]);
  }
  layout = grid;
}

Buttons::Buttons(const TLayoutItems& items) {
  QBoxLayout* box = NewBox(Qt::Horizontal, items);
  if (std::ranges::none_of(items, [](const TLayoutItem& item) { return item.spacer && item.stretch > 0; })) {
    box->insertStretch(0, 1);
  }
  box->setContentsMargins(0, ControlSpacing, 0, 0);
  box->setProperty(ButtonRowProperty, true);
  layout = box;
}

bool IsButtonRow(const QLayout* layout) {
  return layout && layout->property(ButtonRowProperty).toBool();
}

TLayoutItem Scrollable(const TLayoutItem& item) {
  QBoxLayout* box = NewBox(Qt::Vertical, {item});
  box->setProperty(ScrollableProperty, true);
  return box;
}

bool IsScrollable(const QLayout* layout) {
  return layout && layout->property(ScrollableProperty).toBool();
}

TLayoutItem Field(QWidget* label, const TLayoutItem& editor) {
  LinkLabel(label, editor);
  return new TFieldLayout(label, NewBox(Qt::Horizontal, {editor}));
}

TLayoutItem Inside(QWidget* container, const TLayoutItem& content) {
  return Inside(container, content, qobject_cast<QGroupBox*>(container) ? GroupMargin : 0);
}

TLayoutItem Inside(QWidget* container, const TLayoutItem& content, int margin) {
  InstallLayout(container, content, margin);
  return container;
}

TLayoutItem Tabs(QTabWidget* tabs, std::initializer_list<TTabPage> pages) {
  for (const auto& [page, content] : pages) {
    if (content.widget || content.layout) InstallLayout(page, content, PageMargin);
    tabs->addTab(page, page->windowTitle());
    QObject::connect(page, &QWidget::windowTitleChanged, tabs,
                     [tabs, page](const QString& title) { tabs->setTabText(tabs->indexOf(page), title); });
  }
  return tabs;
}

TLayoutItem Stretch() {
  return Grow(Gap(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum)));
}

TLayoutItem Space(int pixels) {
  return Gap(new QSpacerItem(pixels, pixels, QSizePolicy::Fixed, QSizePolicy::Fixed));
}

TLayoutItem Separator() {
  auto* line = new QFrame;
  line->setFrameStyle(QFrame::HLine | QFrame::Plain);
  line->setForegroundRole(QPalette::Mid);
  line->setFixedHeight(1);
  return line;
}

TLayoutItem Grow(TLayoutItem item, int share) {
  item.stretch = share;
  return item;
}

TLayoutItem Aligned(TLayoutItem item, Qt::Alignment alignment) {
  item.alignment = alignment;
  return item;
}

TLayoutItem Span(TLayoutItem item, int columns) {
  item.columnSpan = columns;
  return item;
}

TLayoutItem Indent(const TLayoutItem& item) {
  QBoxLayout* box = NewBox(Qt::Vertical, {item});
  box->setContentsMargins(CheckMarkIndent, 0, 0, 0);
  return box;
}

TLayoutItem Spaced(TLayoutItem item, int spacing) {
  if (item.layout) item.layout->setSpacing(spacing);
  return item;
}

TLayoutItem MinWidth(const TLayoutItem& item, int characters) {
  QBoxLayout* box = NewBox(Qt::Vertical, {item});
  box->addStrut(DigitsWidth(QFontMetrics(QApplication::font()), characters));
  return box;
}

TLayoutItem Width(QWidget* control, int characters) {
  const bool hasButton = qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSpinBox*>(control);
  control->setFixedWidth(DigitsWidth(control->fontMetrics(), characters) + EditorPadding +
                         (hasButton ? EditorButtonWidth : 0));
  control->setSizePolicy(QSizePolicy::Fixed, control->sizePolicy().verticalPolicy());
  return control;
}

TLayoutItem MinSize(QWidget* control, int characters, int lines, int fewestLines) {
  const QFontMetrics metrics = control->fontMetrics();
  control->setMinimumSize(DigitsWidth(metrics, characters) + EditorPadding, lines * metrics.height() + EditorPadding);
  // The least size is also the size it asks for.
  control->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  LetGiveUpHeight(*control, std::min(lines, fewestLines) * metrics.height() + EditorPadding);
  LetGiveUpWidth(*control, DigitsWidth(metrics, std::min(characters, LeastCharacters)) + EditorPadding);
  return Grow(control);
}

TLayoutItem Wrapped(QWidget* label, int characters) {
  label->setProperty("wordWrap", true);
  label->setMinimumWidth(DigitsWidth(label->fontMetrics(), characters));
  QSizePolicy policy = label->sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Expanding);
  label->setSizePolicy(policy);
  return label;
}

void InstallLayout(QWidget* container, const TLayoutItem& content, int margin) {
  auto* box = qobject_cast<QBoxLayout*>(content.layout);
  if (!box || !box->contentsMargins().isNull() || box->direction() != QBoxLayout::TopToBottom) {
    box = NewBox(Qt::Vertical, {content});
  }
  if (QLayout* former = container->layout()) {
    HideWidgetsOf(*former);
    delete former;
  }
  box->setContentsMargins(margin, margin, margin, margin);
  container->setLayout(box);
}

void AppendToLayout(QWidget* container, const TLayoutItem& item) {
  if (auto* box = qobject_cast<QBoxLayout*>(container->layout())) {
    item.AddTo(*box);
  } else {
    Inside(container, item);
  }
}

}  // namespace salvent
