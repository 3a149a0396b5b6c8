#pragma once

#include <memory>
#include <vector>

#include <QCheckBox>
#include <QLabel>

#include "ui/controls/tree/TextNodeTree.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/framework/mdi/MDIBoard.h"

namespace salvent {

class TMDIManager;

/// Adds, deletes, renames and orders the sheets of the active board, and moves and closes their windows. It edits a
/// working copy, which Apply and OK hand to the board in one step.
class TdlgSetupSheets : public TdlgBaseOkCancel, private IMDIObserver {
  Q_OBJECT

public:
  explicit TdlgSetupSheets(TMDIManager& manager);

  void UpdateActions() override;
  bool KeyDown(const TKeyStroke& stroke) override;

protected:
  void FormCreate() override;
  bool CloseQuery() override;
  void BeforeDestruction() override;

private:
  void SetUpSheetList();
  void SetUpChildList();
  void LayOut();

  // Row r of the sheet list is sheet r + 1. The window list has the always-on-top windows, then the shown sheet's.
  TMDILayer* LayerByNode(const TTreeNode* node) const;
  TMDILayer* ShownLayer() const { return LayerByNode(SheetList->FocusedNode()); }
  TMDILayer& OnTopLayer() const { return *fTarget->Item(0); }
  TMDIFrame* FrameByNode(const TTreeNode* node) const;
  std::vector<TMDIFrame*> SelectedFrames() const;

  /// Fills the sheet list and shows the sheet with that index, or the nearest one.
  void UpdateBoard(int shownIndex);
  void ShowLayerFrames();

  void AddSheetExecute();
  void DeleteSheetExecute();
  void RenameSheetExecute();
  void CloseWndExecute();
  void Drop(const TTextNodeTree* source, TMDILayer& target);
  void ToggleOnTop();
  /// False when the copy can't be applied.
  bool ApplyChanges();
  bool Validate();
  void HandleEvent(const TMDIEvent& event) override;

  TMDIManager& fManager;
  TMDIBoard& fSource;
  std::unique_ptr<TMDIBoard> fTarget;
  bool fModified = false;
  /// The labels' translated patterns.
  QString fChildListHeader, fOnTopCount, fWindowCount;

  QLabel* Sheets = Add<QLabel>("Sheets", "Sheets:");
  TTextNodeTree* SheetList = Add<TTextNodeTree>("SheetList");
  QLabel* Children = Add<QLabel>("Children", "Windows of %s:");
  QLabel* OnTop = Add<QLabel>("OnTop", "On top of all sheets (%d)");
  TTextNodeTree* ChildList = Add<TTextNodeTree>("ChildList");
  QLabel* WindowCount = Add<QLabel>("WindowCount", "( Windows per sheet: %d )");
  QCheckBox* cbShowLayersCaptions = Add<QCheckBox>("cbShowLayersCaptions", "Show sheet captions");

  TAction* AddSheet = AddAction("AddSheet", {.caption = "Add..."}, [this] { AddSheetExecute(); });
  TAction* DeleteSheet = AddAction("DeleteSheet", {.caption = "Delete"}, [this] { DeleteSheetExecute(); });
  TAction* RenameSheet = AddAction("RenameSheet", {.caption = "Modify..."}, [this] { RenameSheetExecute(); });
  TAction* CloseWnd = AddAction("CloseWnd", {.caption = "Close Window"}, [this] { CloseWndExecute(); });
  TAction* Apply = AddAction("Apply", {.caption = "Apply"}, [this] { ApplyChanges(); });
};

}  // namespace salvent
