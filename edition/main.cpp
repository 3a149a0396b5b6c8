#include <csignal>

#include <QLocale>
#include <QScopeGuard>

#include "edition/Edition.h"
#include "edition/MainForm.h"
#include "engine/session/SystemDateTime.h"
#include "foundation/translation/Translator.h"
#include "market/settings/CXSettings.h"
#include "platform/CommandLine.h"
#include "platform/FormatSettings.h"
#include "platform/Secrets.h"
#include "tools/signals/SignalOutput.h"
#include "ui/framework/about/SplashForm.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/Startup.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/look/Look.h"

namespace salvent {
namespace {

void RunTerminal(TShellOptions options) {
  if (!FindCmdLineSwitch("nss")) ShowSplashForm();
  const auto mainForm = CreateOwned<TfmMain>(nullptr, std::move(options));
  SetMainForm(mainForm.Get());
  mainForm->Show();
  TApplication::exec();
}

bool Run() {
  RegionalFormatSettings() = TFormatSettings::FromLocale(QLocale::system());
  FormatSettings() = TFormatSettings::FromLocale(QLocale::system(), QLocale(Translator().LocaleName()));
  InstallLook();
  RegisterTaskDialogs();
  InstallClockSetter(SetComputerClock);
  RegisterEdition();
  TSystemSignalOutput signalOutput;
  InstallSignalOutput(&signalOutput);
  const auto uninstallSignalOutput = qScopeGuard([] { InstallSignalOutput(nullptr); });

  InstallSettings(std::make_unique<TCXSettingsManager>());
  const auto closeSettings = qScopeGuard([] { Guarded(CloseSettings); });

  TShellOptions options = EditionOptions();
  return AllowApplicationStart(options) && Guarded([&] { RunTerminal(std::move(options)); });
}

}  // namespace
}  // namespace salvent

int main(int argc, char** argv) {
  using namespace salvent;

  ChooseCoreDumps();
  // A file that reaches the user's size limit then fails to save, and says so, rather than ending the terminal.
  std::signal(SIGXFSZ, SIG_IGN);
  // Read first: Qt takes away the arguments that look like its own.
  SetCommandLine(argc, argv);

  const TApplication application(argc, argv);
  return Run() ? EXIT_SUCCESS : EXIT_FAILURE;
}
