#pragma once

#include "ui/shell/ShellModule.h"

class QActionGroup;

namespace salvent {

class TMDIFrame;
class TCmdSubmenuItem;
class TCmdToolbar;

/// The commands around the desktop: going from sheet to sheet and setting the sheets up, the Window menu with the
/// windows of the sheet and the open transaction dialogs, copying, closing, moving and arranging windows, the menu of
/// toolbars, and the full screen.
class TWindowCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TWindowCommands(TfmBaseMain& main);

  void FormCreate() override;
  /// The toolbars that the user may show or hide come back as they were left.
  void LoadProfileValues(const TXmlNode& profile) override;
  void SaveProfileValues(TXmlNode& profile) override;
  void UpdateActions() override;

  bool FullScreenMode() const { return fFullScreenMode; }
  void SetFullScreenMode(bool on);
  /// Lists the windows of the sheet and the transaction dialogs at the end of the Window menu.
  void UpdateWinMenu();

private:
  void DeclareSheetCommands();
  void DeclareWindowCommands();
  void DeclareFullScreen();

  /// Tables may be opened, or the windows of a lost session were kept.
  bool SessionWindows() const;
  TMDIFrame* ActiveFrame() const;
  bool CanArrange() const;
  void Arrange(bool tile);
  void CloseActiveWindow();
  void ToolbarPopupPopup();
  /// Takes the window list and the dialog list off the Window menu.
  void ClearWinMenu();
  void ListDialogs(QMenu& menu);

  bool fFullScreenMode = false;
  TCmdSubmenuItem* WinMenu = nullptr;
  QAction* miLastWindowMenuItem = nullptr;
  QActionGroup* fDialogItems = nullptr;
  TCmdToolbar* FullScreenToolbar = nullptr;
};

}  // namespace salvent
