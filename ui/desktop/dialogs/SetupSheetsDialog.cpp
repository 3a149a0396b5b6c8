#include "ui/desktop/dialogs/SetupSheetsDialog.h"

#include <algorithm>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "ui/controls/tree/TreeUtils.h"
#include "ui/desktop/dialogs/ActionButton.h"
#include "ui/desktop/dialogs/LayerEditDialog.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/manager/SheetNames.h"
#include "ui/framework/dialogs/TaskDialogs.h"

namespace salvent {

using enum TTreeOption;

namespace {

constexpr TText DeleteQuestion{"SheetConsts", "DeleteSheet", "Delete sheet '%s' and close all windows on it?"};
constexpr TText WindowLimit{"SheetConsts", "WindowLimit", "No more than %d windows can be on '%s' sheet"};
constexpr TText RearrangeWindows{"SheetConsts", "RearrangeWindows",
                                 "Move excessive windows to another sheets or close unnecessary."};
constexpr QRgb OnTopBackground = 0xFFD3D3D3;

enum TColumn { NameColumn, IconColumn };

void SetUpColumns(TTextNodeTree* list) {
  list->Header().SetColumns({{.width = 243}, {.width = 24}});
  list->Header().SetOptions(TNodeTreeHeaderOption::hoAutoResize);
  list->OnIncrementalSearch = [list](TTreeNode* node, const QString& typed) {
    return list->Text(node, NameColumn).startsWith(typed, Qt::CaseInsensitive);
  };
}

void SelectRow(TTextNodeTree* list, int row) {
  if (TTreeNode* node = NodeByIndex(list, row)) list->FocusAndSelect(node);
}

}  // namespace

TdlgSetupSheets::TdlgSetupSheets(TMDIManager& manager)
    : TdlgBaseOkCancel(&manager),
      fManager(manager),
      fSource(*manager.GetActiveBoard()),
      fTarget(fSource.WorkingCopy()) {
  SetCaption("Setup Sheets");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  SetUpSheetList();
  SetUpChildList();
  LayOut();
  cbShowLayersCaptions->setChecked(Settings().Profile().ShowLayerCaptions);
  WhenChanged({cbShowLayersCaptions}, [this] { fModified = true; });
  manager.Attach(this);
}

void TdlgSetupSheets::SetUpSheetList() {
  SetUpColumns(SheetList);
  SheetList->SetTreeOptions({toFullRowSelect, toAutoDrag});
  SheetList->OnGetText = [this](TTreeNode* node, int column) {
    return column == NameColumn && LayerByNode(node) ? LayerByNode(node)->Caption() : QString();
  };
  SheetList->OnGetImage = [this](TTreeNode* node, int column) {
    return fManager.PageImages().Icon(column == IconColumn && LayerByNode(node) ? LayerByNode(node)->Icon() : -1);
  };
  SheetList->OnFocusChanged = [this](TTreeNode*, int) { ShowLayerFrames(); };
  SheetList->OnDblClick = [this] { RenameSheet->Execute(); };
  SheetList->OnDragOver = [this](TTextNodeTree* source, TTreeNode* target) {
    return target && target != SheetList->FocusedNode() && source->SelectionCount() > 0;
  };
  SheetList->OnDragDrop = [this](TTextNodeTree* source, TTreeNode* target) { Drop(source, *LayerByNode(target)); };
}

void TdlgSetupSheets::SetUpChildList() {
  const auto isOnTop = [this](const TTreeNode* node) { return node->Index() < OnTopLayer().Count(); };
  SetUpColumns(ChildList);
  ChildList->SetTreeOptions({toFullRowSelect, toMultiSelect, toAutoDrag});
  ChildList->OnGetText = [this](TTreeNode* node, int column) {
    return column == NameColumn && FrameByNode(node) ? StripRecordCount(FrameByNode(node)->UncountedCaption())
                                                     : QString();
  };
  ChildList->OnGetImage = [this, isOnTop](TTreeNode* node, int column) {
    if (column == IconColumn) return Images().Icon(isOnTop(node) ? imgStar : imgSheets);
    return Images().Icon(FrameByNode(node) ? FrameByNode(node)->ImageIndex() : imgNone);
  };
  ChildList->OnBeforeCellPaint = [isOnTop](TTreeNode* node, int) {
    return isOnTop(node) ? QColor(OnTopBackground) : QColor();
  };
  ChildList->OnColumnClick = [this](int column, Qt::KeyboardModifiers modifiers) {
    if (column == IconColumn && modifiers == Qt::NoModifier) ToggleOnTop();
  };
}

void TdlgSetupSheets::LayOut() {
  const auto button = [this](TAction* action) { return AddActionButton(*this, action); };
  const Column sheets{Sheets, Grow(MinSize(SheetList, 36, 18)),
                      Row{button(AddSheet), button(DeleteSheet), button(RenameSheet)}};
  const Column windows{Row{Children, Stretch(), OnTop}, Grow(MinSize(ChildList, 48, 18)),
                       Row{button(CloseWnd), Stretch(), WindowCount}};
  SetLayout(Column{Grow(Row{Grow(sheets, 3), Space(), Grow(windows, 4)}),
                   Buttons{cbShowLayersCaptions, Stretch(), Ok, Cancel, button(Apply)}});
}

void TdlgSetupSheets::FormCreate() {
  TdlgBaseOkCancel::FormCreate();
  fChildListHeader = Children->text();
  fOnTopCount = OnTop->text();
  fWindowCount = WindowCount->text();
  UpdateBoard(fSource.Active());
}

bool TdlgSetupSheets::CloseQuery() {
  return ModalResult() != mrOk || ApplyChanges();
}

void TdlgSetupSheets::BeforeDestruction() {
  fManager.Detach(this);
  TdlgBaseOkCancel::BeforeDestruction();
}

void TdlgSetupSheets::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  DeleteSheet->setEnabled(ShownLayer() && SheetList->RootNodeCount() > 1);
  RenameSheet->setEnabled(ShownLayer() != nullptr);
  CloseWnd->setEnabled(ChildList->SelectionCount() > 0);
  Apply->setEnabled(fModified);
}

