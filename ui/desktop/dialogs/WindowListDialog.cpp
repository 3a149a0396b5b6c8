#include "ui/desktop/dialogs/WindowListDialog.h"

#include "platform/Text.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/manager/SheetNames.h"

namespace salvent {
namespace {

constexpr TText ShowAllSheets{"SheetConsts", "ShowAllSheets", "[ Show all sheets ]"};
constexpr TText WindowTitle{"WindowList", "WindowColumn", "Window"};
constexpr TText SheetTitle{"WindowList", "SheetColumn", "Sheet"};
constexpr QRgb SpecialColor = 0xFF0066CC;
constexpr QRgb HiddenSheetColor = 0xFF808080;

enum TColumn { WindowColumn, SheetColumn };

}  // namespace

TdlgWindowList::TdlgWindowList(TMDIManager& manager) : TdlgBaseOkCancel(&manager), fManager(manager) {
  SetCaption("Go To Window");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  leFilter->addAction(Images().Icon(imgFind), QLineEdit::LeadingPosition);
  SetUpList();
  SetLayout(Column{Field(GoToWindow, leFilter), Grow(MinSize(WinList, 68, 18)),
                   Buttons{MinWidth(cbSheet, 28), Stretch(), Ok, Cancel}});

  WhenChanged({leFilter}, &TdlgWindowList::ApplyFilter);
  WhenChanged({cbSheet}, &TdlgWindowList::FillList);
  manager.Attach(this);
}

void TdlgWindowList::BeforeDestruction() {
  fManager.Detach(this);
  TdlgBaseOkCancel::BeforeDestruction();
}

void TdlgWindowList::SetUpList() {
  using enum TNodeTreeHeaderOption;
  WinList->Header().SetColumns({{.text = WindowTitle(), .width = 297}, {.text = SheetTitle(), .width = 166}});
  WinList->Header().SetOptions({hoVisible, hoAutoResize, hoColumnResize, hoShowSortGlyphs});
  WinList->SetTreeOptions(TTreeOption::toFullRowSelect);

  WinList->OnGetText = std::bind_front(&TdlgWindowList::CellText, this);
  WinList->OnGetImage = [this](TTreeNode* node, int column) {
    const TMDIFrame* frame = TWindowTree::GetNodeData(node).frame;
    return column == WindowColumn ? Images().Icon(frame->ImageIndex())
                                  : fManager.PageImages().Icon(frame->Layer()->Icon());
  };
  WinList->OnPaintText = [this](TTreeNode* node, int column, QColor& color, QFont&) {
    if (column == SheetColumn) color = SheetColor(*TWindowTree::GetNodeData(node).frame->Layer());
  };
  WinList->OnCompareNodes = [this](const TTreeNode* a, const TTreeNode* b, int column) {
    if (column != NoColumn) return AnsiCompareText(CellText(a, column), CellText(b, column));
    return TWindowTree::GetNodeData(a).creationOrder - TWindowTree::GetNodeData(b).creationOrder;
  };
  WinList->OnIncrementalSearch = [this](TTreeNode* node, const QString& typed) {
    return CellText(node, WindowColumn).startsWith(typed, Qt::CaseInsensitive);
  };
  WinList->OnHeaderClick = std::bind_front(&TdlgWindowList::HeaderClick, this);
  WinList->OnDblClick = [this] {
    if (Selected()) SetModalResult(mrOk);
  };
}

TModalResult TdlgWindowList::Display(const TMDIBoard& board) {
  fBoard = &board;
  FillSheets();
  FillList();
  return ShowModal();
}

TMDIFrame* TdlgWindowList::Selected() const {
  const TTreeNode* node = WinList->GetFirstSelected();
  return node ? TWindowTree::GetNodeData(node).frame : nullptr;
}

void TdlgWindowList::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  Ok->setEnabled(Selected() != nullptr);
}

