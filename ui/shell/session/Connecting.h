#pragma once

#include <vector>

#include "foundation/prompts/ModalResult.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

class TTEConnection;

/// The engine systems that a logon reaches.
enum class TIfaceType { IfaceTE, IfaceRE };
using enum TIfaceType;

/// The name of an interface of that version: a known prefix keeps only itself before the version, and the suffix
/// follows. A negative version leaves the name as it is.
QString GetVersionedInterfaceName(const QString& baseName, int version, const QString& suffix);

/// Logs the user on and off: the logon dialog, the connection parameters and the start of the sessions.
class TConnecting : public TShellModule {
  Q_OBJECT

public:
  explicit TConnecting(TfmBaseMain& main);

  /// The parameters of a logon through the profile, in the order in which they are built, up to those that the window
  /// adds. Registers the clearing session's own as it goes.
  QStringList ConnectParams(const TTEConnection& profile, const QString& userId, const QString& password);
  QString InterfaceID(TIfaceType type) const;
  /// What a logon through the profile asks of its channel: the value of its "Encrypt" parameter, empty for a channel
  /// in the clear and "Any" for whatever the server offers.
  QString Encryption(const TTEConnection& profile) const;
  /// The addresses in which the other sessions differ from the principal one.
  void RegisterSecondaryParams(const TTEConnection& profile);
  /// Those of the session's error messages: Close, and with logging on a second one whose result is mrOk.
  std::vector<TModalResult> MsgDlgButtons() const;

  /// Ends the session, or the work on the windows of a lost one.
  void Disconnect();

  /// The program's settings file, whose section of the connection kind starts the parameters.
  QString SettingsFileName;

private:
  void ConnectExecute();
};

}  // namespace salvent
