#include <QActionGroup>

#include "ui/desktop/dialogs/WindowListDialog.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/manager/SheetNames.h"
#include "ui/toolkit/look/FlatStyle.h"

namespace salvent {
namespace {

constexpr TText AddNewSheet{"SheetConsts", "AddNewSheet", "New Window..."};
constexpr int MaxListedWindows = 10;

/// An owner for the items that are about to be added to the menu. Those of the last time go.
QActionGroup* RenewItems(QMenu* menu) {
  static const QString name = "DesktopItems";
  delete menu->findChild<QActionGroup*>(name, Qt::FindDirectChildrenOnly);
  auto* items = new QActionGroup(menu);
  items->setObjectName(name);
  return items;
}

QAction* AddItem(QMenu* menu, QActionGroup* items, const QString& text, const QIcon& icon, bool checked,
                 std::function<void()> onClick) {
  auto* item = new QAction(checked ? QIcon() : icon, text, items);
  item->setCheckable(checked);
  item->setChecked(checked);
  Connect(item, &QAction::triggered, item, std::move(onClick));
  menu->addAction(item);
  return item;
}

}  // namespace

void TMDIManager::PopulateMoveToLayerMenu(QMenu* menu) {
  menu->clear();
  QActionGroup* items = RenewItems(menu);
  const QPointer<TMDIFrame> frame = GetActiveFrame();
  if (!frame) return;

  const TMDIBoard* board = GetActiveBoard();
  for (int index = 1; index < board->Count(); ++index) {
    const TMDILayer* layer = board->Item(index);
    AddItem(menu, items, EscapeMnemonics(layer->DisplayName()), fPageImages.Icon(layer->Icon()),
            layer == frame->Layer(), [this, frame, board, id = layer->LayerID()] {
              if (const int found = board->FindLayer(id); found > 0) MoveToLayer(frame, board->Item(found));
            });
  }
  menu->addSeparator();
  AddItem(menu, items, AddNewSheet(), {}, false, [this, frame] { MoveToLayer(frame, nullptr); });
}

void TMDIManager::PopulateLayerFramesMenu(QMenu* menu) {
  QActionGroup* items = RenewItems(menu);
  if (!GetActiveBoard()) return;
  const TMDILayer* onTop = GetActiveBoard()->Item(0);
  QList<TMDIFrame*> frames(onTop->Frames().begin(), onTop->Frames().end());
  if (const TMDILayer* layer = GetActiveLayer(); layer != onTop) {
    frames += QList<TMDIFrame*>(layer->Frames().begin(), layer->Frames().end());
  }
  const bool hasMore = frames.size() > MaxListedWindows;
  frames = frames.mid(0, MaxListedWindows);

  TMDIFrame* active = GetActiveFrame(false);
  int number = 0;
  for (const QPointer<TMDIFrame> frame : std::as_const(frames)) {
    const QString text = Format("&%d. %s", ++number % 10, EscapeMnemonics(StripRecordCount(frame->UncountedCaption())));
    QAction* item = AddItem(menu, items, text, Images().Icon(frame->ImageIndex()), frame == active,
                            [this, frame] { SelectFrame(frame); });
    // The windows of the always-on-top sheet stand out in opaque blue.
    if (frame->Layer() == onTop) SetMenuItemColor(item, Qt::blue);
  }

  // The shortcut is only shown: a second action with it would make it ambiguous.
  const TAction* goTo = fHost.GetGoToWindowAction();
  const QString text = (hasMore ? TranslateConst("OtherWindows") : goTo->text()) + u'\t' + goTo->shortcut().toString();
  AddItem(menu, items, text, goTo->icon(), hasMore && !frames.contains(active), [this] { ShowWindowList(); });
}

void TMDIManager::ShowWindowList() {
  if (!GetActiveBoard()) return;
  const auto dialog = CreateOwned<TdlgWindowList>(*this);
  if (dialog->Display(*GetActiveBoard()) == mrOk) SelectFrame(dialog->Selected());
}

}  // namespace salvent
