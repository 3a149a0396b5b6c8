#include "ui/desktop/shell/ShellServices.h"

#include "engine/UlmarManager.h"
#include "platform/Exceptions.h"
#include "ui/controls/actions/ContextAction.h"
#include "ui/controls/styles/KelmaScheme.h"
#include "ui/desktop/modules/BroadcastManager.h"
#include "ui/toolkit/forms/Form.h"

namespace salvent {
namespace {

IShellServices* Installed = nullptr;

}  // namespace

TAction* IShellServices::FindAction(const QString& name) {
  return BroadcastManager().FindAction(&MainWindow(), name);
}

void IShellServices::VynExecuteActionUpdate(TAction& action) {
  const auto* execute = qobject_cast<const TVynExecuteAction*>(&action);
  action.setEnabled(execute && execute->AvailableIn(GetActiveDisplay()));
}

const TKelmaIface* IShellServices::TradingInterface() {
  return UlmarManager().Market();
}

const TKelmaColors* IShellServices::GetEntryColors(QChar side) {
  if (side != u'B' && side != u'S') return nullptr;
  return EntryScheme().Styles().Items().Find(side == u'B' ? "Buy" : "Sell");
}

QColor IShellServices::GetEntryColor(QChar side, const QColor& fallback) {
  const TKelmaColors* colors = GetEntryColors(side);
  return colors && colors->HasBackColor() ? QColor(colors->BackColor()) : fallback;
}

IShellServices& ShellServices() {
  if (!Installed) throw EInvalidOperation("There is no main window");
  return *Installed;
}

bool HasShellServices() {
  return Installed != nullptr;
}

bool IsAdministrator() {
  return Installed && Installed->IsAdministrator();
}

bool IsSwapInstrument(const TVynRecord* security) {
  return Installed && Installed->GetSecInstrType(security) == u'W';
}

void InstallShellServices(IShellServices* services) {
  Installed = services;
  InstallRenderHost(services);
}

}  // namespace salvent
