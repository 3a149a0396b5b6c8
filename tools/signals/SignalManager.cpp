#include "tools/signals/SignalManager.h"

#include <algorithm>
#include <utility>

#include <QTimer>
#include <QToolBar>

#include "foundation/translation/Translator.h"
#include "platform/Format.h"
#include "settings/Edition.h"
#include "settings/access/AccessManager.h"
#include "settings/profile/SignalSettings.h"
#include "store/tables/VynRecord.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

TSignalItem* gInvoking = nullptr;

std::uint32_t EventID(const TVynRecord* row) {
  return row ? row->RowID() : 0;
}

/// The section of an action's texts: the class of the module that declares it, without its prefix.
QString SectionOf(const QObject& action) {
  const QObject* owner = action.parent();
  if (!owner) return {};
  QString name = owner->metaObject()->className();
  if (const qsizetype scope = name.lastIndexOf("::"); scope >= 0) name = name.mid(scope + 2);
  return TKelmaTranslator::StripPrefix(name);
}

bool StartupPassed(const TSignalItemSettings& settings, TDateTime now) {
  return ToQTime(TimeOf(now)) >= settings.Startup;
}

}  // namespace

// TSortedList

bool TSortedList::Find(std::uint32_t value, int& index) const {
  const auto found = std::ranges::lower_bound(fItems, value);
  index = static_cast<int>(found - fItems.begin());
  return found != fItems.end() && *found == value;
}

int TSortedList::Add(std::uint32_t value) {
  int index = 0;
  if (!Find(value, index)) fItems.insert(fItems.begin() + index, value);
  return index;
}

int TSortedList::IndexOf(std::uint32_t value) const {
  int index = 0;
  return Find(value, index) ? index : -1;
}

bool TSortedList::Remove(std::uint32_t value) {
  int index = 0;
  if (!Find(value, index)) return false;
  fItems.erase(fItems.begin() + index);
  return true;
}

// TSignalItem

TSignalItem::TSignalItem(TSignalManager& manager, TVynBrowseAction& action)
    : QAction(&manager), fManager(manager), fAction(&action) {
  setObjectName("sig" + action.Code());
  setIcon(action.icon());
  ActionChange();
  // Only the action's caption flows into the item, through its own caption rule.
  connect(&action, &QAction::changed, this, [this] {
    if (fAction && fAction->text() != fSourceCaption) {
      ActionChange();
      UpdateItem();
    }
  });
  connect(this, &QAction::triggered, this, [this] { Click(); });
}

void TSignalItem::ActionChange() {
  fSourceCaption = fAction->text();
  const QString translated =
      Translator().Translate(SectionOf(*fAction), fAction->Code() + ".Signal", fAction->DisplayCaption());
  ItemCaption = fManager.Host().SignalPrefixByAction(*fAction) + translated;
}

bool TSignalItem::HasSignals() const {
  if (fSettings && fSettings->Remind && !EverSignalled.IsEmpty() && ActiveDelayed == 0 &&
      StartupPassed(*fSettings, fManager.Host().SystemDateTime()))
    return true;
  return !CurrentActive.IsEmpty();
}

void TSignalItem::UpdateEvent(std::uint32_t id, bool enable, bool silent) {
  if (enable) {
    int index = 0;
    // An event signals once.
    if (EverSignalled.Find(id, index)) return;
    EverSignalled.Add(id);
    if (silent) {
      // A delay that the next reminder check ends at once: counted in the total, but not active.
      ActiveDelayed = IncMilliSecond(0, 1);
    } else {
      const bool fresh = CurrentActive.IndexOf(id) < 0;
      if (fresh) {
        CurrentActive.Add(id);
        LastActivated = fManager.Host().SystemDateTime();
      }
      ActiveDelayed = 0;
      if (fresh) fManager.Signalled();
    }
    UpdateItem();
    return;
  }
  const bool wasActive = CurrentActive.Remove(id);
  const bool wasSignalled = !silent && EverSignalled.Remove(id);
  if (silent ? wasActive : wasSignalled) UpdateItem();
}

void TSignalItem::ResetEvents() {
  if (fSettings) ActiveDelayed = fManager.Host().SystemDateTime();
  CurrentActive.Clear();
  UpdateItem();
}

void TSignalItem::ClearEvents() {
  EverSignalled.Clear();
  CurrentActive.Clear();
  ActiveDelayed = 0;
  UpdateItem();
}