/// The arrows choose a window while the filter is being typed.
bool TdlgWindowList::KeyDown(const TKeyStroke& stroke) {
  if (focusWidget() != leFilter || !(stroke.Is(Qt::Key_Up) || stroke.Is(Qt::Key_Down))) {
    return TdlgBaseOkCancel::KeyDown(stroke);
  }
  const int row = Selected() ? WinList->VisibleIndex(WinList->GetFirstSelected()) : -1;
  if (TTreeNode* node = WinList->GetNode(row + (stroke.Is(Qt::Key_Up) ? -1 : 1))) WinList->FocusAndSelect(node);
  return true;
}

/// An entry carries its sheet's identity, and that of all sheets none.
void TdlgWindowList::FillSheets() {
  const QSignalBlocker blocker(cbSheet);
  const auto addEntry = [this](const QIcon& icon, const QString& text, QUuid id, const QColor& color) {
    cbSheet->addItem(icon, text, id);
    cbSheet->setItemData(cbSheet->count() - 1, color, Qt::ForegroundRole);
  };
  cbSheet->clear();
  if (fBoard->Count() > 1) addEntry({}, ShowAllSheets(), {}, SpecialColor);
  for (int index = 1; index < fBoard->Count(); ++index) {
    const TMDILayer& layer = *fBoard->Item(index);
    addEntry(fManager.PageImages().Icon(layer.Icon()), layer.Caption(), layer.LayerID(), SheetColor(layer));
  }
  cbSheet->setMaxVisibleItems(cbSheet->count());
}

void TdlgWindowList::FillList() {
  const TMDIFrame* selected = Selected();
  const QUuid chosen = cbSheet->currentData().toUuid();
  const TBaseNodeTree::TUpdate update(WinList);
  WinList->Clear();
  for (int index = 0; index < fBoard->Count(); ++index) {
    const TMDILayer* layer = fBoard->Item(index);
    if (index > 0 && !chosen.isNull() && layer->LayerID() != chosen) continue;
    for (TMDIFrame* frame : layer->Frames()) {
      TTreeNode* node =
          WinList->AddChild(nullptr, {frame, StripRecordCount(frame->UncountedCaption()), WinList->RootNodeCount()});
      if (frame == selected) WinList->FocusAndSelect(node);
    }
  }
  WinList->SortTree(WinList->Header().SortColumn(), WinList->Header().SortDirection());
  ApplyFilter();
}

void TdlgWindowList::ApplyFilter() {
  const QString filter = Trim(leFilter->text());
  for (TTreeNode* node = WinList->GetFirst(); node; node = WinList->GetNext(node)) {
    WinList->SetVisible(node, CellText(node, WindowColumn).contains(filter, Qt::CaseInsensitive));
  }
  // So that Enter goes to the first match.
  if (TTreeNode* first = WinList->GetNode(0); first && !Selected()) WinList->FocusAndSelect(first);
}

/// Ascending, then descending, then in the order of creation again.
void TdlgWindowList::HeaderClick(int column) {
  using enum TSortDirection;
  TNodeTreeHeader& header = WinList->Header();
  if (column != header.SortColumn()) {
    header.SetSort(column);
  } else if (header.SortDirection() == sdAscending) {
    header.SetSort(column, sdDescending);
  } else {
    header.SetSort(NoColumn);
  }
  WinList->SortTree(header.SortColumn(), header.SortDirection());
}

QString TdlgWindowList::CellText(const TTreeNode* node, int column) const {
  const TFrameObject& window = TWindowTree::GetNodeData(node);
  return column == WindowColumn ? window.caption : window.frame->Layer()->DisplayName();
}

QColor TdlgWindowList::SheetColor(const TMDILayer& layer) const {
  if (layer.Index() == 0) return SpecialColor;
  return layer.Index() == fBoard->Active() ? palette().color(QPalette::Text) : QColor(HiddenSheetColor);
}

void TdlgWindowList::HandleEvent(const TMDIEvent& event) {
  if (event.Event != TMDIEventType::mdiFrameRemove) return;
  for (TTreeNode* node = WinList->GetFirst(); node; node = WinList->GetNext(node)) {
    if (TWindowTree::GetNodeData(node).frame == FrameOf(event)) return WinList->DeleteNode(node);
  }
}

}  // namespace salvent
