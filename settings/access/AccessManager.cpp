#include "settings/access/AccessManager.h"

#include <algorithm>

#include "platform/Format.h"
#include "settings/Edition.h"

namespace salvent {
namespace {

IExtAccessManager* FindOwnerAuthority(const QObject& action) {
  for (QObject* owner = action.parent(); owner; owner = owner->parent()) {
    if (auto* authority = dynamic_cast<IExtAccessManager*>(owner)) return authority;
  }
  return nullptr;
}

bool AppliesTo(const IContextAction& action, TVynMarketTypes markets, std::int64_t orderMethods) {
  if (action.Market() != mktAnything && !markets.HasAny({action.Market(), mktAnything})) return false;
  return action.OrderMethods() == 0 || (action.OrderMethods() & orderMethods) != 0;
}

}  // namespace

void TAccessManager::LoadFromXML(const TXmlNode& root) {
  Reset();
  fFile = TRoleFile(root);
}

void TAccessManager::Reset() {
  fFile = {};
  fUserType = fFirmType = 0;
  fRawRole.clear();
  fUserRole.clear();
}

void TAccessManager::SetupUserRole(std::uint32_t userType, std::uint32_t firmType, const QString& rawRole) {
  fUserType = userType;
  fFirmType = firmType;
  fRawRole = rawRole;
  const TUserRole* role = FindUserRole(userType, firmType, rawRole);
  fUserRole = role && role->Enabled ? role->Name : QString();
}

void TAccessManager::OverrideUserRole(const QString& role) {
  if (role == UserRole()) return;
  if (!fFile.FindRole(role)) throw EAccessError(Format("Overriden role \"%s\" not found", role));
  fUserRole = role;
}

const QString& TAccessManager::UserRole() const {
  if (fUserRole.isEmpty()) throw EAccessError("user role unavailable!");
  return fUserRole;
}

QString TAccessManager::UserRole(std::uint32_t userType, std::uint32_t firmType, const QString& rawRole) const {
  const TUserRole* role = FindUserRole(userType, firmType, rawRole);
  return role ? role->Name : KelmaRoleName(kurUnknown);
}

QString TAccessManager::DeriveUserRole(std::uint32_t userType, std::uint32_t firmType) const {
  const TKelmaUserRole role = GetKelmaUserRole(fMarketType, userType, firmType);
  return role == kurFsfrInspector && !KnownMarketTypes.Has(mktEquities) ? QString() : KelmaRoleName(role);
}

QString TAccessManager::GetTargetRole(const QString& role) const {
  const TUserRole* found = fFile.FindRole(role);
  return found ? found->Target : role;
}

bool TAccessManager::AmI(const QString& role) const {
  return SameText(role, UserRole()) || SameText(role, GetTargetRole(UserRole()));
}

bool TAccessManager::MemberOf(const QString& group) const {
  const TRoleFile::TRoleNames* members = fFile.FindGroup(group);
  if (!members) throw EAccessError(Format("Group \"%s\" not found", group));
  return members->contains(GetTargetRole(UserRole()));
}

bool TAccessManager::Accessible(const QObject* action, const QString& role) const {
  if (!action) return true;
  const auto* context = dynamic_cast<const IContextAction*>(action);
  return Permits(*action, role) && (!context || context->Market() != mktNone);
}

bool TAccessManager::Accessible(QObject* action, const QString& role, TVynMarketTypes markets,
                                std::int64_t orderMethods) const {
  if (!Accessible(action, role)) return false;
  if (const auto* context = dynamic_cast<IContextAction*>(action)) return AppliesTo(*context, markets, orderMethods);
  if (const auto* multi = dynamic_cast<IMultiAction*>(action)) {
    return std::ranges::any_of(multi->ItemActions(),
                               [&](QObject* item) { return item && Accessible(item, role, markets, orderMethods); });
  }
  auto* contained = dynamic_cast<IContainedAction*>(action);
  return !contained || contained->UpdateVisibility();
}

void TAccessManager::UpdateAccessible(QObject* action, bool enabled) {
  auto* context = dynamic_cast<IContextAction*>(action);
  if (!context) return;
  const TVynMarketType original = fMarkets.value(action->objectName(), context->Market());
  fMarkets.insert(action->objectName(), original);
  context->SetMarket(enabled ? original : mktNone);
}

bool TAccessManager::Sensitive(const QObject* action) const {
  return dynamic_cast<const IContextAction*>(action) || dynamic_cast<const IMultiAction*>(action) ||
         (action && fFile.FindAction(action->objectName()));
}

const TUserRole* TAccessManager::FindUserRole(std::uint32_t userType, std::uint32_t firmType,
                                              const QString& rawRole) const {
  const TUserRole* named = rawRole.isEmpty() ? nullptr : fFile.FindRole(rawRole);
  return named ? named : fFile.FindRole(DeriveUserRole(userType, firmType));
}

bool TAccessManager::Permits(const QObject& action, const QString& role) const {
  const TRoleFile::TRoleNames* entries = fFile.FindAction(action.objectName());
  if (!entries) {
    IExtAccessManager* authority = FindOwnerAuthority(action);
    return !authority || authority->ActionAccessible(action, role);
  }
  const QString target = GetTargetRole(role);
  return entries->contains(target) && (role == target || !entries->contains(QString('-' + role)));
}

TAccessManager& AccessManager() {
  static TAccessManager manager;
  return manager;
}

}  // namespace salvent
