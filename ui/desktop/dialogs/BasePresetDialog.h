#pragma once

#include <functional>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

/// False keeps the dialog as it is.
using TPresetSimpleEvent = std::function<bool(const QString& name)>;

/// Loads or saves one of a list of named settings, and renames and removes them. The events do the work.
/// A caption of the form "Load|Save" has a half for each mode. Names ignore letter case.
class TdlgBasePresets : public TdlgBase {
  Q_OBJECT

public:
  explicit TdlgBasePresets(QObject* owner = nullptr);

  void UpdateActions() override;
  /// Enter while saving waits for a name goes to its box and tells what it lacks.
  bool KeyDown(const TKeyStroke& stroke) override;

  /// Set before the dialog shows.
  bool SaveMode = false;

  /// Saves under a new name, or under one that the user has agreed to overwrite. It ends the dialog, as OnSelect does.
  TPresetSimpleEvent OnAppend;
  TPresetSimpleEvent OnSelect;
  TPresetSimpleEvent OnDelete;
  std::function<void(const QString& oldName, const QString& newName)> OnRename;

protected:
  /// Lays the dialog out, with a descendant's own buttons below the usual ones.
  void SetContent(const TLayoutItems& moreButtons = {});
  void DoShow() override;

  virtual QStringList EnumItems() = 0;
  virtual void SortItems(QStringList& names) const;
  // By the position in the list.
  virtual bool CanDelete(int /*index*/) const { return true; }
  virtual bool CanRename(int /*index*/) const { return true; }
  virtual bool CanUpdate(int /*index*/) const { return true; }
  virtual bool CanSelect(int /*index*/) const { return true; }
  virtual void RunRename(const QString& oldName, const QString& newName);
  virtual bool RunSelect(const QString& name);

  QLabel* Names = Add<QLabel>("Names", "Existing settings:");
  QListWidget* Presets = Add<QListWidget>("Presets");
  QLabel* Prompt = Add<QLabel>("Prompt", "Name:");
  QLineEdit* Preset = Add<QLineEdit>("Preset");
  TAction* Append = AddAction("Append", {.caption = "Save"}, [this] { AppendExecute(); });
  TAction* Select = AddAction("Select", {.caption = "Load"}, [this] { SelectExecute(); });
  TAction* Rename = AddAction("Rename", {.caption = "Rename..."}, [this] { RenameExecute(); });
  TAction* Remove = AddAction("Remove", {.caption = "Delete"}, [this] { RemoveExecute(); });

private:
  /// Makes the entry of that name the current one, or else the one at that position.
  void FillList(const QString& currentName, int currentRow = -1);
  int IndexOf(const QString& name) const;
  QString CurrentName() const;
  QString EnteredName() const;

  void AppendExecute();
  void SelectExecute();
  void RenameExecute();
  void RemoveExecute();

  QPushButton* btnAppend;
  QPushButton* btnSelect;
  QPushButton* btnRename;
  QPushButton* btnRemove;
  QPushButton* btnClose = AddButton("btnClose", "Close", mrCancel);
};

}  // namespace salvent
