#include "ui/shell/desktop/WindowCommands.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QToolBar>

#include "engine/UlmarManager.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "ui/desktop/dialogs/SetupSheetsDialog.h"
#include "ui/desktop/dialogs/WindowsRearrangeDialog.h"
#include "ui/desktop/manager/SheetNames.h"
#include "ui/framework/menus/MenuItems.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/access/BrokerRefs.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {
namespace {

struct TSheetMove {
  const char* name;
  const char* caption;
  const char* shortcut;
  TLayerChoice choice;
  int image = imgNone;
};

constexpr TSheetMove SheetMoves[] = {
    {"NextSheet", "Next Sheet", "Alt+Right", TLayerChoice::Next},
    {"PrevSheet", "Previous Sheet", "Alt+Left", TLayerChoice::Previous},
    {"FirstSheet", "First Sheet", "Alt+Home", TLayerChoice::First},
    {"LastSheet", "Last Sheet", "Alt+End", TLayerChoice::Last},
    {"BackSheet", "Return to Previous Sheet", "Alt+Backspace", TLayerChoice::Back, imgBack},
};

}  // namespace

TWindowCommands::TWindowCommands(TfmBaseMain& main) : TShellModule(main) {
  DeclareSheetCommands();
  DeclareWindowCommands();
  DeclareFullScreen();
}

void TWindowCommands::DeclareSheetCommands() {
  const auto whileSessionWindows = [this](TAction& action) { action.setVisible(SessionWindows()); };
  Command(
      "SetupSheets",
      {.caption = "Set&up Sheets...",
       .hint = "Setup Sheets...",
       .category = "Tools",
       .image = imgSheets,
       .shortcut = "Ctrl+B"},
      [this] { CreateOwned<TdlgSetupSheets>(Main.MDIManager())->ShowModal(); }, whileSessionWindows);
  Command(
      "NewSheet", {.caption = "&New Sheet...", .category = "View"},
      [this] {
        if (TQRABoard* board = Main.MDIManager().GetActiveBoard()) Main.MDIManager().AppendLayer(board, -1);
      },
      whileSessionWindows);

  for (const TSheetMove& move : SheetMoves) {
    Command(
        move.name, {.caption = move.caption, .category = "View", .image = move.image, .shortcut = move.shortcut},
        [this, choice = move.choice] { Main.MDIManager().ChooseLayer(choice); },
        [this, choice = move.choice](TAction& action) { action.setEnabled(Main.MDIManager().CanChooseLayer(choice)); });
  }
}

void TWindowCommands::DeclareWindowCommands() {
  Command(
      "CopyWindow", {.caption = "&New Window", .category = "Window", .shortcut = "Ctrl+N"},
      [this] {
        // A window that can't be copied leaves nothing to report: the original stays as it was.
        try {
          Main.MDIManager().CopyChild();
        } catch (const std::exception&) {
        }
      },
      [this](TAction& action) {
        const TfrBaseChild* child = Main.MDIManager().GetActiveChild();
        action.setVisible(SessionWindows());
        action.setEnabled(Main.AllowedToOpenTables() && child && child->Class().Behaviour.Has(cbDuplicatable));
      });
  Command(
      "CloseWindow", {.caption = "&Close", .category = "Window", .shortcut = "Ctrl+F4"},
      [this] { CloseActiveWindow(); },
      [this](TAction& action) {
        const TMDIFrame* frame = ActiveFrame();
        action.setVisible(SessionWindows());
        action.setEnabled(frame && frame->Header().Buttons.Has(THeaderButton::hbClose));
      });
  Command("GoToWindow",
          {.caption = "&Go to Window...", .category = "Window", .image = imgGoToWindow, .shortcut = "Alt+0"},
          [this] { Main.MDIManager().ShowWindowList(); });
  Command(
      "AlwaysOnTop", {.caption = "On &Top of All Sheets", .category = "Window"},
      [this] {
        TMDIFrame* frame = ActiveFrame();
        if (TQRABoard* board = Main.MDIManager().GetActiveBoard(); frame && board) {
          Main.MDIManager().MoveToLayer(frame, board->Item(0));
        }
      },
      [this](TAction& action) {
        const TMDIFrame* frame = ActiveFrame();
        action.setVisible(SessionWindows());
        action.SetChecked(frame && frame->Layer() && frame->Layer()->Index() == 0);
      });

  const auto whenArrangeable = [this](TAction& action) {
    action.setVisible(SessionWindows());
    action.setEnabled(CanArrange());
  };
  Command(
      "TileWindows", {.caption = "&Tile", .category = "Window", .image = imgTile}, [this] { Arrange(true); },
      whenArrangeable);
  Command(
      "CascadeWindows", {.caption = "&Cascade", .category = "Window", .image = imgCascade}, [this] { Arrange(false); },
      whenArrangeable);
  Command(
      "RearrangeWindows", {.caption = "C&ustom...", .category = "Window", .image = imgRearrange},
      [this] {
        if (TQRALayer* layer = Main.MDIManager().GetActiveLayer())
          CreateOwned<TdlgWindowsRearrange>(&Main)->Display(*layer);
      },
      whenArrangeable);
}

