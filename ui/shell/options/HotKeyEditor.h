#pragma once

#include <functional>
#include <optional>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include "ui/framework/forms/BaseFrame.h"
#include "ui/shell/options/KeyMaps.h"

class QMenuBar;

namespace salvent {

/// Registers a combination that the program or the desktop uses otherwise; the reason, in the language of the moment,
/// is shown when it is captured. A combination keeps the reason it was first registered with.
void RegisterReservedShortCut(TShortCut shortCut, std::function<QString()> reason);
/// The reason given for a reserved combination, or none.
std::optional<QString> ValidateReservedShortCut(TShortCut shortCut);

/// Turns a read-only edit into a field that shows the key combination pressed in it.
///
/// While modifiers alone are held they are shown, but the last whole combination stays the value. Escape and leaving
/// the field show that value again; Enter selects the text; Tab and Shift+Tab move on. A letter is taken for the Latin
/// key in its place, whichever layout types it.
class TShortCutEditHook : public QObject {
  Q_OBJECT

public:
  explicit TShortCutEditHook(QLineEdit* editor);

  TShortCut ShortCut() const { return fShortCut; }
  /// Shows the combination as the one given from outside.
  void SetShortCut(TShortCut shortCut);
  bool Modified() const { return fModified; }

  std::function<void()> OnChange;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void UpdateShortCut(TShortCut value, bool complete);
  void UpdateEditText();

  QPointer<QLineEdit> fEditor;
  bool fComplete = true;
  TShortCut fShortCut;
  TShortCut fProposed;
  TShortCut fOriginal;
  bool fModified = false;
};

/// The page on which the user gives the menu bar's commands their hot keys, one top-level menu at a time.
class TfrKeyMapEditor : public TfrBase {
  Q_OBJECT

public:
  explicit TfrKeyMapEditor(QWidget* owner = nullptr);

  /// What "Reset All Hot Keys" goes back to; not owned.
  void SetDefaults(const TKeyMap* defaults) { fDefaults = defaults; }
  /// Builds the working map from the menu bar's actions as they are.
  void SetMainMenu(QMenuBar* menuBar);
  const TKeyMap& KeyMap() const { return fKeyMap; }
  bool Modified() const { return fModified; }
  /// Gives the actions the edited keys. Returns whether any was changed.
  bool Save();

  /// The colour in which a combination is drawn for that key; `show` puts the reason under the capture field.
  QColor ValidateShortCut(const TKey* key, TShortCut value, bool show);

  QLabel* Commands = Add<QLabel>("Commands", "&Commands:");
  QComboBox* cbCommands = Add<QComboBox>("cbCommands");
  QTreeWidget* vtCommands = Add<QTreeWidget>("vtCommands");
  QLabel* Combination = Add<QLabel>("Combination", "Hot &key:");
  QLineEdit* edCombination = Add<QLineEdit>("edCombination");
  QPushButton* Assign = Add<QPushButton>("Assign", "&Assign");
  QPushButton* Clear = Add<QPushButton>("Clear", "C&lear");
  QLabel* Description = Add<QLabel>("Description", "Description");
  QPushButton* ResetAll = Add<QPushButton>("ResetAll", "&Reset All Hot Keys");

protected:
  void Loaded() override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void KeepRoomForNotes();
  void FillTree();
  void AddItems(QTreeWidgetItem* parent, const QList<QAction*>& items);
  void PaintRow(QTreeWidgetItem* row);
  void RowFocused();
  void BindTarget(const QString& name);
  void AssignCombination(TShortCut value);
  void UpdateModified();

  TShortCutEditHook* fEditHook;
  TKeyMap fKeyMap;
  const TKeyMap* fDefaults = nullptr;
  QPointer<QMenuBar> fMainMenu;
  QString fTarget;
  bool fModified = false;
};

}  // namespace salvent
