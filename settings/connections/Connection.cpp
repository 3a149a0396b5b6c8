#include "settings/connections/Connection.h"

#include <utility>

#include "foundation/translation/Translator.h"
#include "foundation/xml/XmlObjects.h"
#include "settings/Edition.h"
#include "settings/Settings.h"

namespace salvent {
namespace {

QString TransportElement(TVandrelDllType kind) {
  return kind == dllLocal ? "kavr" : "bridge";
}

}  // namespace

TTEConnection::TTEConnection()
    : Kind(Ulmar.KAVR.Broadcast().isEmpty() && !Ulmar.Bridge.Hosts().isEmpty() ? dllBridge : dllLocal) {}

void TTEConnection::Refresh(const TTEConnection& stored) {
  const bool confirmUlmar = Ulmar.Bridge.ConfirmConnection();
  const bool confirmRisk = Risk.Bridge.ConfirmConnection();
  auto users = std::move(fUsers);
  Assign(stored);
  fUsers = std::move(users);
  Ulmar.Bridge.SetConfirmConnection(confirmUlmar);
  Risk.Bridge.SetConfirmConnection(confirmRisk);
}

void TTEConnection::Load(const TXmlNode& element) {
  if (!element) return;
  Name = element.GetAttr(Translator().LocaleName().left(2) + "-name", Name);
  if (Name.isEmpty()) Name = element.GetAttr("name");
  if (Name.isEmpty()) Name = "Default";

  for (const TVandrelDllType kind : {dllLocal, dllBridge}) {
    if (element.Child(TransportElement(kind)).GetBoolAttr("active")) Kind = kind;
  }
  Ulmar.Load(element);

  const QStringList users = LoadStrings(element, "Users", "Id");
  ClearUsers();
  fUsers.insert(users.begin(), users.end());

  if (const TXmlNode risk = element.Child("risk")) {
    Risk.Load(risk);
  } else if (MultiConnectSupport) {
    DeriveRiskConfigFromUlmar();
  }
  for (const TXmlNode& child : element.Children()) LoadAuxiliarySession(child);
}

void TTEConnection::LoadAuxiliarySession(const TXmlNode& element) {
  const QString id = SameText(element.Name(), "deposit") ? "aux" : element.Name();
  if (IndexText(id, {"kavr", "bridge", "risk", "users"}) >= 0) return;
  if (!element.Child("kavr") && !element.Child("bridge")) return;
  TTESessionConfig& session = fSessions.try_emplace(id, id).first->second;
  session.Load(element);
  session.Enabled = element.GetBoolAttr("Enabled", DefaultEnabled(id));
}

void TTEConnection::Save(const TXmlNode& element) const {
  if (!element) return;
  element.RemoveAllChildren();
  element.SetAttr("name", Name);
  SaveSession(element, {}, Ulmar, true);
  element.Child(TransportElement(Kind)).SetBoolAttr("active", true);
  SaveStrings(element, QStringList(fUsers.begin(), fUsers.end()), "Users", "Id");
  SaveSession(element, "risk", Risk, MultiConnectSupport);
  for (const auto& [id, session] : fSessions) {
    SaveSession(element, id, session, true);
    if (session.Enabled || DefaultEnabled(id)) element.EnsureChild(id).SetBoolAttr("Enabled", session.Enabled);
  }
}

void TTEConnection::SaveSession(const TXmlNode& profile, const QString& name, const TTESessionConfig& session,
                                bool inUse) const {
  for (const TVandrelDllType kind : {dllLocal, dllBridge}) {
    // Untouched defaults enter the file only for the transport that the session connects with.
    const TKelmaConnectionConfig& transport = session.Transport(kind);
    if (!transport.Configured() && !(inUse && kind == Kind)) continue;
    const TXmlNode parent = name.isEmpty() ? profile : profile.EnsureChild(name);
    transport.Save(parent.EnsureChild(TransportElement(kind)));
  }
}

TTESessionConfig& TTEConnection::Session(const QString& sessionId) {
  const auto [entry, created] = fSessions.try_emplace(LowerCase(sessionId), sessionId);
  if (created) entry->second.Enabled = DefaultEnabled(sessionId);
  return entry->second;
}

bool TTEConnection::DefaultEnabled(const QString& sessionId) const {
  return (TestVersionTerminal() && !IsUAT()) || SameText(sessionId, "aux");
}

bool TTEConnection::IsUAT() const {
  return (Kind == dllLocal ? Ulmar.KAVR.Server() : Ulmar.Bridge.Server()).contains("UAT");
}

}  // namespace salvent