void TSignalItem::UpdateItem() {
  if (fManager.Updating()) return;
  switch (fStyle) {
    case csBothActiveTotal:
      setText(Format("%s: \t%d/%d", ItemCaption, CurrentActive.Count(), EverSignalled.Count()));
      break;
    case csTotalEventsOnly: setText(Format("%s: \t%d", ItemCaption, EverSignalled.Count())); break;
    case csJustText: setText(ItemCaption); break;
  }
  const TAccessManager& access = AccessManager();
  const bool allowed = fAction && !access.UserRoleSafe().isEmpty() &&
                       access.Accessible(fAction.data(), SupportedMarketTypes, fManager.OrderMethods());
  setVisible(allowed);
  setEnabled(allowed);
  fManager.UpdateMenu(true);
}

void TSignalItem::Click() {
  if (isEnabled() && fAutoReset) {
    // After the action's own handling; dropped when the item goes first.
    QTimer::singleShot(0, this, [this] { ResetEvents(); });
  }
  if (!fAction) return;
  if (TMDIManager* windows = fManager.Host().MDIManagerGetting()) windows->SwitchToMarket(fAction->Market());
  TSignalItem* const outer = std::exchange(gInvoking, this);
  fAction->Execute();
  gInvoking = outer;
}

// TSignalManager

TSignalManager::TSignalManager(QMenu& menu, QToolButton& button, ISignalManagerHost& host)
    : QObject(&menu), fMenu(menu), fButton(button), fHost(host) {
  setObjectName("SignalManager");
  SavedMenuCaption = button.text();
  SavedMenuColor = button.palette().color(QPalette::Active, QPalette::ButtonText);
  fDefaultIcon = button.icon();
  button.setMenu(&menu);
  button.setPopupMode(QToolButton::MenuButtonPopup);
  connect(&button, &QToolButton::clicked, this, [this] { HandleMenuClick(); });
}

TSignalManager::~TSignalManager() {
  if (gInvoking && gInvoking->parent() == this) gInvoking = nullptr;
}

TSignalItem* TSignalManager::Invoking() {
  return gInvoking;
}

TSignalItem* TSignalManager::Item(const TVynBrowseAction& action) const {
  return fList.value(action.Code().toUpper());
}

std::vector<TSignalItem*> TSignalManager::Items() const {
  std::vector<TSignalItem*> items;
  for (QAction* action : fMenu.actions()) {
    if (auto* item = qobject_cast<TSignalItem*>(action)) items.push_back(item);
  }
  return items;
}

bool TSignalManager::AppendEvent(TVynBrowseAction& action, TCaptionStyle style, TSignalItemSettings* settings,
                                 int position, TSignalSeparator separator, bool autoReset) {
  if (Item(action)) return false;
  auto* item = new TSignalItem(*this, action);
  item->fAutoReset = autoReset;
  item->fSettings = settings;
  item->fStyle = style;

  // Items go by position, a new one after those of an equal position.
  QAction* before = nullptr;
  const QList<QAction*> present = fMenu.actions();
  for (QAction* other : present) {
    const auto* signal = qobject_cast<TSignalItem*>(other);
    if (signal && signal->Position > position) {
      before = other;
      break;
    }
  }
  item->Position = position;
  fMenu.insertAction(before, item);
  fList.insert(action.Code().toUpper(), item);

  if (separator != spNone) {
    auto* line = new QAction(item);
    line->setSeparator(true);
    fMenu.insertAction(separator == spBefore ? item : before, line);
    item->Separator = line;
  }
  item->UpdateItem();
  return true;
}

void TSignalManager::DeleteEvent(TVynBrowseAction& action) {
  TSignalItem* item = fList.take(action.Code().toUpper());
  if (!item) return;
  // Neither the button's next click nor a reset queued by a click may reach the item once it is gone.
  if (fLastActiveItem == item) fLastActiveItem = nullptr;
  if (gInvoking == item) gInvoking = nullptr;
  delete item;
  UpdateMenu(true);
}

void TSignalManager::SignalEvent(TVynBrowseAction& action, const TVynRecord* row, bool silent) {
  if (TSignalItem* item = Item(action)) item->UpdateEvent(EventID(row), true, silent);
}

void TSignalManager::RemoveEvent(TVynBrowseAction& action, const TVynRecord* row, bool forget) {
  RemoveEvent(action, EventID(row), forget);
}

void TSignalManager::RemoveEvent(TVynBrowseAction& action, std::uint32_t rowID, bool forget) {
  if (TSignalItem* item = Item(action)) item->UpdateEvent(rowID, false, !forget);
}

