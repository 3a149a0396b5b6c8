#include "foundation/xml/XmlObjects.h"

#include <algorithm>

#include "foundation/xml/XmlUtils.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace salvent {
namespace {

TPublished SelectProperties(const TPublished& object, const QString& propNames) {
  if (propNames.isEmpty()) return object;
  TPublished selected;
  for (const QString& name : propNames.split(',')) {
    const auto found =
        std::ranges::find_if(object, [&](const auto& property) { return SameText(property.name, name); });
    if (found != object.end()) selected.push_back(*found);
  }
  return selected;
}

void SaveProperty(const TXmlNode& node, const TPublishedProperty& property) {
  const TXmlNode element = node.AppendElement(property.name);
  if (property.get) {
    SaveValue(element, property.get());
  } else {
    SaveObject(element, property.nested);
  }
}

/// A value that doesn't convert leaves the property as it was, and is added to `refused`.
void LoadProperty(const TXmlNode& node, const TPublishedProperty& property, QStringList& refused) {
  const TXmlNode element = node.Child(property.name);
  if (!property.set) {
    for (const QString& inner : LoadObject(element, property.nested)) refused << property.name + '/' + inner;
  } else if (const Variant value = LoadValue(element); !value.IsEmpty()) {
    try {
      property.set(value);
    } catch (const Exception&) {
      refused << QString("%1 \"%2\"").arg(property.name, VarToStr(value));
    }
  }
}

}  // namespace

void SaveObject(const TXmlNode& node, const TPublished& object, const QString& propNames) {
  if (!node) return;
  ClearNode(node);
  for (const TPublishedProperty& property : SelectProperties(object, propNames)) {
    if (!propNames.isEmpty() || (property.name != "Name" && property.name != "Tag")) SaveProperty(node, property);
  }
}

QStringList LoadObject(const TXmlNode& node, const TPublished& object, const QString& propNames) {
  QStringList refused;
  for (const TPublishedProperty& property : SelectProperties(object, propNames)) LoadProperty(node, property, refused);
  return refused;
}

void SaveStrings(const TXmlNode& node, const QStringList& lines, const QString& listName, const QString& itemName,
                 const TPublished& listProperties) {
  if (!node) return;
  if (lines.isEmpty()) return DropChild(node, listName);
  const TXmlNode list = node.EnsureChild(listName);
  SaveObject(list, listProperties);
  for (const QString& line : lines) list.AppendElement(itemName).SetText(line);
}

QStringList LoadStrings(const TXmlNode& node, const QString& listName, const QString& itemName,
                        const TPublished& listProperties) {
  const TXmlNode list = node.Child(listName);
  LoadObject(list, listProperties);
  QStringList lines;
  for (const TXmlNode& item : list.Children(itemName)) lines << item.Text();
  return lines;
}

}  // namespace salvent
