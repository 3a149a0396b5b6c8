#include "ui/toolkit/layout/FieldLayout.h"

#include <algorithm>
#include <map>
#include <vector>

#include <QBoxLayout>
#include <QGridLayout>
#include <QWidget>

#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

/// Sorts the fields of a container by the columns in which they lie.
class TFieldColumns {
public:
  /// The positions, other than the first, that lead to an item through rows and grids.
  using TColumnPath = std::vector<int>;

  void VisitWidget(QWidget* widget, const TColumnPath& path, int indent) {
    if (QLayout* layout = widget->layout()) {
      VisitLayout(layout, path, indent + widget->contentsMargins().left());
      return;
    }
    // The pages of a tab control, splitter or scroll area have columns of their own.
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->isWindow()) AlignFieldLabels(child);
    }
  }

  void Align() const {
    for (const auto& [path, fields] : fColumns) {
      int editorsLeft = 0;
      for (const auto& [field, indent] : fields)
        editorsLeft = std::max(editorsLeft, indent + field->NeededLabelWidth());
      for (const auto& [field, indent] : fields) field->SetLabelWidth(editorsLeft - indent);
    }
  }

private:
  static int ColumnOf(QLayout* layout, int index) {
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
      return column;
    }
    const auto* box = qobject_cast<QBoxLayout*>(layout);
    return box && box->direction() == QBoxLayout::LeftToRight ? index : 0;
  }

  void VisitLayout(QLayout* layout, const TColumnPath& path, int indent) {
    auto* field = dynamic_cast<TFieldLayout*>(layout);
    if (field && !field->isEmpty()) fColumns[path].emplace_back(field, indent);

    indent += layout->contentsMargins().left();
    for (int i = 0; i < layout->count(); ++i) {
      TColumnPath itemPath = path;
      if (const int column = field ? -1 : ColumnOf(layout, i)) itemPath.push_back(column);
      const int itemIndent = itemPath == path ? indent : 0;

      QLayoutItem* item = layout->itemAt(i);
      if (item->layout()) VisitLayout(item->layout(), itemPath, itemIndent);
      if (QWidget* widget = item->widget(); widget && (OwnVisible(widget) || layout->inherits("QStackedLayout"))) {
        VisitWidget(widget, itemPath, itemIndent);
      }
    }
  }

  std::map<TColumnPath, std::vector<std::pair<TFieldLayout*, int>>> fColumns;
};

}  // namespace

TFieldLayout::TFieldLayout(QWidget* label, QLayout* editor) : fEditor(editor) {
  setContentsMargins(0, 0, 0, 0);
  if (label) addWidget(label);
  addChildLayout(editor);
}

TFieldLayout::~TFieldLayout() {
  while (QLayoutItem* item = TFieldLayout::takeAt(0)) delete item;
}

int TFieldLayout::NeededLabelWidth() const {
  return fLabel && !fLabel->isEmpty() ? fLabel->sizeHint().width() + LabelGap : 0;
}

void TFieldLayout::SetLabelWidth(int width) {
  if (std::exchange(fLabelWidth, width) == width) return;
  invalidate();
  // Each frame and group box up to the window has cached its size.
  for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
    if (widget->layout()) widget->layout()->activate();
    if (widget->isWindow()) break;
    widget->updateGeometry();
  }
}

int TFieldLayout::LabelWidth() const {
  return isEmpty() ? 0 : std::max(fLabelWidth, NeededLabelWidth());
}

QLayoutItem* TFieldLayout::itemAt(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return index == 0 && fLabel ? fLabel : fEditor;
}

QLayoutItem* TFieldLayout::takeAt(int index) {
  QLayoutItem* item = itemAt(index);
  if (item) (item == fLabel ? fLabel : fEditor) = nullptr;
  return item;
}

QSize TFieldLayout::SizeAround(QSize editor) const {
  return {LabelWidth() + editor.width(), std::max(editor.height(), fLabel ? fLabel->sizeHint().height() : 0)};
}

Qt::Orientations TFieldLayout::expandingDirections() const {
  return fEditor ? fEditor->expandingDirections() : Qt::Orientations();
}

int TFieldLayout::heightForWidth(int width) const {
  return hasHeightForWidth() ? SizeAround({0, fEditor->heightForWidth(width - LabelWidth())}).height() : -1;
}

void TFieldLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  if (fEditor) fEditor->setGeometry(rect.adjusted(LabelWidth(), 0, 0, 0));
  if (!fLabel) return;

  // Beside a tall editor the label stays level with the first line.
  const int lineHeight = fLabel->sizeHint().height();
  const int height = rect.height() < 2 * lineHeight + LabelGap ? rect.height() : lineHeight + LabelGap / 2;
  fLabel->setGeometry({rect.left(), rect.top(), LabelWidth() - LabelGap, height});
}

void AlignFieldLabels(QWidget* container) {
  TFieldColumns columns;
  columns.VisitWidget(container, {}, 0);
  columns.Align();
}

}  // namespace salvent
