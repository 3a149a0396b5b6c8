#include "ui/framework/mdi/MDISystem.h"

#include <algorithm>
#include <utility>

#include "platform/Exceptions.h"
#include "ui/framework/mdi/MDIBoard.h"
#include "ui/framework/mdi/MDILayer.h"
#include "ui/framework/mdi/MDIPanel.h"

namespace salvent {

using enum TMDIEventType;

TMDISystem::TMDISystem(std::shared_ptr<const TMDIFactory> factory) : fFactory(std::move(factory)) {
  fSnapping.OnSwitch = [this] { SnappingSwitched(); };
}

TMDISystem::~TMDISystem() {
  fObservers.clear();
  while (!fItems.empty()) RemoveBoard(fItems.back().get());
}

TMDIBoard* TMDISystem::Append(QWidget* screen) {
  TMDIPanel* panel = screen ? new TMDIPanel(screen) : nullptr;
  TMDIBoard* board = fItems.emplace_back(TMDIBoard::Create(fFactory, panel)).get();
  board->fOwner = this;
  if (panel) {
    connect(panel, &QObject::destroyed, this, [this, board] {
      board->fPanel = nullptr;
      Guarded([&] { ExtractBoard(board); });
    });
    panel->show();
  }
  Notify(mdiBoardInsert, Count() - 1);
  return board;
}

void TMDISystem::RemoveBoard(TMDIBoard* board) {
  if (IndexOf(board) < 0) return;
  const std::unique_ptr<TMDIPanel> panel(board->Panel());
  if (panel) panel->disconnect(this);
  ExtractBoard(board);
}

/// Ends a board and leaves its panel.
void TMDISystem::ExtractBoard(TMDIBoard* board) {
  const int index = IndexOf(board);
  if (index == fActive) SetActive(Count() == 1 ? -1 : index == 0 ? 1 : index - 1);
  Notify(mdiBoardRemove, index);
  const std::unique_ptr<TMDIBoard> removed = std::move(fItems[index]);
  fItems.erase(fItems.begin() + index);
  if (index < fActive) SetActive(fActive - 1);
}

TMDIBoard* TMDISystem::Item(int index) const {
  CheckListIndex(index, Count());
  return fItems[index].get();
}

int TMDISystem::IndexOf(const TMDIBoard* board) const {
  for (int index = 0; index < Count(); ++index) {
    if (fItems[index].get() == board) return index;
  }
  return -1;
}

void TMDISystem::SetActive(int index) {
  if (std::exchange(fActive, index) != index) Notify(mdiBoardSwitch, index);
}

void TMDISystem::Detach(IMDIObserver* observer) {
  const auto found = std::find(fObservers.begin(), fObservers.end(), observer);
  if (found != fObservers.end()) fObservers.erase(found);
}

void TMDISystem::Notify(TMDIEventType type, int board, int layer, int frame) {
  const TMDIEvent event{this, type, board, layer, frame};
  Handle(event);
  // An observer may detach itself or another one.
  for (IMDIObserver* observer : std::vector(fObservers)) {
    if (std::count(fObservers.begin(), fObservers.end(), observer) > 0) observer->HandleEvent(event);
  }
}

void TMDISystem::SnappingSwitched() {
  if (!fSnapping.Enabled()) return;
  for (const auto& board : fItems) {
    for (int index = 0; index < board->Count(); ++index) board->Item(index)->Validate();
  }
}

}  // namespace salvent
