#include "ui/desktop/manager/SheetButtons.h"

#include <QToolButton>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/manager/SheetNames.h"
#include "ui/framework/menus/Toolbars.h"

namespace salvent {

TSheetButtons::TSheetButtons(TMDIManager& manager, QToolBar* toolbar) : fManager(manager), fToolbar(toolbar) {}

void TSheetButtons::Handle(const TMDIEvent& event) {
  using enum TMDIEventType;
  if (event.Event == mdiBoardSwitch) return Rebuild();
  if (event.Event < mdiLayerInsert || event.Event > mdiLayerUpdate || event.Board != fManager.Active()) return;
  const TMDILayer* layer = fManager.Item(event.Board)->Item(event.Layer);
  if (event.Event == mdiLayerUpdate) fEdited.insert(layer->LayerID());
  Update(event.Event == mdiLayerRemove ? layer : nullptr);
}

void TSheetButtons::Rebuild() {
  fEdited.clear();
  Update();
}

void TSheetButtons::Update(const TMDILayer* leaving) {
  if (!fToolbar) return;
  int count = 0;
  if (fManager.Active() >= 0) {
    const TMDIBoard* board = fManager.Item(fManager.Active());
    for (int index = 1; index < board->Count(); ++index) {
      if (board->Item(index) == leaving) continue;
      if (count == fButtons.actions().size()) AppendButton();
      Describe(fButtons.actions()[count], *board->Item(index), count + 1);
      ++count;
    }
  }
  qDeleteAll(fButtons.actions().mid(count));
  // The button of the sheet that shows stays in view where the toolbar's row is too short for every button.
  if (auto* toolbar = qobject_cast<TCmdToolbar*>(fToolbar.data())) toolbar->SetKeptInView(fButtons.checkedAction());
}

void TSheetButtons::AppendButton() {
  const int number = static_cast<int>(fButtons.actions().size()) + 1;
  auto* button = new QAction(&fButtons);
  button->setCheckable(true);
  Connect(button, &QAction::triggered, button, [this, number] { fManager.GetActiveBoard()->SetActive(number); });
  fToolbar->insertAction(fToolbar->actions().value(fManager.Host().GetToolBarStartIndex() + number), button);
}

void TSheetButtons::Describe(QAction* button, const TMDILayer& layer, int number) {
  const QIcon icon = fManager.PageImages().Icon(layer.Icon());
  button->setIcon(icon);
  // Qt strips the mnemonics, and a trailing "...", of an action's text, but not of its icon text.
  button->setIconText(EscapeMnemonics(layer.DisplayName()));
  button->setText(button->iconText());
  button->setToolTip(number <= 9 ? Format("%s (Alt+%d)", layer.Caption(), number) : layer.Caption());
  button->setChecked(layer.Owner()->Active() == layer.Index());
  button->setData(layer.LayerID());

  const bool named = Settings().Profile().ShowLayerCaptions || icon.isNull() || fEdited.contains(layer.LayerID());
  if (auto* widget = qobject_cast<QToolButton*>(fToolbar->widgetForAction(button))) {
    widget->setToolButtonStyle(named ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  }
}

}  // namespace salvent
