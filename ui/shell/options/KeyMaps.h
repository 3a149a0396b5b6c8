#pragma once

#include <span>
#include <vector>

#include <QHash>
#include <QKeyCombination>
#include <QString>

#include "platform/Xml.h"

class QMenuBar;

namespace salvent {

class TAction;

/// A hot key: a key with its modifiers, or none.
using TShortCut = QKeyCombination;

/// "Ctrl+O" for a whole combination, "Ctrl+" for modifiers alone, and empty for none: the text that the profile keeps.
QString ShortCutToTextEx(TShortCut shortCut);
/// The same as the menus show it to the user, in his language: "Enter" where the profile keeps "Return".
QString ShortCutCaption(TShortCut shortCut);
/// The reverse of ShortCutToTextEx() for a whole combination; none for anything else.
TShortCut TextToShortCut(const QString& text);
bool IsShortCutEmpty(TShortCut shortCut);
/// A key is pressed, not only modifiers.
bool IsShortCutValid(TShortCut shortCut);
/// The text without its accelerator marks.
QString StripHotkey(const QString& text);

/// The hot key of one command of the menu bar.
struct TKey {
  /// As the menu shows the command: "Tools / Options...".
  const QString& Caption() const { return caption.isEmpty() ? name : caption; }

  QString name;  ///< The action's object name.
  QString caption;
  TShortCut shortCut;
  bool visible = true;
};

/// The hot keys of the menu bar's commands, one for each action.
class TKeyMap {
public:
  /// The keys in their order; their names are those they were found by.
  std::span<TKey> Keys() { return fKeys; }
  const std::vector<TKey>& Keys() const { return fKeys; }

  TKey* Find(const QString& name);
  const TKey* Find(const QString& name) const;
  TKey& Need(const QString& name);
  void Clear();

private:
  std::vector<TKey> fKeys;
  /// Where each name's key lies, so that a profile of many names loads in time in proportion to them.
  QHash<QString, std::size_t> fPlaces;
};

/// Rebuilds the map from the actions of the menu bar and of its menus, at any depth.
void BuildKeyMap(const QMenuBar& menuBar, TKeyMap& map);
/// Gives each action named in the map the map's key.
void ApplyKeyMap(const QMenuBar& menuBar, const TKeyMap& map);
/// The action of the main window that the menu bar belongs to, or null.
TAction* FindKeyAction(const QMenuBar& menuBar, const QString& name);

/// The main window's hot keys: those designed into its actions, and the user's, kept in the profile.
class TKeyMapManager {
public:
  /// Takes the designed keys from the menu bar's actions.
  void SetMainMenu(QMenuBar* menuBar);

  const TKeyMap& DefaultMap() const { return fDefaultMap; }
  const TKeyMap& CurrentMap() const { return fCurrentMap; }
  bool Customized() const { return fCustomized; }

  void ResetToDefault();
  /// After the actions' keys were edited.
  void ReloadFromMenu();
  /// Gives every action its designed key, and then the user's from the element, which may be null.
  void Load(const TXmlNode& element);
  /// Writes the user's keys, a cleared one with empty "keys", so that it stays cleared.
  void Save(const TXmlNode& element) const;

private:
  QMenuBar* fMainMenu = nullptr;
  TKeyMap fDefaultMap;
  TKeyMap fCurrentMap;
  bool fCustomized = false;
};

}  // namespace salvent
