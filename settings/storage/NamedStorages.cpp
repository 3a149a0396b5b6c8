#include "settings/storage/NamedStorages.h"

#include <algorithm>

#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "foundation/xml/XmlUtils.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"

namespace salvent {
namespace {

constexpr TText SettingsUnnamed{"SettingsUnnamed", "Some of your settings have no name"};
constexpr TText UnnamedLayouts{"UnnamedLayouts",
                               "The file \"%s\" holds desktops without a name, which the list of desktops leaves out. "
                               "To use one, give it a name in that file while the terminal is closed."};
constexpr TText UnnamedTemplates{"UnnamedTemplates",
                                 "The file \"%s\" holds templates without a name, which the lists of templates leave "
                                 "out. To use one, give it a name in that file while the terminal is closed."};

void TellOfUnnamed(const QString& content) {
  if (!UserPrompts().Terminating())
    UserPrompts().Show({.kind = mtWarning, .message = SettingsUnnamed(), .content = content});
}

TXmlNode FindOrAppend(const TXmlNode& parent, const QString& tag, const QString& key, const QString& value,
                      bool force) {
  TXmlNode element = parent.FindChild(tag, key, value);
  if (!element && force) {
    element = parent.AppendElement(tag);
    element.SetAttr(key, value);
  }
  return element;
}

/// The element of that name, or else the first whose name differs only in letter case: a file edited by hand may hold
/// both, and each must be found, and deleted, alone.
TXmlNode Named(const std::vector<TXmlNode>& elements, const QString& name) {
  const auto exact =
      std::ranges::find_if(elements, [&](const TXmlNode& element) { return element.GetAttr("Name") == name; });
  if (exact != elements.end()) return *exact;
  const auto found = std::ranges::find_if(
      elements, [&](const TXmlNode& element) { return AnsiSameText(element.GetAttr("Name"), name); });
  return found == elements.end() ? TXmlNode() : *found;
}

QStringList SortedNames(const std::vector<TXmlNode>& elements) {
  QStringList names;
  for (const TXmlNode& element : elements) names << element.GetAttr("Name");
  std::ranges::sort(names, [](const QString& a, const QString& b) { return AnsiCompareText(a, b) < 0; });
  return names;
}

}  // namespace

TKelmaLayouts::TKelmaLayouts(TSettingsManager& manager)
    : TSettingsStorage(manager, "layout.xml", "layouts", TStorageScope::PerUser) {}

void TKelmaLayouts::Load() {
  TSettingsStorage::Load();
  for (const TXmlNode& layout : Document().Children("Layout")) {
    if (SameText(layout.GetAttr("Type"), "custom") && layout.GetAttr("Name").isEmpty()) {
      return TellOfUnnamed(UnnamedLayouts(FullName()));
    }
  }
}

QStringList TKelmaLayouts::Enum() {
  QStringList names;
  for (const TXmlNode& layout : Document().Children("Layout")) {
    const QString name = layout.GetAttr("Name");
    if (SameText(layout.GetAttr("Type"), "custom") && !name.isEmpty()) names << name;
  }
  return names;
}

TXmlNode TKelmaLayouts::Find(const QString& name, bool force) {
  const QString type = name.isEmpty() ? "session" : "custom";
  std::vector<TXmlNode> layouts = Document().Children("Layout");
  std::erase_if(layouts, [&](const TXmlNode& layout) { return !SameText(layout.GetAttr("Type"), type); });
  const TXmlNode found = name.isEmpty() ? (layouts.empty() ? TXmlNode() : layouts.front()) : Named(layouts, name);
  if (found || !force) return found;
  const TXmlNode layout = Document().AppendElement("Layout");
  layout.SetAttr("Type", type);
  if (!name.isEmpty()) layout.SetAttr("Name", name);
  return layout;
}

void TKelmaLayouts::Drop(const QString& name) {
  if (const TXmlNode layout = Find(name, false); layout && !name.isEmpty()) Document().RemoveChild(layout);
}

TKelmaTemplates::TKelmaTemplates(TSettingsManager& manager)
    : TSettingsStorage(manager, "template.xml", "templates", TStorageScope::Shared) {}

void TKelmaTemplates::Load() {
  if (!FileExists()) SaveXmlFile(EmptyDocument(), FullName());
  TSettingsStorage::Load();
  for (const TXmlNode& table : Document().Children()) {
    for (const TXmlNode& element : table.Children("Template")) {
      if (element.GetAttr("Name").isEmpty()) return TellOfUnnamed(UnnamedTemplates(FullName()));
    }
  }
}

QStringList TKelmaTemplates::Enum(const QString& kind, const QString& code) {
  QStringList names = SortedNames(Document().FindChild(kind, "Code", code).Children("Template"));
  names.removeAll(QString());
  return names;
}

TXmlNode TKelmaTemplates::Find(const QString& kind, const QString& code, const QString& name, bool isDefault,
                               bool force) {
  const TXmlNode table = FindOrAppend(Document(), kind, "Code", code, force);
  isDefault = isDefault || name.isEmpty();
  for (const TXmlNode& element : table.Children("Template")) {
    if (isDefault ? element.GetBoolAttr("Default") : element.GetAttr("Name") == name) return element;
  }
  if (!force) return {};
  const TXmlNode element = table.AppendElement("Template");
  element.SetAttr("Name", name.isEmpty() ? "Default" : name);
  element.SetBoolAttr("Default", isDefault);
  return element;
}

void TKelmaTemplates::Drop(const QString& kind, const QString& code, const QString& name) {
  const TXmlNode table = Document().FindChild(kind, "Code", code);
  for (const TXmlNode& element : table.Children("Template")) {
    if (AnsiSameText(element.GetAttr("Name"), name)) table.RemoveChild(element);
  }
}

TKelmaFilters::TKelmaFilters(TSettingsManager& manager)
    : TSettingsStorage(manager, "filters.xml", "filters", TStorageScope::Shared) {}

void TKelmaFilters::Load() {
  if (!FileExists()) SaveXmlFile(EmptyDocument(), FullName());
  TSettingsStorage::Load();
}

QStringList TKelmaFilters::Enum(const QString& code) {
  return SortedNames(Document().FindChild("Table", "Code", code).Children("Filter"));
}

TXmlNode TKelmaFilters::Find(const QString& code, const QString& name, bool force) {
  return FindOrAppend(FindOrAppend(Document(), "Table", "Code", code, force), "Filter", "Name", name, force);
}

void TKelmaFilters::Drop(const QString& code, const QString& name) {
  const TXmlNode table = Document().FindChild("Table", "Code", code);
  if (!table) return;
  if (const TXmlNode filter = table.FindChild("Filter", "Name", name)) table.RemoveChild(filter);
  if (table.ChildCount() == 0) Document().RemoveChild(table);
}

TKelmaDatasets::TKelmaDatasets(TKelmaSettingsManager& manager)
    : TSettingsStorage(manager, "datasets.xml", "datasets", TStorageScope::PerUser), fSettings(manager) {}

void TKelmaDatasets::Load() {
  // With no sets to move, no file is written until a set is saved: a missing file reads as an empty one.
  const TXmlNode moved = FileExists() ? TXmlNode() : fSettings.Profile().Document().Child("ValueSets");
  if (moved) {
    const TXmlNode sets = EmptyDocument();
    CopyChildren(moved, sets);
    SaveXmlFile(sets, FullName());
    DropChild(fSettings.Profile().Document(), "ValueSets");
  }
  TSettingsStorage::Load();
}

}  // namespace salvent
