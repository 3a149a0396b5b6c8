#include "ui/controls/tree/TextNodeTree.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include "platform/Exceptions.h"
#include "ui/toolkit/forms/Handlers.h"

namespace salvent {

using enum TTreeOption;

namespace {

constexpr QRgb FocusedTint = 0xFF5DA9F2;
constexpr QRgb SelectedTint = 0xFFAAD5FF;
constexpr QRgb GridLineColor = 0xFFE0E0E0;

QColor MixColors(const QColor& a, const QColor& b) {
  return {(a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2};
}

Qt::CheckState QtCheckState(TCheckState state) {
  if (state == TCheckState::csMixedNormal) return Qt::PartiallyChecked;
  return state == TCheckState::csCheckedNormal ? Qt::Checked : Qt::Unchecked;
}

}  // namespace

/// Paints a cell's content over the background that the tree has laid, and hands editing back to the tree.
class TTextNodeTree::TCellDelegate : public QStyledItemDelegate {
public:
  explicit TCellDelegate(TTextNodeTree* tree) : QStyledItemDelegate(tree), fTree(tree) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), fTree->DefaultNodeHeight()};
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    QWidget* editor = nullptr;
    Guarded([&] { editor = fTree->CreateEditor(parent); });
    return editor;
  }

  void setEditorData(QWidget*, const QModelIndex&) const override {}

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (option->text.isEmpty() && !option->icon.isNull()) {
      option->features &= ~QStyleOptionViewItem::HasDisplay;
      option->decorationSize = {option->rect.width() - 6, option->decorationSize.height()};
      option->decorationAlignment = Qt::AlignCenter;
    }

    TTreeNode* node = fTree->NodeOf(index);
    if (!node->IsInitialized() || !fTree->isEnabled()) return;
    QColor color = option->palette.color(node->IsDisabled() ? QPalette::Disabled : QPalette::Active, QPalette::Text);
    if (fTree->OnPaintText) Guarded([&] { fTree->OnPaintText(node, index.column(), color, option->font); });
    option->palette.setColor(QPalette::Text, color);
    option->fontMetrics = QFontMetrics(option->font);
  }

  bool eventFilter(QObject* editor, QEvent* event) override {
    bool handled = false;
    if (event->type() == QEvent::KeyPress) Guarded([&] { handled = fTree->EditorKey(static_cast<QKeyEvent*>(event)); });
    const QScopedValueRollback leaving(fTree->fLeavingEditor, event->type() == QEvent::FocusOut);
    return handled || QStyledItemDelegate::eventFilter(editor, event);
  }

private:
  TTextNodeTree* fTree;
};

TTextNodeTree::TTextNodeTree(QWidget* owner) : TBaseNodeTree(owner) {
  setItemDelegate(new TCellDelegate(this));
  setEditTriggers(NoEditTriggers);
  setIconSize({16, 16});
  setIndentation(14);
  Connect(&Header(), &QHeaderView::sectionClicked, this, [this](int column) {
    // The click has flipped Qt's sort mark, which is the handler's to decide.
    Header().SetSort(Header().SortColumn(), Header().SortDirection());
    if (OnHeaderClick) OnHeaderClick(column);
  });
}

TTextNodeTree::~TTextNodeTree() {
  // The owner is mostly gone by now, and Qt's own clean-up must not call back into it or into this class.
  fEdit.reset();
  disconnect(this, nullptr, this, nullptr);
  selectionModel()->disconnect(this);
  // The cells' delegate filters the events of an open editor, which Qt closes only once this class is gone.
  QAbstractItemDelegate* cells = itemDelegate();
  setItemDelegate(new QStyledItemDelegate(this));
  delete cells;
  clear();
}

QString TTextNodeTree::Text(TTreeNode* node, int column) {
  return Initialized(node) && OnGetText ? OnGetText(node, column) : QStringLiteral("Node");
}

