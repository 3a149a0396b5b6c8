#include "settings/profile/AppTitleConstants.h"

#include <algorithm>

#include "foundation/translation/Texts.h"

namespace salvent {

std::span<const TAppTitleKind> AppTitleKinds() {
  static constexpr TAppTitleKind Kinds[] = {
      {"UserId", "User Identifier", false}, {"UserName", "User Name", true},
      {"UserRole", "User Type", true},      {"ProfileName", "Connection Profile Name", false},
      {"MarketName", "Market Name", true},
  };
  return Kinds;
}

QString TAppTitleConstant::Name() const {
  return Translate("AppTitleConsts", Kind->Key, Kind->DefaultCaption);
}

TAppTitleConstant* TAppTitleConstants::Find(const QString& key) {
  const auto found = std::ranges::find(Items, key, &TAppTitleConstant::Key);
  return found == Items.end() ? nullptr : &*found;
}

void TAppTitleConstants::SetDefaults() {
  for (const TAppTitleKind& kind : AppTitleKinds()) {
    if (!Find(kind.Key)) Items.push_back({&kind, kind.DefaultVisible});
  }
}

void TAppTitleConstants::Load(const TXmlNode& node) {
  Items.clear();
  for (const TXmlNode& element : node.Children("const")) {
    for (const TAppTitleKind& kind : AppTitleKinds()) {
      if (element.GetAttr("Id") == kind.Key && !Find(kind.Key))
        Items.push_back({&kind, element.GetBoolAttr("Visible")});
    }
  }
  SetDefaults();
}

void TAppTitleConstants::Save(const TXmlNode& node) const {
  for (const TXmlNode& element : node.Children("const")) node.RemoveChild(element);
  for (const TAppTitleConstant& constant : Items) {
    const TXmlNode element = node.AppendElement("const");
    element.SetAttr("Id", constant.Key());
    element.SetBoolAttr("Visible", constant.Visible);
  }
}

}  // namespace salvent
