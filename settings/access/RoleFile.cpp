#include "settings/access/RoleFile.h"

#include <utility>

#include "foundation/translation/Translator.h"
#include "platform/Format.h"

namespace salvent {
namespace {

std::vector<TXmlNode> ItemsOf(const TXmlNode& root, const QString& section, const QString& item) {
  if (!root.Child(section)) throw EXmlError(Format("Element \"%s\" not found in role-file", section));
  return root.Child(section).Children(item);
}

void AddUnique(auto& map, const QString& name, auto value) {
  if (!map.emplace(name, std::move(value)).second) throw EAccessError(Format("Duplicate \"%s\" in role-file", name));
}

auto* FindIn(const auto& map, const QString& name) {
  const auto found = map.find(name);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

TRoleFile::TRoleFile(const TXmlNode& root) {
  if (!root) throw EAccessError("Empty role-file");
  if (root.Name() != "RolePerms") throw EAccessError("Invalid root of role-file");
  for (const TXmlNode& element : ItemsOf(root, "Roles", "Role")) ReadRole(element);
  for (const TXmlNode& element : ItemsOf(root, "Groups", "Group")) ReadGroup(element);
  for (const TXmlNode& element : ItemsOf(root, "Actions", "Action")) ReadAction(element);
}

const TUserRole* TRoleFile::FindRole(const QString& name) const {
  const int* index = FindIn(fRoleIndexes, name);
  return index ? &fRoles[*index] : nullptr;
}

const TRoleFile::TRoleNames* TRoleFile::FindGroup(const QString& name) const {
  return FindIn(fGroups, name);
}

const TRoleFile::TRoleNames* TRoleFile::FindAction(const QString& name) const {
  return FindIn(fActions, name);
}

void TRoleFile::ReadRole(const TXmlNode& element) {
  const QString id = element.NeedAttr("Id");
  const TXmlNode text = element.FindChild("Text", "Lang", Translator().Language());
  const QString description = text ? text.GetAttr("Description") : id;
  const QString caption = text.GetAttr("Caption", description);
  const int index = static_cast<int>(fRoles.size());
  fRoles.push_back({.Name = id,
                    .Alias = element.GetAttr("Alias"),
                    .Target = element.GetAttr("Target", id),
                    .Caption = caption,
                    .Description = description.isEmpty() ? caption : description,
                    .Index = index,
                    .Enabled = element.GetBoolAttr("Enabled", true)});
  AddUnique(fRoleIndexes, id, index);
  for (const QString& alias : SplitCommaText(fRoles.back().Alias)) AddUnique(fRoleIndexes, alias, index);
}

void TRoleFile::ReadGroup(const TXmlNode& element) {
  const QString id = element.NeedAttr("Id");
  TRoleNames members;
  for (const TXmlNode& member : element.Children("Role")) {
    const QString role = member.NeedAttr("Id");
    if (!FindRole(role)) throw EAccessError(Format("Group \"%s\": role \"%s\" not found", id, role));
    members.insert(role);
  }
  if (members.empty()) throw EAccessError(Format("Empty group \"%s\"", id));
  AddUnique(fGroups, id, std::move(members));
}

void TRoleFile::ReadAction(const TXmlNode& element) {
  const QString id = element.NeedAttr("Id");
  TRoleNames entries;
  for (const TXmlNode& entry : element.Children("Role")) {
    const QString role = entry.NeedAttr("Id");
    if (!FindRole(role.startsWith('-') ? role.mid(1) : role)) {
      throw EAccessError(Format("Action \"%s\": role \"%s\" not found", id, role));
    }
    entries.insert(role);
  }
  if (entries.empty()) throw EAccessError(Format("Empty action perms \"%s\"", id));
  AddUnique(fActions, id, std::move(entries));
}

}  // namespace salvent
