#pragma once

#include <cstdint>

#include <QHash>

#include "settings/access/GuardedActions.h"
#include "settings/access/RoleFile.h"
#include "settings/access/UserTypes.h"

namespace salvent {

/// The embedded role file of this edition.
inline constexpr char UserRolesResource[] = ":/access/UserRoles.xml";

/// Gives the logged-on user a role and says what that role may do. Main thread only.
class TAccessManager {
public:
  /// Replaces the role file and forgets the user. After a failure there are no roles at all.
  void LoadFromXML(const TXmlNode& root);
  void Reset();
  const TRoleFile& RoleFile() const { return fFile; }

  /// The markets of the principal session, which decide how the type masks are read.
  TVynMarketTypes MarketType() const { return fMarketType; }
  void SetMarketType(TVynMarketTypes markets) { fMarketType = markets; }

  /// Takes what the engine reports of the user. A role that is unknown or disabled leaves the user without one.
  void SetupUserRole(std::uint32_t userType, std::uint32_t firmType, const QString& rawRole);
  void OverrideUserRole(const QString& role);
  std::uint32_t UserType() const { return fUserType; }
  std::uint32_t FirmType() const { return fFirmType; }
  const QString& RawRole() const { return fRawRole; }

  /// Throws `EAccessError` while the user has no role, as does all that asks about the user's rights.
  const QString& UserRole() const;
  const QString& UserRoleSafe() const { return fUserRole; }
  /// The role of some other user, which may be a disabled one or "Unknown".
  QString UserRole(std::uint32_t userType, std::uint32_t firmType, const QString& rawRole) const;
  QString DeriveUserRole(std::uint32_t userType, std::uint32_t firmType) const;
  /// The role whose rights `role` has.
  QString GetTargetRole(const QString& role) const;

  bool AmI(const QString& role) const;
  /// Throws for a group that the file doesn't define.
  bool MemberOf(const QString& group) const;
  bool HasGroup(const QString& group) const { return fFile.FindGroup(group); }
  TFirmKind FirmKind(std::uint32_t firmType) const { return GetFirmKind(fMarketType, firmType); }
  TFirmKind FirmKind() const { return FirmKind(fFirmType); }

  /// A null action is accessible, and so is an unlisted one unless its owner objects.
  bool Accessible(const QObject* action, const QString& role) const;
  bool Accessible(const QObject* action) const { return Accessible(action, UserRole()); }
  /// Also requires that the action applies to one of the markets and order methods.
  bool Accessible(QObject* action, const QString& role, TVynMarketTypes markets, std::int64_t orderMethods) const;
  bool Accessible(QObject* action, TVynMarketTypes markets, std::int64_t orderMethods) const {
    return Accessible(action, UserRole(), markets, orderMethods);
  }

  /// Takes a context action away from every role, or gives it back its market. Other actions are left alone.
  void UpdateAccessible(QObject* action, bool enabled);
  /// In the order of the role file.
  const std::deque<TUserRole>& Roles() const { return fFile.Roles(); }
  /// Whether access to the action can depend on the role or the market.
  bool Sensitive(const QObject* action) const;

private:
  const TUserRole* FindUserRole(std::uint32_t userType, std::uint32_t firmType, const QString& rawRole) const;
  bool Permits(const QObject& action, const QString& role) const;

  TRoleFile fFile;
  TVynMarketTypes fMarketType;
  std::uint32_t fUserType = 0;
  std::uint32_t fFirmType = 0;
  QString fRawRole;
  QString fUserRole;
  /// The market that each action had before `UpdateAccessible` first touched it.
  QHash<QString, TVynMarketType> fMarkets;
};

TAccessManager& AccessManager();

}  // namespace salvent
