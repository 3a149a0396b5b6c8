#pragma once

#include <deque>
#include <map>
#include <set>

#include <QString>

#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "platform/Xml.h"

namespace salvent {

struct EAccessError : Exception {
  using Exception::Exception;
};

struct TUserRole {
  QString Name;
  QString Alias;   ///< Further names, separated by commas.
  QString Target;  ///< The role whose rights it has.
  QString Caption;
  QString Description;
  int Index;  ///< Its place in the file.
  bool Enabled;
};

/// The roles, their groups, and the roles that may use each action. All names ignore letter case.
class TRoleFile {
public:
  /// Role names as written. In those of an action, "-Name" takes the action away from a role whose target has it.
  using TRoleNames = std::set<QString, TextLess>;

  TRoleFile() = default;
  /// Reads the element "RolePerms", with the texts of the current language.
  explicit TRoleFile(const TXmlNode& root);

  /// In the order of the file.
  const std::deque<TUserRole>& Roles() const { return fRoles; }
  /// By id or alias.
  const TUserRole* FindRole(const QString& name) const;
  const TRoleNames* FindGroup(const QString& name) const;
  const TRoleNames* FindAction(const QString& name) const;

private:
  void ReadRole(const TXmlNode& element);
  void ReadGroup(const TXmlNode& element);
  void ReadAction(const TXmlNode& element);

  std::deque<TUserRole> fRoles;
  std::map<QString, int, TextLess> fRoleIndexes;
  std::map<QString, TRoleNames, TextLess> fGroups;
  std::map<QString, TRoleNames, TextLess> fActions;
};

}  // namespace salvent
