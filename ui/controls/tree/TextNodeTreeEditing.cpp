#include <utility>

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/Exceptions.h"
#include "ui/controls/tree/TextNodeTree.h"

namespace salvent {

using enum TTreeOption;

bool TTextNodeTree::CanEdit(TTreeNode* node, int column) {
  if (!Initialized(node) || node->IsDisabled() || !isEnabled() || Has(toReadOnly)) return false;
  return OnEditing ? OnEditing(node, column) : Has(toEditable);
}

bool TTextNodeTree::EditNode(TTreeNode* node, int column) {
  if (IsEditing()) return true;
  if (!SetFocusedNodeAndColumn(node, column) || !CanEdit(node, column)) return false;
  fEdit = TEdit{node, column};
  if (!edit(indexFromItem(node, column), AllEditTriggers, nullptr) || !Editor()) fEdit.reset();
  return IsEditing();
}

QLineEdit* TTextNodeTree::Editor() const {
  return fEdit ? fEdit->editor.data() : nullptr;
}

void TTextNodeTree::EndEditNode() {
  if (Editor()) commitData(Editor());
  CancelEditNode();
}

void TTextNodeTree::CancelEditNode() {
  if (Editor()) closeEditor(Editor(), QAbstractItemDelegate::NoHint);
}

QLineEdit* TTextNodeTree::CreateEditor(QWidget* parent) {
  if (!fEdit) return nullptr;
  QLineEdit* editor = nullptr;
  if (OnCreateEditor) {
    editor = OnCreateEditor(parent, fEdit->node, fEdit->column);
    if (!editor) throw ENodeTreeError("Edit link must not be nil.");
  } else {
    editor = new QLineEdit(parent);
    if (Header().IsValidColumn(fEdit->column)) editor->setAlignment(Header().Columns()[fEdit->column].alignment);
  }
  editor->setText(Text(fEdit->node, fEdit->column));
  fEdit->editor = editor;
  fEdit->original = editor->text();
  return editor;
}

void TTextNodeTree::commitData(QWidget* editor) {
  if (!editor || editor != Editor() || fEdit->committed) return;
  const TEdit edit = *fEdit;
  const bool changed = edit.editor->isModified() || edit.editor->text() != edit.original;
  // Walking away from an editor that was left as it came is no answer: the edit is cancelled.
  if (!changed && fLeavingEditor) return;
  fEdit->committed = true;
  if (changed) Guarded([&] { SetText(edit.node, edit.column, edit.editor->text()); });
}

void TTextNodeTree::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (!editor || editor != Editor()) return;
  const TEdit edit = *std::exchange(fEdit, std::nullopt);
  TBaseNodeTree::closeEditor(editor, QAbstractItemDelegate::NoHint);
  Invalidate();
  Guarded([&] {
    if (edit.committed && OnEdited) OnEdited(edit.node, edit.column);
    if (!edit.committed && OnEditCancelled) OnEditCancelled(edit.column);
    if (hint == QAbstractItemDelegate::EditNextItem) MoveToNextCell(+1);
    if (hint == QAbstractItemDelegate::EditPreviousItem) MoveToNextCell(-1);
  });
}

/// Takes the keys that end an edit. Enter goes no further, or it would press the dialog's default button as well.
bool TTextNodeTree::EditorKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      EndEditNode();
      if (TTreeNode* below = GetNode(VisibleIndex(FocusedNode()) + 1); below && Has(toEditReturnMovesDown)) {
        FocusAndSelect(below);
      }
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (!event->modifiers().testFlag(Qt::AltModifier)) return false;
      [[fallthrough]];
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      EndEditNode();
      KeyDown(event);
      event->accept();
      return true;
    default: return false;
  }
}

}  // namespace salvent
