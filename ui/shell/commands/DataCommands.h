#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

class TCmdSubmenuItem;
class TfrBaseBrowse;

/// The Data menu's commands on the active table window: its filters, the search in a column, a fresh load of its
/// table, and the coloured marks that the user puts on securities, which come back with every session and desktop.
class TDataCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TDataCommands(TfmBaseMain& main);

  void FormCreate() override;
  void UpdateActions() override;

  /// Gives the security the mark that the user put on it last, or none.
  void SetupSecurityMark(TVynRecord* row) const;
  /// The same for every security, once a desktop has brought its marks.
  void UpdateSecurityMarks() const;
  /// Marks the selected securities of the active window, or else the focused one; the position of the mark in the
  /// list of colours, or -1 for none.
  void MarkSecurities(int mark);

private:
  void DeclareFilters();
  void DeclareRefresh();

  IVynBrowser* ActiveBrowser() const;
  TfrBaseBrowse* ActiveBrowse() const;
  /// The context of the active window, when its table can be loaded again.
  IVynBrowseContext* RefreshableContext() const;
  bool ShowsSecurities() const;
  void CheckMarkPopup();
  TVynTable* SecuritiesTable() const;

  TCmdSubmenuItem* CheckMark = nullptr;
};

}  // namespace salvent
