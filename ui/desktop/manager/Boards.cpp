#include "ui/desktop/manager/Boards.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/manager/SheetNames.h"
#include "ui/framework/dialogs/TaskDialogs.h"

namespace salvent {
namespace {

/// Null for a working copy, and while the manager is being destroyed.
TMDIManager* ManagerOf(const TMDIBoard* board) {
  return board ? dynamic_cast<TMDIManager*>(board->Owner()) : nullptr;
}

}  // namespace

void TQRALayer::Clear() {
  TMDILayer::Clear();
  Storage.RemoveAllChildren();
}

bool TQRABoard::Visible() const {
  const TMDIManager* manager = ManagerOf(this);
  return !manager || !manager->OnGetBoardVisible || manager->OnGetBoardVisible(Market);
}

void TQRABoard::Empty() {
  if (Count() != 1) return;
  TQRALayer* sheet = static_cast<TQRALayer*>(Append(DefaultSheetName(), 0));
  sheet->SuppliedName = DefaultSheetName.english;
  SetActive(sheet->Index());
}

bool TQRABoard::CanAdd(bool showWarning) {
  if (Count() <= MaxSheets) return true;
  const TMDIManager* manager = ManagerOf(this);
  if (showWarning && (!manager || manager->Status() == mdiRegular)) MessageDlg(SheetLimit(), mtInformation, {mrClose});
  return false;
}

void TQRABoard::Clear() {
  TMDIBoard::Clear();
  Layout = {};
}

void TQRABoard::AfterConstruction() {
  Item(0)->SetCaption(AlwaysOnTopSheet());
}

void TQRAFrame::SetFocus() {
  TMDIBoard* board = Layer() ? Layer()->Owner() : nullptr;
  if (TMDIManager* manager = ManagerOf(board); manager && manager->Status() == mdiRegular) {
    manager->SetActive(board->Index());
    if (Layer()->Index() > 0) board->SetActive(Layer()->Index());
  }
  TMDIFrame::SetFocus();
}

/// The caption is the hint of the header only; as a tool tip it would show over the whole window.
bool TQRAFrame::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return TMDIFrame::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  if (!ClientRect().contains(help->pos())) {
    QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(Caption()), this);
  }
  return true;
}

TMDIFrame* FrameOf(const TMDIEvent& event) {
  return event.Frame < 0 ? nullptr : event.Owner->Item(event.Board)->Item(event.Layer)->Item(event.Frame);
}

}  // namespace salvent
