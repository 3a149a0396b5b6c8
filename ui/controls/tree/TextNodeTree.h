#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QIcon>
#include <QPointer>

#include "platform/Exceptions.h"
#include "ui/controls/tree/BaseNodeTree.h"

class QLineEdit;

namespace salvent {

/// A tree that was asked for what it cannot do, such as an edit whose editor its owner did not make.
struct ENodeTreeError : Exception {
  using Exception::Exception;
};

/// The tree grid: a node tree whose cells are asked from its owner whenever they are painted, with in-place editing,
/// incremental search and dragging between the trees of one window. `TDataNodeTree` adds a record to each node.
class TTextNodeTree : public TBaseNodeTree {
  Q_OBJECT
  Q_PROPERTY(QStringList ColumnTexts READ ColumnTexts WRITE SetColumnTexts)

public:
  explicit TTextNodeTree(QWidget* owner);
  ~TTextNodeTree() override;

  std::function<QString(TTreeNode*, int column)> OnGetText;
  std::function<QIcon(TTreeNode*, int column)> OnGetImage;
  /// May change the colour and font of a cell's text.
  std::function<void(TTreeNode*, int column, QColor& color, QFont& font)> OnPaintText;
  /// Answers a cell's background; an invalid colour leaves the tree's own.
  std::function<QColor(TTreeNode*, int column)> OnBeforeCellPaint;

  /// Has the last word on whether a cell of an enabled, writable tree is edited; without it `toEditable` decides.
  std::function<bool(TTreeNode*, int column)> OnEditing;
  /// Answers the editor of a cell, made on `parent`. Without it the tree makes a plain one; a null editor refuses the
  /// edit with an `ENodeTreeError`.
  std::function<QLineEdit*(QWidget* parent, TTreeNode*, int column)> OnCreateEditor;
  /// The owner stores the text, so that `OnGetText` gives it from now on.
  std::function<void(TTreeNode*, int column, const QString& text)> OnNewText;
  std::function<void(TTreeNode*, int column)> OnEdited;
  std::function<void(int column)> OnEditCancelled;

  /// Answers true to consume the key. When it starts an edit, a typed character goes on to the editor.
  std::function<bool(const QKeyEvent&)> OnKeyDown;
  std::function<void()> OnDblClick;
  std::function<void(int column, Qt::KeyboardModifiers)> OnColumnClick, OnColumnDblClick;
  /// The tree doesn't sort on a click: the handler calls `Header().SetSort`.
  std::function<void(int column)> OnHeaderClick;
  /// Answers whether a row matches the text typed so far. Without it typing searches nothing.
  std::function<bool(TTreeNode*, const QString& typed)> OnIncrementalSearch;

  /// Answers whether the selection of `source`, a tree with `toAutoDrag`, may be dropped on this tree's node.
  std::function<bool(TTextNodeTree* source, TTreeNode* target)> OnDragOver;
  std::function<void(TTextNodeTree* source, TTreeNode* target)> OnDragDrop;

  QString Text(TTreeNode* node, int column);
  void SetText(TTreeNode* node, int column, const QString& text);

  /// The captions of the columns as one property, through which they are translated.
  QStringList ColumnTexts() const;
  void SetColumnTexts(const QStringList& texts);

  static constexpr int StandardNodeHeight = 18;

  /// The height of the rows, which are never lower than their font needs; 0 sets the standard one.
  int DefaultNodeHeight() const;
  void SetDefaultNodeHeight(int height);

  bool CanEdit(TTreeNode* node, int column);
  /// Focuses the cell and opens its editor. Returns whether an edit is in progress.
  bool EditNode(TTreeNode* node, int column);
  bool IsEditing() const { return fEdit.has_value(); }
  /// Null unless a cell is being edited.
  QLineEdit* Editor() const;
  void EndEditNode() override;
  void CancelEditNode() override;

  void keyboardSearch(const QString& typed) override;

protected:
  QVariant CellData(TTreeNode* node, int column, int role) override;

  void paintEvent(QPaintEvent* event) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;

  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
  class TCellDelegate;

  struct TEdit {
    TTreeNode* node;
    int column;
    QPointer<QLineEdit> editor = {};
    QString original = {};
    bool committed = false;
  };

  void InitShownNodes();
  QColor CellBackground(TTreeNode* node, int column) const;

  QLineEdit* CreateEditor(QWidget* parent);
  bool EditorKey(QKeyEvent* event);

  void KeyDown(QKeyEvent* event);
  TTreeNode* NavigationTarget(const QKeyEvent& event);
  bool StartEditByKey(const QKeyEvent& event);
  bool MoveSideways(const QKeyEvent& event);
  bool MoveToNextCell(int step);
  void MouseDown(QMouseEvent* event);
  bool IsOnExpandButton(const TTreeNode* node, QPoint point) const;

  void DragTo(QPoint global);
  void ScrollAtEdge(QPoint point);
  void EndDrag();
  void SetDropTarget(TTextNodeTree* tree, TTreeNode* node);

  int fNodeHeight = StandardNodeHeight;
  std::optional<TEdit> fEdit;
  /// While the editor loses the focus to something outside it.
  bool fLeavingEditor = false;

  QString fSearch;
  QElapsedTimer fSearchAge;

  /// Where the left button went down on a node, while it is held.
  std::optional<QPoint> fPressedAt;
  bool fDragging = false;
  /// While dragging from this tree: the tree that would take the drop.
  QPointer<TTextNodeTree> fDropTree;
  /// While dragging over this tree: the row that would take the drop.
  QPersistentModelIndex fDropRow;
};

/// A tree grid whose nodes each own a record. Nodes made by counts get a default one, for `OnInitNode` to fill.
template <class TData>
class TDataNodeTree : public TTextNodeTree {
public:
  using TTextNodeTree::TTextNodeTree;

  static TData& GetNodeData(TTreeNode* node) { return static_cast<TDataNode*>(node)->record; }
  static const TData& GetNodeData(const TTreeNode* node) { return static_cast<const TDataNode*>(node)->record; }

  TTreeNode* AddChild(TTreeNode* parent, TData record = {}) {
    return InsertNode(parent, TNodeTreeNodeAttachMode::amAddChildLast, std::move(record));
  }
  TTreeNode* InsertNode(TTreeNode* target, TNodeTreeNodeAttachMode mode, TData record = {}) {
    return Attach(std::make_unique<TDataNode>(std::move(record)), target, mode);
  }

protected:
  std::unique_ptr<TTreeNode> CreateNode() override { return std::make_unique<TDataNode>(TData{}); }

private:
  struct TDataNode : TTreeNode {
    explicit TDataNode(TData initial) : record(std::move(initial)) {}
    TData record;
  };
};

}  // namespace salvent