void TWindowCommands::DeclareFullScreen() {
  Command(
      "Full_Screen", {.caption = "&Full Screen Mode", .category = "View", .shortcut = "F11"},
      [this] { SetFullScreenMode(!fFullScreenMode); }, [this](TAction& action) { action.SetChecked(fFullScreenMode); });
  Command("FullScreenMinimize", {.caption = "Minimize", .category = "View"}, [this] { Main.showMinimized(); });
  Command("FullScreenRestore", {.caption = "Restore", .category = "View"}, [this] { SetFullScreenMode(false); });
  Command("FullScreenClose", {.caption = "Close", .category = "View", .image = imgClose}, [this] { Main.Close(); });
}

void TWindowCommands::FormCreate() {
  WinMenu = &Main.Menu("WinMenu");
  miLastWindowMenuItem = WinMenu->addSeparator();
  miLastWindowMenuItem->setObjectName("miLastWindowMenuItem");
  // Its list is seen only while it is open, so it is made as it opens, of the windows and dialogs of that moment; it
  // is never rebuilt under the user's pointer.
  Connect(WinMenu, &QMenu::aboutToShow, WinMenu, [this] { UpdateWinMenu(); });

  for (const char* name : {"ToolbarsMenu", "ToolbarPopup"}) Main.Menu(name).OnPopup = [this] { ToolbarPopupPopup(); };
  TCmdSubmenuItem& moveTo = Main.Menu("MoveToSheet");
  moveTo.OnPopup = [this, &moveTo] { Main.MDIManager().PopulateMoveToLayerMenu(&moveTo); };

  // It goes to the far end of the top strip, where a window's own buttons are, and shows only in full screen.
  FullScreenToolbar = Main.Add<TCmdToolbar>("FullScreenToolbar");
  FullScreenToolbar->setWindowTitle("Full Screen");
  for (const char* name : {"FullScreenMinimize", "FullScreenRestore", "FullScreenClose"}) {
    FullScreenToolbar->addAction(Main.FindAction(name));
  }
  static_cast<QBoxLayout*>(Main.dkTop->layout())->addWidget(FullScreenToolbar);
  FullScreenToolbar->hide();
}

bool TWindowCommands::SessionWindows() const {
  return Main.HasSessionData();
}

TMDIFrame* TWindowCommands::ActiveFrame() const {
  return Main.MDIManager().GetActiveFrame(true);
}

bool TWindowCommands::CanArrange() const {
  const TQRALayer* layer = Main.MDIManager().GetActiveLayer();
  return SessionWindows() && Main.MDIManager().Status() == mdiRegular && layer && layer->Count() > 0;
}

void TWindowCommands::Arrange(bool tile) {
  if (TQRALayer* layer = Main.MDIManager().GetActiveLayer()) TdlgWindowsRearrange::ArrangeWithoutDialog(*layer, tile);
}

void TWindowCommands::CloseActiveWindow() {
  if (TMDIFrame* frame = ActiveFrame()) frame->Close();
}

void TWindowCommands::UpdateActions() {
  // Filled only as it opens, the submenu would otherwise count as empty and be hidden.
  QMenu& moveTo = Main.Menu("MoveToSheet");
  const bool ok = SessionWindows();
  moveTo.menuAction()->setVisible(ok);
  moveTo.menuAction()->setEnabled(ok && ActiveFrame());
  if (ok) return;
  moveTo.clear();
  ClearWinMenu();
}