bool TdlgSetupSheets::KeyDown(const TKeyStroke& stroke) {
  const bool inList = focusWidget() == SheetList || focusWidget() == ChildList;
  if (inList && (stroke.character == u' ' || stroke.Is(Qt::Key_Space))) {
    ToggleOnTop();
  } else if (inList && CtrlAPressed(stroke.key, stroke.modifiers)) {
    ChildList->SelectAll(false);
  } else {
    return TdlgBaseOkCancel::KeyDown(stroke);
  }
  return true;
}

TMDILayer* TdlgSetupSheets::LayerByNode(const TTreeNode* node) const {
  return node && node->Index() + 1 < fTarget->Count() ? fTarget->Item(node->Index() + 1) : nullptr;
}

TMDIFrame* TdlgSetupSheets::FrameByNode(const TTreeNode* node) const {
  if (!node) return nullptr;
  const int index = node->Index() - OnTopLayer().Count();
  if (index < 0) return OnTopLayer().Item(node->Index());
  return ShownLayer() && index < ShownLayer()->Count() ? ShownLayer()->Item(index) : nullptr;
}

std::vector<TMDIFrame*> TdlgSetupSheets::SelectedFrames() const {
  std::vector<TMDIFrame*> frames;
  for (const TTreeNode* node : ChildList->GetSortedSelection()) frames.push_back(FrameByNode(node));
  return frames;
}

void TdlgSetupSheets::UpdateBoard(int shownIndex) {
  SheetList->SetRootNodeCount(fTarget->Count() - 1);
  SheetList->Invalidate();
  SelectRow(SheetList, std::max(std::min(shownIndex, fTarget->Count() - 1) - 1, 0));
  ShowLayerFrames();
}

void TdlgSetupSheets::ShowLayerFrames() {
  const TMDILayer* layer = ShownLayer();
  const int onTop = OnTopLayer().Count();
  const int own = layer ? layer->Count() : 0;
  ChildList->SetRootNodeCount(layer ? onTop + own : 0);
  ChildList->Invalidate();
  SelectRow(ChildList, own > 0 ? onTop : 0);
  Children->setText(Format(fChildListHeader, layer ? layer->DisplayName() : QString()));
  OnTop->setText(Format(fOnTopCount, onTop));
  WindowCount->setText(Format(fWindowCount, own));
}

