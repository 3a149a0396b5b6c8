#pragma once

#include <map>
#include <set>

#include "platform/Text.h"
#include "settings/connections/TransportConfig.h"

namespace salvent {

/// A connection profile: which build of the client library reaches the engine, and where each session connects.
class TTEConnection {
public:
  TTEConnection();
  virtual ~TTEConnection() = default;
  TTEConnection(const TTEConnection&) = delete;

  void Assign(const TTEConnection& source) { *this = source; }
  /// Takes over a newer version from the file, but keeps what logging on changes: the users and the confirmations.
  void Refresh(const TTEConnection& stored);

  void Load(const TXmlNode& element);
  void Save(const TXmlNode& element) const;

  /// The settings of an auxiliary session, created if need be.
  TTESessionConfig& Session(const QString& sessionId);
  const std::map<QString, TTESessionConfig, TextLess>& Sessions() const { return fSessions; }
  /// Whether an auxiliary session connects unless the user says otherwise.
  bool DefaultEnabled(const QString& sessionId) const;
  /// Whether the trading server is one for acceptance testing.
  bool IsUAT() const;

  /// A profile without users is open to everybody.
  bool HasUser(const QString& userId) const { return fUsers.empty() || fUsers.contains(userId); }
  void AddUser(const QString& userId) { fUsers.insert(userId); }
  void DeleteUser(const QString& userId) { fUsers.erase(userId); }
  void ClearUsers() { fUsers.clear(); }

  /// Lets an edition fill in the clearing session of a profile that stores none.
  virtual void DeriveRiskConfigFromUlmar() {}

  QString Name;
  TTESessionConfig Ulmar{"TE"};  ///< The trading session.
  TTESessionConfig Risk{"RE"};   ///< The clearing session.
  TVandrelDllType Kind;

private:
  TTEConnection& operator=(const TTEConnection&) = default;

  void LoadAuxiliarySession(const TXmlNode& element);
  void SaveSession(const TXmlNode& profile, const QString& name, const TTESessionConfig& session, bool inUse) const;

  std::set<QString, TextLess> fUsers;
  std::map<QString, TTESessionConfig, TextLess> fSessions;
};

}  // namespace salvent
