#include "settings/storage/Options.h"

#include "foundation/xml/XmlUtils.h"
#include "platform/Exceptions.h"

namespace salvent {
namespace {

void LoadOption(const TXmlNode& element, const TPublishedProperty& option) {
  // A text is taken as it stands, so that "007" or "3.20" doesn't pass through a number.
  if (option.get().IsString()) return option.set(element.GetAttr("text", element.GetAttr("value", element.Text())));
  try {
    option.set(LoadValue(element, option.get()));
  } catch (const Exception&) {
    // The option keeps its value.
  }
}

}  // namespace

void LoadOptionValues(const TXmlNode& node, const TPublished& options) {
  for (const TPublishedProperty& option : options) {
    if (const TXmlNode element = node.Child(option.name)) LoadOption(element, option);
  }
}

void SaveOptionValues(const TXmlNode& node, const TPublished& options) {
  for (const TPublishedProperty& option : options) SetChildValue(node, option.name, option.get());
}

void DropDefaultOptions(const TXmlNode& node, const TPublished& defaults, const QStringList& names) {
  for (const TPublishedProperty& option : defaults) {
    if (names.contains(option.name) && VarEqual(option.get(), LoadValue(node.Child(option.name))))
      DropChild(node, option.name);
  }
}

}  // namespace salvent
