#pragma once

#include <memory>
#include <vector>

#include <QObject>

#include "ui/framework/mdi/MDIEvent.h"
#include "ui/framework/mdi/MDIFactory.h"
#include "ui/framework/mdi/Snapping.h"

class QWidget;

namespace salvent {

/// A desktop of boards, their sheets and the frames on those. Every change is reported at once, first to `Handle`, then
/// to the observers; its own destruction is not.
class TMDISystem : public QObject {
public:
  explicit TMDISystem(std::shared_ptr<const TMDIFactory> factory = std::make_shared<TMDIFactory>());
  ~TMDISystem() override;

  TSnapping& Snapping() { return fSnapping; }

  /// Adds a board that fills `screen` and ends with it. Which boards' panels are shown is the caller's to decide.
  TMDIBoard* Append(QWidget* screen);
  void RemoveBoard(TMDIBoard* board);
  int Count() const { return static_cast<int>(fItems.size()); }
  TMDIBoard* Item(int index) const;
  int IndexOf(const TMDIBoard* board) const;

  /// The index of the active board; -1 for none.
  int Active() const { return fActive; }
  void SetActive(int index);

  void Attach(IMDIObserver* observer) { fObservers.push_back(observer); }
  void Detach(IMDIObserver* observer);
  void Notify(TMDIEventType type, int board, int layer = -1, int frame = -1);

protected:
  virtual void Handle(const TMDIEvent& /*event*/) {}

private:
  void ExtractBoard(TMDIBoard* board);
  void SnappingSwitched();

  std::shared_ptr<const TMDIFactory> fFactory;
  TSnapping fSnapping;
  std::vector<IMDIObserver*> fObservers;
  std::vector<std::unique_ptr<TMDIBoard>> fItems;
  int fActive = -1;
};

}  // namespace salvent