void TdlgSetupSheets::AddSheetExecute() {
  const TMDILayer* added = fManager.AppendLayer(fTarget.get(), ShownLayer() ? ShownLayer()->Index() + 1 : 1);
  if (!added) return;
  fModified = true;
  UpdateBoard(added->Index());
}

void TdlgSetupSheets::DeleteSheetExecute() {
  const int index = ShownLayer()->Index();
  const QString question = DeleteQuestion(ShownLayer()->DisplayName());
  if (MessageDlg(this, question, mtConfirmation, {mrYes, mrNo}, {.activeButton = mrNo}) != mrYes) return;
  fTarget->Delete(index);
  fModified = true;
  UpdateBoard(index);
}

void TdlgSetupSheets::RenameSheetExecute() {
  if (!CreateOwned<TdlgLayerEdit>(this, fManager.PageImages())->Edit(ShownLayer())) return;
  fModified = true;
  UpdateBoard(ShownLayer()->Index());
}

void TdlgSetupSheets::CloseWndExecute() {
  qDeleteAll(SelectedFrames());
  fModified = true;
  ShowLayerFrames();
}

void TdlgSetupSheets::Drop(const TTextNodeTree* source, TMDILayer& target) {
  const TMDILayer* shown = ShownLayer();
  if (!shown) return;
  if (source == SheetList) {
    fTarget->MoveTo(shown->Index(), target.Index());
  } else {
    const std::vector<TMDIFrame*> frames = SelectedFrames();
    std::for_each(frames.rbegin(), frames.rend(), [&](TMDIFrame* frame) {
      if (frame->Layer() == shown) frame->SetLayer(&target);
    });
  }
  fModified = true;
  UpdateBoard(shown->Index());
}

void TdlgSetupSheets::ToggleOnTop() {
  TMDIFrame* frame = FrameByNode(ChildList->FocusedNode());
  if (!frame) return;
  const bool wasOnTop = frame->Layer() == &OnTopLayer();
  if (wasOnTop) {
    ShownLayer()->InsertFrame(0, frame);
  } else {
    frame->SetLayer(&OnTopLayer());
  }
  fModified = true;
  ShowLayerFrames();
  SelectRow(ChildList, OnTopLayer().Count() - (wasOnTop ? 0 : 1));
}

bool TdlgSetupSheets::ApplyChanges() {
  if (!fModified) return true;
  Settings().Profile().ShowLayerCaptions = cbShowLayersCaptions->isChecked();
  if (!Validate()) return false;

  const TCurtainScope curtain(fManager, mdiRegular);
  fSource.Assign(*fTarget);
  fManager.UpdateLayers();
  // A fresh copy has the captions that the windows now have.
  const int shownIndex = ShownLayer() ? ShownLayer()->Index() : 1;
  fTarget = fSource.WorkingCopy();
  fModified = false;
  UpdateBoard(shownIndex);
  return true;
}

bool TdlgSetupSheets::Validate() {
  for (int index = 0; index < fTarget->Count(); ++index) {
    const TMDILayer* layer = fTarget->Item(index);
    if (layer->Count() <= MaxWindowsPerSheet) continue;
    if (index > 0) UpdateBoard(index);
    MessageDlg(this, WindowLimit(MaxWindowsPerSheet, layer->DisplayName()), mtInformation, {mrClose},
               {.contentText = RearrangeWindows()});
    return false;
  }
  return true;
}

/// The copy follows the windows that close or open elsewhere; one that it lacked would be closed by Apply.
void TdlgSetupSheets::HandleEvent(const TMDIEvent& event) {
  using enum TMDIEventType;
  if (event.Board != fSource.Index() || (event.Event != mdiFrameClosed && event.Event != mdiFrameOpened)) return;
  const TMDIFrame* frame = FrameOf(event);
  if (event.Event == mdiFrameClosed) {
    delete fTarget->FindFrame(frame->Child());
  } else {
    const int index = fTarget->FindLayer(frame->Layer()->LayerID());
    TMDIFrame* standIn = fTarget->Factory().CreateFrame().release();
    standIn->StandFor(*frame);
    standIn->SetLayer(fTarget->Item(index < 0 ? fTarget->Count() - 1 : index));
  }
  ShowLayerFrames();
}

}  // namespace salvent
