#include "ui/shell/options/KeyMaps.h"

#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "ui/toolkit/actions/Action.h"
#include "ui/toolkit/forms/KeyStroke.h"

namespace salvent {
namespace {

void ScanItem(QAction* item, const QString& path, TKeyMap& map) {
  if (item->isSeparator()) return;
  // A caption may end in a blank, which would stand beside the separator of the path.
  const QString text = StripHotkey(item->text()).trimmed();
  const QString own = path.isEmpty() ? text : QString("%1\u00A0/ %2").arg(path, text);
  if (QMenu* menu = item->menu()) {
    for (QAction* sub : menu->actions()) ScanItem(sub, own, map);
    return;
  }
  auto* action = qobject_cast<TAction*>(item);
  if (!action || action->objectName().isEmpty()) return;
  TKey& key = map.Need(action->objectName());
  key.shortCut = action->shortcut().isEmpty() ? TShortCut() : action->shortcut()[0];
  key.visible = action->isVisible();
  key.caption = own == key.name ? QString() : own;
}

}  // namespace

QString ShortCutToTextEx(TShortCut shortCut) {
  if (IsShortCutValid(shortCut)) return QKeySequence(shortCut).toString(QKeySequence::PortableText);
  QString text;
  const Qt::KeyboardModifiers modifiers = shortCut.keyboardModifiers();
  if (modifiers & Qt::ShiftModifier) text += "Shift+";
  if (modifiers & Qt::ControlModifier) text += "Ctrl+";
  if (modifiers & Qt::AltModifier) text += "Alt+";
  return text;
}

QString ShortCutCaption(TShortCut shortCut) {
  return IsShortCutValid(shortCut) ? QKeySequence(shortCut).toString(QKeySequence::NativeText)
                                   : ShortCutToTextEx(shortCut);
}

TShortCut TextToShortCut(const QString& text) {
  const QKeySequence sequence(text, QKeySequence::PortableText);
  if (sequence.count() != 1 || !IsShortCutValid(sequence[0])) return {};
  return sequence[0];
}

bool IsShortCutEmpty(TShortCut shortCut) {
  // A combination made without a key holds Qt::Key_unknown.
  return !shortCut.keyboardModifiers() && (shortCut.key() == 0 || shortCut.key() == Qt::Key_unknown);
}

bool IsShortCutValid(TShortCut shortCut) {
  const Qt::Key key = shortCut.key();
  return key != 0 && key != Qt::Key_unknown && !IsModifierKey(key);
}

QString StripHotkey(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      result += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '&') {
      result += '&';
      ++i;
    }
  }
  return result;
}

TKey* TKeyMap::Find(const QString& name) {
  const auto found = fPlaces.constFind(name);
  return found == fPlaces.cend() ? nullptr : &fKeys[*found];
}

const TKey* TKeyMap::Find(const QString& name) const {
  return const_cast<TKeyMap*>(this)->Find(name);
}

TKey& TKeyMap::Need(const QString& name) {
  if (TKey* key = Find(name)) return *key;
  fPlaces.insert(name, fKeys.size());
  return fKeys.emplace_back(TKey{.name = name});
}

void TKeyMap::Clear() {
  fKeys.clear();
  fPlaces.clear();
}

void BuildKeyMap(const QMenuBar& menuBar, TKeyMap& map) {
  map.Clear();
  for (QAction* item : menuBar.actions()) ScanItem(item, {}, map);
}

TAction* FindKeyAction(const QMenuBar& menuBar, const QString& name) {
  if (name.isEmpty() || !menuBar.parent()) return nullptr;
  for (auto* action : menuBar.parent()->findChildren<TAction*>(name)) {
    if (action->objectName() == name) return action;
  }
  return nullptr;
}

void ApplyKeyMap(const QMenuBar& menuBar, const TKeyMap& map) {
  if (!menuBar.parent()) return;
  // One walk of the main window for all the keys: it has hundreds of actions and as many keys. The first action of a
  // name is the one that FindKeyAction() gives.
  QHash<QString, TAction*> actions;
  for (TAction* action : menuBar.parent()->findChildren<TAction*>()) {
    if (!actions.contains(action->objectName())) actions.insert(action->objectName(), action);
  }
  for (const TKey& key : map.Keys()) {
    if (!key.visible || key.name.isEmpty()) continue;
    if (TAction* action = actions.value(key.name)) {
      action->setShortcut(IsShortCutValid(key.shortCut) ? QKeySequence(key.shortCut) : QKeySequence());
    }
  }
}

void TKeyMapManager::SetMainMenu(QMenuBar* menuBar) {
  if (menuBar == fMainMenu) return;
  fMainMenu = menuBar;
  if (!menuBar) return;
  BuildKeyMap(*menuBar, fDefaultMap);
  ResetToDefault();
}

void TKeyMapManager::ResetToDefault() {
  fCurrentMap = fDefaultMap;
  fCustomized = false;
}

void TKeyMapManager::ReloadFromMenu() {
  if (!fMainMenu) return;
  BuildKeyMap(*fMainMenu, fCurrentMap);
  fCustomized = true;
}

void TKeyMapManager::Load(const TXmlNode& element) {
  ResetToDefault();
  // The keys that an earlier user of this program run chose must not stay.
  TKeyMap designed = fDefaultMap;
  for (TKey& key : designed.Keys()) key.visible = true;
  if (fMainMenu) ApplyKeyMap(*fMainMenu, designed);
  if (!element) return;
  const auto items = element.Children("item");
  if (items.empty()) return;
  fCustomized = true;
  for (const TXmlNode& item : items) {
    const QString keys = item.GetAttr("keys");
    const TShortCut shortCut = TextToShortCut(keys);
    // A combination that can't be read leaves the command its designed key rather than none at all.
    if (!keys.isEmpty() && !IsShortCutValid(shortCut)) continue;
    TKey& key = fCurrentMap.Need(item.GetAttr("name"));
    key.shortCut = shortCut;
    key.visible = true;
  }
  if (fMainMenu) ApplyKeyMap(*fMainMenu, fCurrentMap);
}

void TKeyMapManager::Save(const TXmlNode& element) const {
  if (!element) return;
  element.RemoveAllChildren();
  if (!fCustomized) return;
  for (const TKey& key : fCurrentMap.Keys()) {
    if (!key.visible || key.name.isEmpty()) continue;
    const bool valid = IsShortCutValid(key.shortCut);
    // An empty "keys" records a designed key that the user cleared; a command that never had one needs no item.
    const TKey* designed = fDefaultMap.Find(key.name);
    if (!valid && !(designed && IsShortCutValid(designed->shortCut))) continue;
    TXmlNode item = element.AppendElement("item");
    item.SetAttr("name", key.name);
    item.SetAttr("keys", valid ? ShortCutToTextEx(key.shortCut) : QString());
  }
}

}  // namespace salvent
