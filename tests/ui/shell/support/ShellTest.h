#pragma once

#include <functional>

#include <QRect>

#include "simulator/exchange/Simulator.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/settings/support/ScopedSettings.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/toolkit/forms/Application.h"

namespace salvent {
class TForm;
class TQelClient;
}  // namespace salvent

namespace test {

/// Shows the connection information of the session, as its command does, and gives its dialog; null when none opens.
salvent::TForm* OpenConnectionInfo(salvent::TQelClient& session);
/// The names of the sessions on the tabs of the connection information.
QStringList SessionNames(const salvent::TForm& info);

/// The main window with fresh settings, whose current connection profile leads to a still market of its own.
class ShellTest : public WindowTest {
protected:
  ShellTest();
  ~ShellTest() override;
  void TearDown() override;

  /// Shows the window, with nobody logged on. `Options` and the command line may be changed before.
  void Start();
  /// Starts if need be, answers the logon dialog and waits until the session is open with every board selected.
  void LogOn(const simulator::PracticeUser& user = simulator::kTrader);
  /// Starts the practice trader's logon as a user without stored boards does, and lets `choose` answer the board
  /// selection that it shows, with the window at `bounds` when they are given. Returns at once: the session opens once
  /// the dialog is answered.
  void LogOnChoosingBoards(std::function<void(salvent::TForm&)> choose, const QRect& bounds = {});
  /// Waits until the session's store is gone.
  void LogOff();
  /// Closes the window as its user does, once logged off, but leaves the program running.
  void Quit();
  /// Frees the window, saves the settings and starts anew.
  void Restart();

  /// Throws for an unknown name.
  salvent::TAction& Action(const QString& name) const;
  /// Runs a table's browse action and waits until its window is the active one and shows a row. Null after the
  /// time-out.
  salvent::IVynBrowser* OpenTable(const QString& action);
  /// The active window when it shows the table of that browse action, else null.
  salvent::IVynBrowser* ActiveTable(const QString& action) const;
  /// The layout codes of the open windows, oldest first.
  QStringList WindowCodes() const;
  /// The practice request-for-stream system's reply to the practice trustee's starting a two-way auction for 2000
  /// dollars.
  std::string StartTrusteesAuction();
  /// Has the current connection profile open the session of that name ("RFS", "ALGO") on the practice gateway, without
  /// encryption.
  void EnablePracticeSession(const QString& name, simulator::Gateway& gateway);
  /// The action names of the menu's visible items, and the names of its visible submenus.
  static QStringList VisibleItems(const QWidget& menu);

  virtual salvent::TfmBaseMain* CreateMainForm();
  virtual void ReloadSettings() { TestSettings.Restart(); }

  /// The main window puts the program in the language of its settings; the next test finds the language as it was.
  salvent::ScopedLanguage ProgramLanguage;
  salvent::ScopedSettings TestSettings;
  /// Opens at noon of a working Monday whatever the hour or date the test runs at; a test that needs another moment
  /// starts the clock there itself.
  simulator::Simulator Simulator{{.start = simulator::Clock::At(20270104, 120000)}};
  salvent::TShellOptions Options;
  salvent::TOwned<salvent::TfmBaseMain> Main;

private:
  /// The main window names the program after the user logged on, for its message boxes; the next test finds the name
  /// that this one found.
  const QString fFoundTitle = salvent::ApplicationTitle();
};

}  // namespace test
