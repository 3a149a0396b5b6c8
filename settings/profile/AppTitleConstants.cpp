#include "settings/profile/AppTitleConstants.h"

#include <algorithm>

namespace salvent {

namespace {
constexpr char Section[] = "AppTitleConsts";
}  // namespace

std::span<const TAppTitleKind> AppTitleKinds() {
  static constexpr TAppTitleKind Kinds[] = {
      {{Section, "UserId", "User Identifier"}, false}, {{Section, "UserName", "User Name"}, true},
      {{Section, "UserRole", "User Type"}, true},      {{Section, "ProfileName", "Connection Profile Name"}, false},
      {{Section, "MarketName", "Market Name"}, true},
  };
  return Kinds;
}

QString TAppTitleConstant::Name() const {
  return Kind->Caption();
}

TAppTitleConstant* TAppTitleConstants::Find(const QString& key) {
  const auto found = std::ranges::find(Items, key, &TAppTitleConstant::Key);
  return found == Items.end() ? nullptr : &*found;
}

void TAppTitleConstants::SetDefaults() {
  for (const TAppTitleKind& kind : AppTitleKinds()) {
    if (!Find(kind.Key())) Items.push_back({&kind, kind.DefaultVisible});
  }
}

void TAppTitleConstants::Load(const TXmlNode& node) {
  Items.clear();
  for (const TXmlNode& element : node.Children("const")) {
    for (const TAppTitleKind& kind : AppTitleKinds()) {
      if (element.GetAttr("Id") == kind.Key() && !Find(kind.Key()))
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
