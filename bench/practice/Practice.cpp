#include "bench/practice/Practice.h"

#include <QApplication>
#include <QMouseEvent>

#include "edition/Edition.h"
#include "market/settings/CXSettings.h"
#include "platform/CommandLine.h"
#include "settings/connections/Globals.h"
#include "ui/shell/Startup.h"
#include "ui/shell/options/ValidataFrame.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/look/Look.h"

namespace bench {

using namespace salvent;

void SavePracticeSettings(const PracticeSettings& settings) {
  RegisterEdition();
  InstallSettings(std::make_unique<TCXSettingsManager>());
  TTEGlobals& globals = Settings().Globals();
  globals.AutoLogon = true;
  globals.ConfirmQuit = false;
  TTEConnection& profile = globals.Connections().Current();
  profile.Kind = dllBridge;
  profile.Ulmar.Bridge.SetHosts(settings.trading);
  profile.Ulmar.Bridge.SetConfirmConnection(false);
  profile.Risk.Bridge.SetHosts(settings.clearing);
  profile.Risk.Bridge.SetServer("PRACTICE");
  for (const auto& [id, host] : settings.sessions) {
    TTESessionConfig& session = profile.Session(id);
    session.Enabled = true;
    session.Bridge.SetHosts(host);
    session.Bridge.SetServer("PRACTICE");
  }
  // This exchange speaks without TLS.
  std::vector<TKelmaBridgeConfig*> bridges = {&profile.Ulmar.Bridge, &profile.Risk.Bridge};
  for (const auto& session : settings.sessions) bridges.push_back(&profile.Session(session.first).Bridge);
  for (TKelmaBridgeConfig* bridge : bridges) dynamic_cast<TValidataConfig&>(bridge->CryptoConfig()).Secure = false;
  globals.Connections().Flush();

  Settings().SetUserID(settings.user);
  Settings().Profile().SelectedBoards = settings.boards;
  if (settings.profile) settings.profile();
  Settings().SetUserID({});
  Settings().Save();
}

TOwned<TfmMain> StartTerminal(const char* user, const char* password) {
  SetCommandLine({"-nss", "-noselectboards", "-user", user, "-password", password});
  InstallLook();
  TShellOptions options = EditionOptions();
  if (!AllowApplicationStart(options)) return TOwned<TfmMain>();
  auto main = CreateOwned<TfmMain>(nullptr, std::move(options));
  SetMainForm(main.Get());
  main->Show();
  return main;
}

void ClickOn(QWidget* button) {
  const QPointF at = QRectF(button->rect()).center();
  const QPointF global = button->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(button, &press);
  QApplication::sendEvent(button, &release);
}

}  // namespace bench
