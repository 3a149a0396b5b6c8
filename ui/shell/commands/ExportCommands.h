#pragma once

#include "settings/profile/TEProfile.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

class TfrBaseBrowse;

/// The Data menu's ways out of a table window: into a file of one of several kinds, to the clipboard whole, or only
/// the focused cell, and a picture of any other window.
class TExportCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TExportCommands(TfmBaseMain& main);

  /// Asks for the file and writes the window's rows into it.
  void ExportTableToFile(IVynBrowser& browser);
  /// The whole table, or the focused cell of a table and the picture of another window.
  void CopyGrid(bool whole);

  /// The columns that the window shows in its order, a lookup's code column before or in place of its text as `mode`
  /// says; each once.
  static QStringList CreateFieldList(TfrBaseBrowse& browse, TRefKeyMode mode);

private:
  /// Tables may be opened, or the windows of a lost session were kept.
  bool Available() const;
  QString ExportFolder() const;

  QString fLastFolder;
  /// The filter index of the last file chosen, which the next dialog offers first.
  int fFilterIndex = 1;
};

}  // namespace salvent