void TTextNodeTree::SetText(TTreeNode* node, int column, const QString& text) {
  if (OnNewText) OnNewText(node, column, text);
  Invalidate();
}

QStringList TTextNodeTree::ColumnTexts() const {
  QStringList texts;
  for (const TNodeTreeColumn& column : Header().Columns()) texts << column.text;
  return texts;
}

void TTextNodeTree::SetColumnTexts(const QStringList& texts) {
  for (int column = 0; column < texts.size(); ++column) Header().SetColumnText(column, texts[column]);
}

int TTextNodeTree::DefaultNodeHeight() const {
  return std::max(fNodeHeight, fontMetrics().height() + 4);
}

void TTextNodeTree::SetDefaultNodeHeight(int height) {
  fNodeHeight = height > 0 ? height : StandardNodeHeight;
  scheduleDelayedItemsLayout();
}

QVariant TTextNodeTree::CellData(TTreeNode* node, int column, int role) {
  switch (role) {
    case Qt::DisplayRole: return Text(node, column);
    case Qt::DecorationRole: {
      const QIcon icon = OnGetImage ? OnGetImage(node, column) : QIcon();
      return icon.isNull() ? QVariant() : icon;
    }
    case Qt::TextAlignmentRole:
      if (!Header().IsValidColumn(column)) return {};
      return (Header().Columns()[column].alignment | Qt::AlignVCenter).toInt();
    case Qt::CheckStateRole:
      if (!Has(toCheckSupport) || column != Header().MainColumn()) return {};
      return QtCheckState(node->CheckState());
    default: return {};
  }
}

void TTextNodeTree::paintEvent(QPaintEvent* event) {
  Guarded([this] { InitShownNodes(); });
  TBaseNodeTree::paintEvent(event);
}

void TTextNodeTree::InitShownNodes() {
  const int top = std::max(VisibleIndex(static_cast<TTreeNode*>(itemAt(0, 0))), 0);
  const int bottom = top + viewport()->height() / DefaultNodeHeight() + 1;
  for (int row = top; row <= bottom && GetNode(row);) ++row;
}

void TTextNodeTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  TTreeNode* node = NodeOf(index);
  for (int column = 0; column < columnCount(); ++column) {
    if (isColumnHidden(column)) continue;
    const QRect cell(columnViewportPosition(column), option.rect.top(), columnWidth(column), option.rect.height());
    if (node->IsInitialized()) Guarded([&] { painter->fillRect(cell, CellBackground(node, column)); });
    if (Has(toShowHorzGridLines)) painter->fillRect(cell.adjusted(0, cell.height() - 1, 0, 0), GridLineColor);
    if (Has(toShowVertGridLines)) painter->fillRect(cell.adjusted(cell.width() - 1, 0, 0, 0), GridLineColor);
  }

  QStyleOptionViewItem content = option;
  content.palette.setColor(QPalette::Highlight, Qt::transparent);
  TBaseNodeTree::drawRow(painter, content, index);

  if (fDropRow.isValid() && NodeOf(fDropRow) == node) {
    painter->setPen(QColor(FocusedTint).darker());
    painter->drawRect(0, option.rect.top(), Header().length() - 1, option.rect.height() - 1);
  }
}

QColor TTextNodeTree::CellBackground(TTreeNode* node, int column) const {
  QColor color = OnBeforeCellPaint ? OnBeforeCellPaint(node, column) : QColor();
  if (!color.isValid()) color = palette().color(QPalette::Base);

  const bool active = hasFocus() || IsEditing();
  const bool inFocusedColumn = column == FocusedColumn();
  if (!Selected(node) || (Has(toHideSelection) && !active) || !(inFocusedColumn || Has(toFullRowSelect))) return color;
  const bool focused = active && node == FocusedNode() && (inFocusedColumn || !Has(toExtendedFocus));
  return MixColors(color, focused ? FocusedTint : SelectedTint);
}

}  // namespace salvent