void TWindowCommands::UpdateWinMenu() {
  if (!WinMenu || !Main.Session.Opened || !Main.MainMenu->isVisible()) return;
  ClearWinMenu();
  if (Main.MDIManager().Status() == mdiRegular) Main.MDIManager().PopulateLayerFramesMenu(WinMenu);
  miLastWindowMenuItem->setVisible(WinMenu->actions().last() != miLastWindowMenuItem);
  if (!Settings().Profile().ModalDialogs) ListDialogs(*WinMenu);
}

void TWindowCommands::ClearWinMenu() {
  if (!WinMenu) return;
  const QList<QAction*> items = WinMenu->actions();
  for (qsizetype index = items.size() - 1; index >= 0 && items[index] != miLastWindowMenuItem; --index) {
    WinMenu->removeAction(items[index]);
  }
  delete std::exchange(fDialogItems, nullptr);
}

void TWindowCommands::ListDialogs(QMenu& menu) {
  fDialogItems = new QActionGroup(&menu);
  QAction* separator = menu.addSeparator();
  fDialogItems->addAction(separator);
  const std::vector<QPointer<TForm>> forms = Forms();
  for (auto form = forms.rbegin(); form != forms.rend(); ++form) {
    auto* dialog = qobject_cast<TdlgBaseTransaction*>(form->data());
    if (!dialog || !dialog->isVisible()) continue;
    QAction* item = menu.addAction(EscapeMnemonics(dialog->WindowMenuCaption()));
    fDialogItems->addAction(item);
    Connect(item, &QAction::triggered, item, [dialog = QPointer(dialog)] {
      // Closed since the menu was made, it has nothing to bring back.
      const std::vector<QPointer<TForm>> open = Forms();
      if (!dialog || std::ranges::find(open, dialog.data()) == open.end()) return;
      dialog->raise();
      dialog->activateWindow();
    });
  }
  separator->setVisible(fDialogItems->actions().size() > 1);
}

void TWindowCommands::ToolbarPopupPopup() {
  for (QMenu* menu : {&Main.Menu("ToolbarsMenu"), &Main.Menu("ToolbarPopup")}) {
    for (QAction* item : menu->actions()) {
      auto* toggle = qobject_cast<TCmdVisibilityToggleItem*>(item);
      const QString toolbar = toggle && toggle->Control() ? toggle->Control()->objectName() : QString();
      if (toolbar == "FirmFilterToolbar") {
        toggle->setVisible(SessionWindows() && Main.Module<TBrokerRefs>().FirmMaster);
      } else if (toolbar == "SecFinderToolbar") {
        toggle->setVisible(Main.Behaves(ibSecFinderToolbar));
      } else if (toolbar == "ChartsToolbar") {
        toggle->setVisible(false);
      }
    }
  }
}

void TWindowCommands::LoadProfileValues(const TXmlNode& profile) {
  for (const TXmlNode& stored : profile.Child("Toolbars").Children("Toolbar")) {
    auto* toolbar = qobject_cast<QToolBar*>(Main.FindComponent(stored.GetAttr("Name")));
    if (toolbar) toolbar->setVisible(stored.GetBoolAttr("Visible", true));
  }
}

void TWindowCommands::SaveProfileValues(TXmlNode& profile) {
  ToolbarPopupPopup();
  const TXmlNode toolbars = profile.EnsureChild("Toolbars");
  for (QAction* item : Main.Menu("ToolbarsMenu").actions()) {
    auto* toggle = qobject_cast<TCmdVisibilityToggleItem*>(item);
    if (!toggle || !toggle->isVisible() || !toggle->Control()) continue;
    const TXmlNode stored = toolbars.AppendElement("Toolbar");
    stored.SetAttr("Name", toggle->Control()->objectName());
    stored.SetBoolAttr("Visible", toggle->Control()->isVisibleTo(&Main));
  }
}

void TWindowCommands::SetFullScreenMode(bool on) {
  if (fFullScreenMode == on) return;
  fFullScreenMode = on;
  QWidget* focused = Main.focusWidget();
  if (on) {
    Main.showFullScreen();
  } else {
    Main.showNormal();
  }
  FullScreenToolbar->setVisible(on);
  if (focused) focused->setFocus();
}

}  // namespace salvent
