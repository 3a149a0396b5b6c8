#pragma once

#include "ui/desktop/dialogs/BasePresetDialog.h"

namespace salvent {

/// The user's named desktops, with the way to and from desktop files. OnSelect gets the empty name for the desktop of
/// the previous session.
class TdlgDesktopName : public TdlgBasePresets {
  Q_OBJECT
  Q_PROPERTY(QString LastKnown MEMBER fLastKnown)

public:
  explicit TdlgDesktopName(QObject* owner = nullptr);

  // These answer true when they have done it, which closes the dialog.
  std::function<bool()> OnExport;
  /// Gets the folder in which the choice of the file starts; empty for any.
  TPresetSimpleEvent OnImport;

protected:
  void DoShow() override;
  QStringList EnumItems() override;
  void SortItems(QStringList& names) const override;
  bool CanDelete(int index) const override { return !IsSession(index); }
  bool CanRename(int index) const override { return !IsSession(index); }
  bool CanUpdate(int index) const override { return !IsSession(index); }
  void RunRename(const QString& oldName, const QString& newName) override;
  bool RunSelect(const QString& name) override;

private:
  bool IsSession(int index) const { return fHasSession && index == 0; }
  void CloseIf(bool done);

  bool fHasSession = false;
  QString fLastKnown = "<Previous session>";

  QPushButton* Export = AddButton("Export", "Save to File...");
  QPushButton* Import = AddButton("Import", "Load from File...");
  QPushButton* Samples = AddButton("Samples", "Samples...");
};

}  // namespace salvent
