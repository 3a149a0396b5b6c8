#include "ui/desktop/manager/MDIManager.h"

#include <QApplication>

#include "settings/Edition.h"
#include "ui/desktop/dialogs/LayerEditDialog.h"
#include "ui/desktop/manager/Curtain.h"
#include "ui/desktop/manager/SheetButtons.h"
#include "ui/framework/dialogs/TaskDialogs.h"

namespace salvent {

using enum TMDIEventType;

TMDIManager::TMDIManager(IMDIManagerHost& host, QWidget* parent, QToolBar* toolbar)
    : TMDISystem(std::make_shared<TQRAFactory>()),
      fHost(host),
      fParent(parent),
      fButtons(std::make_unique<TSheetButtons>(*this, toolbar)) {
  for (const TVynMarketType market : SupportedMarketTypes) {
    auto* board = static_cast<TQRABoard*>(Append(parent));
    board->Market = market;
    board->Panel()->hide();
  }
  Connect(qApp, &QApplication::focusChanged, parent, [this](QWidget*, QWidget* now) {
    TQRAFrame* frame = FrameAround(now);
    if (frame && frame->window() == fParent->window()) fFocusedFrame = frame;
  });
}

TMDIManager::~TMDIManager() {
  // The windows go while the manager, which they may ask, is still whole.
  fStatus = mdiClosing;
  while (!fFrames.empty()) delete fFrames.back();
}

void TMDIManager::Handle(const TMDIEvent& event) {
  fButtons->Handle(event);
  switch (event.Event) {
    case mdiBoardSwitch: return BoardSwitched(event.Board);
    case mdiFrameOpened: return FrameOpened(FrameOf(event));
    case mdiFrameClosed: return FrameClosed(FrameOf(event));
    case mdiLayerInsert: fDeletedLayers.erase(Board(event.Board)->Layer(event.Layer)->IDText()); return;
    case mdiLayerRemove:
      if (const auto* layer = Board(event.Board)->Layer(event.Layer); !layer->AutoID()) {
        fDeletedLayers.insert(layer->IDText());
      }
      return;
    default: return;
  }
}

void TMDIManager::BoardSwitched(int index) {
  if (fCurrentBoard >= 0 && fCurrentBoard < Count() && Item(fCurrentBoard)->Panel())
    Item(fCurrentBoard)->Panel()->hide();
  fCurrentBoard = index;
  if (index < 0) return;
  Item(index)->Panel()->show();

  const TMDILayer* layer = GetActiveLayer()->Count() > 0 ? GetActiveLayer() : Item(index)->Item(0);
  if (layer->Count() > 0) layer->MRU(0)->FocusChild();
}

void TMDIManager::Inform(const QString& message, const QString& details) const {
  if (fStatus == mdiRegular) MessageDlg(message, mtInformation, {mrClose}, {.contentText = details});
}

void TMDIManager::Clear() {
  {
    const TCurtainScope curtain(*this, mdiClosing, static_cast<int>(fFrames.size()));
    while (!fFrames.empty()) {
      delete fFrames.back();
      fCurtain->Step();
    }
    for (int index = Count() - 1; index >= 0; --index) Item(index)->Clear();
  }
  SetActive(-1);
  fDeletedLayers.clear();
  fPageImages.DropExternal();
}

void TMDIManager::Empty() {
  for (int index = 0; index < Count(); ++index) Board(index)->Empty();
  ActivateBoard(Active());
}

void TMDIManager::ShowCurtain(TMDIStatus status, int count) {
  if (fCurtain) return;
  fCurtain = std::make_unique<TCurtain>(fParent, GetColor(), count);
  fStatus = status;
}

void TMDIManager::HideCurtain() {
  fCurtain.reset();
  if (std::exchange(fStatus, mdiRegular) != mdiRegular && OnActivityEnded) OnActivityEnded();
}

TQRABoard* TMDIManager::GetActiveBoard() const {
  if (fLoadingLayer) return static_cast<TQRABoard*>(fLoadingLayer->Owner());
  return Count() == 0 ? nullptr : Board(std::max(fCurrentBoard, 0));
}

TQRALayer* TMDIManager::GetActiveLayer() const {
  if (fLoadingLayer) return fLoadingLayer;
  const TQRABoard* board = GetActiveBoard();
  return board ? board->Layer(std::max(board->Active(), 0)) : nullptr;
}

TQRABoard* TMDIManager::BoardOfMarket(TVynMarketType market) const {
  for (int index = 0; index < Count(); ++index) {
    if (Count() == 1 || market == mktAnything || Board(index)->Market == market) return Board(index);
  }
  return nullptr;
}

TQRABoard* TMDIManager::FindFirstVisible() const {
  for (int index = 0; index < Count(); ++index) {
    if (Board(index)->Visible()) return Board(index);
  }
  return nullptr;
}

void TMDIManager::ActivateBoard(int index) {
  const bool usable = index >= 0 && index < Count() && (fStatus != mdiRegular || Board(index)->Visible());
  if (const TQRABoard* board = usable ? Board(index) : FindFirstVisible()) SetActive(board->Index());
}

void TMDIManager::SwitchToMarket(TVynMarketType market) {
  const TQRABoard* board = market == mktAnything ? nullptr : BoardOfMarket(market);
  if (board && board->Visible()) ActivateBoard(board->Index());
}

QColor TMDIManager::GetColor() const {
  const TQRABoard* board = GetActiveBoard();
  return board ? board->Color() : QColor();
}

void TMDIManager::SetColor(const QColor& color) {
  for (int index = 0; index < Count(); ++index) Item(index)->SetColor(color);
}

TMDILayer* TMDIManager::AppendLayer(TMDIBoard* board, int index) {
  return board ? CreateOwned<TdlgLayerEdit>(this, fPageImages)->MakeNew(*board, index) : nullptr;
}

void TMDIManager::DeleteLayer(TMDILayer* layer) {
  if (!layer) return;
  const TCurtainScope curtain(*this, mdiClosing);
  auto* board = static_cast<TQRABoard*>(layer->Owner());
  board->Delete(layer->Index());
  board->Empty();
}

void TMDIManager::UpdateLayers() {
  fButtons->Rebuild();
}

/// 0 when the choice leads to no sheet of the user's.
int TMDIManager::LayerIndexOf(TLayerChoice choice) const {
  using enum TLayerChoice;
  const TMDIBoard& board = *GetActiveBoard();
  const int step = choice == Next ? 1 : -1;
  const int index = choice == First ? 1 : choice == Last ? board.Count() - 1 : board.Active() + step;
  return index > 0 && index < board.Count() ? index : 0;
}

bool TMDIManager::CanChooseLayer(TLayerChoice choice) const {
  const TMDIBoard* board = GetActiveBoard();
  if (!board) return false;
  if (choice == TLayerChoice::Back) return board->CanGoBack();
  // The first or the last sheet while it is shown is no move.
  const int index = LayerIndexOf(choice);
  return index > 0 && index != board->Active();
}

void TMDIManager::ChooseLayer(TLayerChoice choice) {
  if (!CanChooseLayer(choice)) return;
  if (choice == TLayerChoice::Back) {
    GetActiveBoard()->GoBack();
  } else {
    GetActiveBoard()->SetActive(LayerIndexOf(choice));
  }
}

bool TMDIManager::DialogKey(const TKeyStroke& stroke) {
  const int number = stroke.key - Qt::Key_0;
  TMDIBoard* board = GetActiveBoard();
  if (stroke.modifiers != Qt::AltModifier || number < 1 || number > 9 || !board || number >= board->Count())
    return false;
  board->SetActive(number);
  return true;
}

}  // namespace salvent
