#pragma once

#include <QLabel>
#include <QPushButton>

#include "risk/whatif/RiskDialog.h"
#include "ui/controls/tree/TextNodeTree.h"

class QMenu;

namespace salvent {

class TKelmaNumberEdit;

/// The base of the what-if dialogs that show a small table of figures in a tree grid, some of which the user types:
/// a row for each item of the subclass's own list, and the cell commands Cut, Copy, Paste and Delete.
class TdlgBaseVT : public TdlgRiskBase {
  Q_OBJECT

public:
  explicit TdlgBaseVT(const TTransDialogArgs& args);

  static bool MultipleCopiesAllowed() { return false; }

  void UpdateActions() override;

protected:
  void FormCreate() override;
  void SettingsChanged() override;

  /// Binds the tree's events to the operations below, and gives it the cell commands' menu.
  void AttachTree(TTextNodeTree* tree);

  virtual void InitializeColors() {}
  /// `formatted` is false while the cell itself is being edited, so that the editor gets the plain form.
  virtual QString GetCellText(TTextNodeTree* tree, TTreeNode* node, int column, bool formatted);
  virtual bool CanEditCell(TTextNodeTree* tree, TTreeNode* node, int column);
  /// An empty text clears the cell.
  virtual void SetCellText(TTextNodeTree* tree, TTreeNode* node, int column, const QString& text);

  /// The tree grid that has the focus; null when another control has it.
  TTextNodeTree* FocusedTree() const;
  bool CanEditFocusedCell() const;

  TAction* Clear;
  TAction* CellCut;
  TAction* CellCopy;
  TAction* CellPaste;
  TAction* CellDelete;

private:
  void CopyCell(TTextNodeTree* tree);
  void PasteCell(TTextNodeTree* tree);
  void DeleteCell(TTextNodeTree* tree);

  QMenu* fPopupMenu = nullptr;
};

/// An in-place editor of the tree grid for an amount of two decimals: it takes what the number edit takes, and
/// expands H, T and M into zeros.
TKelmaNumberEdit* CreateNumberCellEditor(QWidget* parent, int maxLength, Qt::Alignment alignment = Qt::AlignRight);

/// The text of an amount of money: two decimals, and with `formatted` thousands separators.
QString FormatPrice(double value, bool formatted);

}  // namespace salvent
