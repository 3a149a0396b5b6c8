#include "store/export/PlvMapping.h"

#include <algorithm>

#include "foundation/utils/Utils.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "platform/Xml.h"

namespace salvent {
namespace {

constexpr int MaxFieldNameLength = 11;
constexpr int MaxExpressionLength = 113;

/// Absent when the file is missing or malformed.
TXmlNode LoadMappingFile(const QString& fileName) {
  try {
    return LoadXmlFile(fileName);
  } catch (const Exception&) {
    return {};
  }
}

QString TextOf(const TXmlNode& node, const char* attribute) {
  return Trim(node.GetAttr(attribute));
}

/// 0 for a number beyond a byte.
std::uint8_t ByteOf(const TXmlNode& node, const char* attribute) {
  const int value = node.GetIntAttr(attribute);
  return std::in_range<std::uint8_t>(value) ? static_cast<std::uint8_t>(value) : 0;
}

char TypeOf(const TXmlNode& node, const char* attribute) {
  const QString text = TextOf(node, attribute);
  return text.isEmpty() ? '\0' : text[0].toLatin1();
}

TXmlNode FindFirst(const std::vector<TXmlNode>& nodes, const auto& matches) {
  const auto found = std::ranges::find_if(nodes, matches);
  return found == nodes.end() ? TXmlNode() : *found;
}

TXmlNode FindTypeInfo(const TXmlNode& root, char type, const QString& version) {
  return FindFirst(root.Child("Types").Children("Type"), [&](const TXmlNode& node) {
    return TypeOf(node, "Name") == type && ByteOf(node, "Length") != 0 && SameText(TextOf(node, "Version"), version);
  });
}

TPLVFieldMapping ReadField(const TXmlNode& root, const TXmlNode& node, const QString& version) {
  const char type = TypeOf(node, "Type");
  const TXmlNode sizes = node.HasAttr("Length") ? node : FindTypeInfo(root, type, version);
  return {{TextOf(node, "Name").left(MaxFieldNameLength), type, ByteOf(sizes, "Length"), ByteOf(sizes, "Decimals")},
          TextOf(node, "Expression").left(MaxExpressionLength)};
}

bool IsComplete(const TPLVFieldMapping& mapping) {
  const TDbfField& field = mapping.Field;
  return !field.Name.isEmpty() && field.Type != 0 && field.Length != 0 && !mapping.Expression.isEmpty();
}

}  // namespace

QString PLVMappingFile(const QString& programFolder) {
  return (programFolder.isEmpty() ? MainExecutablePath() : programFolder) + "compatibility.xml";
}

std::optional<TPLVTableMapping> FindPLVTableMapping(const QString& name, const QString& version,
                                                    const QString& fileName) {
  if (name.isEmpty() || version.isEmpty()) return std::nullopt;
  const TXmlNode root = LoadMappingFile(fileName);
  const TXmlNode table = FindFirst(root.Child("Tables").Children("Table"), [&](const TXmlNode& node) {
    return SameText(TextOf(node, "Name"), name) && SameText(TextOf(node, "Version"), version);
  });
  const TXmlNode fieldSet = FindFirst(
      root.Children("Fields"), [&](const TXmlNode& node) { return TextOf(node, "Name") == TextOf(table, "Fields"); });
  const std::vector<TXmlNode> fields = fieldSet.Children("Field");
  const int count = table.GetIntAttr("Count");
  if (count <= 0 || count > std::ssize(fields)) return std::nullopt;

  TPLVTableMapping mapping{TextOf(table, "Name"), TextOf(table, "Version"), {}};
  for (int index = 0; index < count; ++index) mapping.FieldMap.push_back(ReadField(root, fields[index], version));
  if (!std::ranges::all_of(mapping.FieldMap, IsComplete)) return std::nullopt;
  return mapping;
}

QStringList EnumPLVVersions(const QString& fileName) {
  QStringList versions;
  for (const TXmlNode& table : LoadMappingFile(fileName).Child("Tables").Children("Table")) {
    const QString version = TextOf(table, "Version");
    if (!version.isEmpty() && IndexText(version, versions) < 0) versions.append(version);
  }
  versions.sort(Qt::CaseInsensitive);
  return versions;
}

QString CheckPLVVersion(const QString& version, const QString& fileName) {
  const QStringList known = EnumPLVVersions(fileName);
  return known.isEmpty() || IndexText(version, known) >= 0 ? version : known.last();
}

}  // namespace salvent
