#pragma once

#include <QActionGroup>
#include <QPointer>
#include <QSet>
#include <QToolBar>
#include <QUuid>

#include "ui/framework/mdi/MDIEvent.h"

namespace salvent {

class TMDILayer;
class TMDIManager;

/// The toolbar buttons that stand for the user's sheets of the active board.
class TSheetButtons {
public:
  TSheetButtons(TMDIManager& manager, QToolBar* toolbar);

  /// Follows the events about boards and sheets.
  void Handle(const TMDIEvent& event);
  void Rebuild();

private:
  /// `leaving` is a sheet that is still on the board but gets no button.
  void Update(const TMDILayer* leaving = nullptr);
  void AppendButton();
  void Describe(QAction* button, const TMDILayer& layer, int number);

  TMDIManager& fManager;
  QPointer<QToolBar> fToolbar;
  QActionGroup fButtons{nullptr};
  /// The sheets that were edited since the buttons were made; they show their names even with captions off.
  QSet<QUuid> fEdited;
};

}  // namespace salvent
