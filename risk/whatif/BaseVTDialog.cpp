#include "risk/whatif/BaseVTDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>

#include "platform/FormatSettings.h"
#include "risk/calculator/Money.h"
#include "ui/controls/edits/NumberEdit.h"

namespace salvent {

TdlgBaseVT::TdlgBaseVT(const TTransDialogArgs& args) : TdlgRiskBase(args) {
  Clear = AddAction("Clear", {.caption = "Clear", .category = "Buttons"});
  CellCut = AddAction("CellCut", {.caption = "Cut", .category = "Edit"}, [this] {
    if (TTextNodeTree* tree = FocusedTree()) {
      CopyCell(tree);
      DeleteCell(tree);
    }
  });
  CellCopy = AddAction("CellCopy", {.caption = "Copy", .category = "Edit"}, [this] {
    if (TTextNodeTree* tree = FocusedTree()) CopyCell(tree);
  });
  CellPaste = AddAction("CellPaste", {.caption = "Paste", .category = "Edit"}, [this] {
    if (TTextNodeTree* tree = FocusedTree()) PasteCell(tree);
  });
  CellDelete = AddAction("CellDelete", {.caption = "Delete", .category = "Edit"}, [this] {
    if (TTextNodeTree* tree = FocusedTree()) DeleteCell(tree);
  });
}

void TdlgBaseVT::FormCreate() {
  TdlgRiskBase::FormCreate();
  InitializeColors();
}

void TdlgBaseVT::SettingsChanged() {
  TdlgRiskBase::SettingsChanged();
  InitializeColors();
}

void TdlgBaseVT::AttachTree(TTextNodeTree* tree) {
  if (!fPopupMenu) {
    fPopupMenu = new QMenu(this);
    fPopupMenu->addActions({CellCut, CellCopy, CellPaste, CellDelete});
  }
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  On(tree, &QWidget::customContextMenuRequested, [this, tree](QPoint point) {
    UpdateActions();
    fPopupMenu->popup(tree->viewport()->mapToGlobal(point));
  });
  tree->OnGetText = [this, tree](TTreeNode* node, int column) {
    const bool inEdit = tree->IsEditing() && node == tree->FocusedNode() && column == tree->FocusedColumn();
    return GetCellText(tree, node, column, !inEdit);
  };
  tree->OnEditing = [this, tree](TTreeNode* node, int column) { return CanEditCell(tree, node, column); };
  tree->OnNewText = [this, tree](TTreeNode* node, int column, const QString& text) {
    SetCellText(tree, node, column, text);
    tree->Invalidate();
  };
  tree->OnKeyDown = [this, tree](const QKeyEvent& event) {
    if (event.matches(QKeySequence::Copy)) {
      CopyCell(tree);
      return true;
    }
    if (event.matches(QKeySequence::Paste)) {
      PasteCell(tree);
      return true;
    }
    if (event.matches(QKeySequence::Cut)) {
      if (CanEditCell(tree, tree->FocusedNode(), tree->FocusedColumn())) {
        CopyCell(tree);
        DeleteCell(tree);
      }
      return true;
    }
    if (event.key() == Qt::Key_Delete && event.modifiers() == Qt::NoModifier) {
      DeleteCell(tree);
      return true;
    }
    return false;
  };
}

QString TdlgBaseVT::GetCellText(TTextNodeTree*, TTreeNode*, int, bool) {
  return {};
}

bool TdlgBaseVT::CanEditCell(TTextNodeTree*, TTreeNode*, int) {
  return false;
}

void TdlgBaseVT::SetCellText(TTextNodeTree*, TTreeNode*, int, const QString&) {}

TTextNodeTree* TdlgBaseVT::FocusedTree() const {
  QWidget* focused = QApplication::focusWidget();
  auto* tree = qobject_cast<TTextNodeTree*>(focused);
  return tree && isAncestorOf(tree) ? tree : nullptr;
}

bool TdlgBaseVT::CanEditFocusedCell() const {
  TTextNodeTree* tree = FocusedTree();
  return tree && tree->FocusedNode() &&
         const_cast<TdlgBaseVT*>(this)->CanEditCell(tree, tree->FocusedNode(), tree->FocusedColumn());
}

void TdlgBaseVT::UpdateActions() {
  TdlgRiskBase::UpdateActions();
  const TTextNodeTree* tree = FocusedTree();
  const bool copy = tree && tree->FocusedNode();
  CellCopy->setEnabled(copy);
  const bool edit = copy && CanEditFocusedCell();
  CellCut->setEnabled(edit);
  CellPaste->setEnabled(edit);
  CellDelete->setEnabled(edit);
}

void TdlgBaseVT::CopyCell(TTextNodeTree* tree) {
  TTreeNode* node = tree->FocusedNode();
  if (!node) return;
  // As the tables copy: other programs of the computer read the copy in its regional conventions.
  const QScopedValueRollback shared(FormatSettings(), SharedTextSettings());
  QApplication::clipboard()->setText(GetCellText(tree, node, tree->FocusedColumn(), false));
}

void TdlgBaseVT::PasteCell(TTextNodeTree* tree) {
  TTreeNode* node = tree->FocusedNode();
  if (!node || !CanEditCell(tree, node, tree->FocusedColumn())) return;
  SetCellText(tree, node, tree->FocusedColumn(), QApplication::clipboard()->text().trimmed());
  tree->Invalidate();
}

void TdlgBaseVT::DeleteCell(TTextNodeTree* tree) {
  TTreeNode* node = tree->FocusedNode();
  if (!node || !CanEditCell(tree, node, tree->FocusedColumn())) return;
  SetCellText(tree, node, tree->FocusedColumn(), {});
  tree->Invalidate();
}

TKelmaNumberEdit* CreateNumberCellEditor(QWidget* parent, int maxLength, Qt::Alignment alignment) {
  auto* editor = new TKelmaNumberEdit(parent);
  editor->SetFormat(nefFixed);
  editor->SetPrecision(2);
  editor->SetMaxLength(maxLength);
  editor->SetOptions({neoNoSpin});
  editor->setAlignment(alignment | Qt::AlignVCenter);
  return editor;
}

QString FormatPrice(double value, bool formatted) {
  return MoneyToDisplayStr(value, formatted, 2);
}

}  // namespace salvent
