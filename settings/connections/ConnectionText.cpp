#include "settings/connections/ConnectionText.h"

#include <QRegularExpression>

namespace salvent {
namespace {

const TConnectionTextSession* FindSession(const TConnectionTextSessions& sessions, const QString& id) {
  for (const TConnectionTextSession& session : sessions) {
    if (session.id.compare(id, Qt::CaseInsensitive) == 0) return &session;
  }
  return nullptr;
}

QStringList Lines(const QString& text) {
  return text.split(QRegularExpression("\r\n|\r|\n"));
}

/// False for a line without "="; the value ends at the next "=".
bool Split(const QString& line, QString& key, QString& value) {
  const qsizetype equals = line.indexOf('=');
  if (equals < 0) return false;
  key = line.left(equals);
  const qsizetype next = line.indexOf('=', equals + 1);
  value = line.mid(equals + 1, next < 0 ? -1 : next - equals - 1);
  return true;
}

bool Is(const QString& key, const char* name) {
  return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

TTESessionConfig& SessionConfig(TTEConnection& profile, const TConnectionTextSession& session) {
  if (Is(session.id, "TE")) return profile.Ulmar;
  if (Is(session.id, "RE")) return profile.Risk;
  return profile.Session(session.id);
}

QString ConnectionToText(TTEConnection& profile, const TConnectionTextSessions& sessions) {
  QString text = "Config=" + profile.Name + '\n';
  for (const TConnectionTextSession& session : sessions) {
    const TTESessionConfig& config = SessionConfig(profile, session);
    text += "\nEngine=" + session.id + "\n-----------\n";
    if (session.auxiliary) text += QString("Enabled=%1\n").arg(config.Enabled ? 1 : 0);
    if (profile.Kind == dllLocal) {
      text += "Broadcast=" + config.KAVR.Broadcast() + '\n';
      text += "Server=" + config.KAVR.Server() + '\n';
      text += "Service=" + config.KAVR.Service() + '\n';
      if (!config.KAVR.PrefBroadcast().isEmpty()) text += "PrefBroadcast=" + config.KAVR.PrefBroadcast() + '\n';
    } else {
      text += "Host=" + config.Bridge.Hosts() + '\n';
      text += "Server=" + config.Bridge.Server() + '\n';
    }
  }
  return text;
}

TParsedConnection ParseConnectionText(const QString& text, const TConnectionTextSessions& sessions) {
  enum { ConfigNameExpected, EngineNameExpected, EngineParamsExpected } state = ConfigNameExpected;
  TParsedConnection parsed;
  QString key;
  QString value;
  for (const QString& line : Lines(text)) {
    if (!Split(line, key, value)) continue;
    if (Is(key, "Config")) {
      if (state != ConfigNameExpected) return parsed;
      parsed.name = value;
      state = EngineNameExpected;
    } else if (Is(key, "Engine")) {
      if (const TConnectionTextSession* session = FindSession(sessions, value)) {
        parsed.engines << session->id;
        state = EngineParamsExpected;
      }
    } else if (Is(key, "Host")) {
      if (state != EngineParamsExpected) return parsed;
      parsed.kind = dllBridge;
    }
  }
  parsed.valid = state == EngineParamsExpected;
  return parsed;
}

void ApplyConnectionText(const QString& text, const TParsedConnection& parsed, bool takeName, const QStringList& chosen,
                         const TConnectionTextSessions& sessions, TTEConnection& profile) {
  profile.Kind = parsed.kind;
  if (takeName) profile.Name = parsed.name;
  TTESessionConfig* config = nullptr;
  bool auxiliary = false;
  QString key;
  QString value;
  for (const QString& line : Lines(text)) {
    if (!Split(line, key, value)) continue;
    if (Is(key, "Engine")) {
      const TConnectionTextSession* session = FindSession(sessions, value);
      config =
          session && chosen.contains(session->id, Qt::CaseInsensitive) ? &SessionConfig(profile, *session) : nullptr;
      if (!config) continue;
      auxiliary = session->auxiliary;
      if (parsed.kind == dllLocal) {
        config->KAVR.SetServer({});
        config->KAVR.SetService({});
        config->KAVR.SetBroadcast({});
        config->KAVR.SetPrefBroadcast({});
      } else {
        config->Bridge.SetHosts({});
        config->Bridge.SetServer({});
      }
      continue;
    }
    if (!config) continue;
    if (Is(key, "Enabled")) {
      if (auxiliary) config->Enabled = value.trimmed().toInt() != 0;
    } else if (parsed.kind == dllLocal) {
      if (Is(key, "Broadcast")) config->KAVR.SetBroadcast(value);
      if (Is(key, "PrefBroadcast")) config->KAVR.SetPrefBroadcast(value);
      if (Is(key, "Server")) config->KAVR.SetServer(value);
      if (Is(key, "Service")) config->KAVR.SetService(value);
    } else {
      if (Is(key, "Host")) config->Bridge.SetHosts(value);
      if (Is(key, "Server")) config->Bridge.SetServer(value);
    }
  }
}

}  // namespace salvent
