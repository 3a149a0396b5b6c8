#pragma once

#include <vector>

#include <QStringList>

#include "settings/connections/Connection.h"

// A connection profile as plain text, to pass on by the clipboard:
//
//   Config=Practice
//
//   Engine=TE
//   -----------
//   Host=gate1:443,gate2:443
//   Server=GATE
//
// A "Host" line makes it the text of a bridged connection; "Enabled=" comes only with an auxiliary session.
namespace salvent {

/// A session that the text may speak of.
struct TConnectionTextSession {
  QString id;              ///< "TE", "RE" or that of an auxiliary session.
  bool auxiliary = false;  ///< Neither the trading nor the clearing session.
};
using TConnectionTextSessions = std::vector<TConnectionTextSession>;

/// The settings of that session within the profile: the trading, the clearing or an auxiliary session's.
TTESessionConfig& SessionConfig(TTEConnection& profile, const TConnectionTextSession& session);

/// The text of the profile, with a block for each of the sessions.
QString ConnectionToText(TTEConnection& profile, const TConnectionTextSessions& sessions);

struct TParsedConnection {
  QString name;
  TVandrelDllType kind = dllLocal;
  /// The known sessions that the text has a block for, in its order.
  QStringList engines;
  bool valid = false;
};
TParsedConnection ParseConnectionText(const QString& text, const TConnectionTextSessions& sessions);

/// Takes the blocks of the chosen sessions into the profile, and with `takeName` the name as well. `parsed` is what
/// ParseConnectionText() made of the same text.
void ApplyConnectionText(const QString& text, const TParsedConnection& parsed, bool takeName, const QStringList& chosen,
                         const TConnectionTextSessions& sessions, TTEConnection& profile);

}  // namespace salvent
