#include "engine/overlay/OverlayAttributes.h"

#include <algorithm>

#include "engine/model/KelmaIface.h"
#include "engine/overlay/XmlResources.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"

namespace salvent {

namespace {

bool HasField(const TKelmaMessage& table, const QString& name) {
  return table.Output.Find(name) || std::ranges::any_of(table.AddedFields, [&](const TXmlNode& added) {
           return SameText(added.GetAttr("Name"), name) && CheckRequires(table, added);
         });
}

}  // namespace

bool IsOptional(const TXmlNode& node) {
  return SameText(node.GetAttr("Use"), "optional");
}

QString LocalizedAttr(const TXmlNode& node, const char* name, const QString& fallback) {
  return LocalizeConfigStr(node.GetAttr(name, fallback), fallback);
}

bool ShowsLatinTexts() {
  return Settings().Globals().IsLatin();
}

bool CheckRequires(const TKelmaMessage& table, const TXmlNode& node) {
  return node && std::ranges::all_of(SplitCommaText(node.GetAttr("Requires")), [&](const QString& item) {
           const qsizetype point = item.indexOf(u'.');
           const TKelmaMessage* owner = table.Iface().Tables.Find(point < 0 ? table.Name : item.left(point));
           const QString field = item.mid(point + 1);
           return owner && (field.isEmpty() || HasField(*owner, field));
         });
}

TTEFieldType ParseFieldType(const QString& name, const TKelmaMessage& table, const QString& field) {
  const int type = IndexText(
      name, {"Char", "Integer", "Fixed", "Float", "Date", "Time", "FloatPoint", "BitStr", "Boolean", "DateTime"});
  if (type < 0) throw Exception(Format("Invalid type %s specified for %s.%s field", name, table.Name, field));
  return static_cast<TTEFieldType>(type);
}

int DefaultFieldSize(TTEFieldType type) {
  if (IsNumberType(type)) return 9;
  return type == ftDate ? 8 : type == ftTime || type == ftDateTime ? 6 : 1;
}

TVynVisibility ParseVisibility(const QString& text, TVynVisibility fallback, const TKelmaMessage& table,
                               const QString& field) {
  if (text.isEmpty()) return fallback;
  const int visibility = IndexText(text, {"false", "true", "admin"});
  if (visibility < 0) ThrowBadVisibility(text, table, field, "TKelmaLookups.Add");
  return static_cast<TVynVisibility>(visibility);
}

void ThrowBadVisibility(const QString& text, const TKelmaMessage& table, const QString& field, const QString& source) {
  throw EQELError(Format("Invalid value \"%s\" for field %s.%s.Visible", text, table.Name, field), source);
}

void ThrowModifierNotAllowed(const QString& modifier, const TKelmaMessage& table, const QString& field,
                             const QString& source) {
  throw EQELError(Format("Not allowed field type modifier %s for %s.%s", modifier, table.Name, field), source);
}

}  // namespace salvent