void TSignalManager::ResetEvents(TVynBrowseAction& action) {
  if (TSignalItem* item = Item(action)) item->ResetEvents();
}

void TSignalManager::ClearEvents(TVynBrowseAction& action) {
  if (TSignalItem* item = Item(action)) item->ClearEvents();
}

void TSignalManager::ClearEvents() {
  // Nothing is left to call for attention.
  fSignalledInUpdate = false;
  for (TSignalItem* item : Items()) item->ClearEvents();
}

void TSignalManager::EndUpdate() {
  if (fUpdateCounter == 0 || --fUpdateCounter != 0) return;
  for (TSignalItem* item : Items()) item->UpdateItem();
  if (std::exchange(fSignalledInUpdate, false) && OnSignalled) OnSignalled();
}

void TSignalManager::Signalled() {
  if (Updating()) {
    fSignalledInUpdate = true;
  } else if (OnSignalled) {
    OnSignalled();
  }
}

void TSignalManager::SetOrderMethods(std::int64_t methods) {
  if (methods == fOrderMethods) return;
  fOrderMethods = methods;
  for (TSignalItem* item : Items()) item->UpdateItem();
}

void TSignalManager::UpdateMenu(bool changed) {
  const QWidget* toolbar = fButton.parentWidget();
  if (InternalUpdate || !toolbar || !toolbar->isVisible()) return;
  InternalUpdate = true;
  const bool flash = !changed;
  const TDateTime now = fHost.SystemDateTime();
  const std::vector<TSignalItem*> items = Items();

  bool reminded = false;
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    const TSignalItemSettings* settings = (*item)->fSettings;
    if (settings && settings->Remind && settings->Interval >= 1 && StartupPassed(*settings, now) &&
        (*item)->ActiveDelayed > 0 && MilliSecondsTo((*item)->ActiveDelayed, now) / 1000 >= settings->Interval) {
      (*item)->ActiveDelayed = 0;
      (*item)->UpdateItem();
      changed = true;
      reminded = reminded || (*item)->HasSignals();
    }
  }

  if (changed) {
    fTotalActivated = 0;
    TSignalItem* latest = nullptr;
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
      const bool active = (*item)->HasSignals();
      QFont font = (*item)->font();
      font.setBold(active);
      (*item)->setFont(font);
      if (!active) continue;
      ++fTotalActivated;
      if (!latest || (*item)->LastActivated > latest->LastActivated) latest = *item;
    }
    fLastActiveItem = latest;
  }

  if (fTotalActivated > 0) {
    fButton.setText(Format("%s: %d", SavedMenuCaption, fTotalActivated));
    if (fLastActiveItem) fButton.setIcon(fLastActiveItem->icon());
    if (flash) {
      fState = fState == ssOnUp ? ssOnDown : ssOnUp;
      // The toolbar's colour first: a change of its style sheet sets the button's palette anew.
      if (fState == ssOnUp) {
        ShowToolbarColor(QColor::fromRgba(FlashColor));
      } else {
        ResetToolbarColor();
      }
      SetButtonColor(fState == ssOnUp ? QColor(Qt::white) : SavedMenuColor);
    } else if (fState == ssOff) {
      fState = ssOnDown;
    }
  } else if (fState != ssOff) {
    fState = ssOff;
    fButton.setIcon(fDefaultIcon);
    fButton.setText(SavedMenuCaption);
    ResetToolbarColor();
    SetButtonColor(SavedMenuColor);
  }
  InternalUpdate = false;
  if (reminded) Signalled();
}

void TSignalManager::SetButtonColor(const QColor& color) {
  // A disabled button keeps its grey.
  QPalette palette = fButton.palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::ButtonText, color);
  fButton.setPalette(palette);
}

/// By the toolbar's palette rather than a style sheet, whose every change would polish the toolbar and each of its
/// buttons anew twice a second.
void TSignalManager::ShowToolbarColor(const QColor& color) {
  if (auto* toolbar = qobject_cast<QToolBar*>(fButton.parentWidget())) SetBackColor(toolbar, color);
}

void TSignalManager::ResetToolbarColor() {
  if (auto* toolbar = qobject_cast<QToolBar*>(fButton.parentWidget())) SetBackColor(toolbar, {});
}

void TSignalManager::HandleMenuClick() {
  const bool itemClicked = fLastActiveItem != nullptr;
  if (itemClicked) fLastActiveItem->Click();
  if (OnButtonClick) OnButtonClick(itemClicked);
}

}  // namespace salvent
