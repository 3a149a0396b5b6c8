#include "ui/controls/styles/StylesXml.h"

#include <algorithm>
#include <vector>

#include "ui/controls/styles/ColorText.h"
#include "ui/controls/styles/KelmaStyles.h"
#include "ui/toolkit/look/DefaultFont.h"

namespace salvent {
namespace {

struct TLoadedColors {
  TKelmaColors* Target;
  QRgb Back, Fore;
};

void SaveColors(const TXmlNode& node, const QString& group, const TKelmaColors& colors) {
  if (!colors.Customized()) return;
  const TXmlNode item = node.EnsureChild(group).AppendElement("Item");
  item.SetAttr("Name", colors.Name());
  if (const QRgb back = colors.GetValue(kcvBackColor)) item.AppendElement("BackColor").SetText(ColorToString(back));
  if (const QRgb fore = colors.GetValue(kcvForeColor)) item.AppendElement("ForeColor").SetText(ColorToString(fore));
}

QRgb ReadColor(const TXmlNode& node) {
  return node ? StringToColor(node.Text()) : 0;
}

std::vector<TLoadedColors> LoadColors(const TXmlNode& node, TKelmaStyles& styles) {
  std::vector<TLoadedColors> loaded;
  const auto read = [&](TKelmaColors* target, const TXmlNode& item) {
    if (target) loaded.push_back({target, ReadColor(item.Child("BackColor")), ReadColor(item.Child("ForeColor"))});
  };
  if (const TXmlNode extent = node.Child("Extent")) {
    for (TKelmaColors* colors : styles.Extent()) read(colors, extent.FindChild("Item", "Name", colors->Name()));
  }
  for (const TXmlNode& item : node.Child("Items").Children("Item"))
    read(styles.Items().Find(item.GetAttr("Name")), item);
  return loaded;
}

}  // namespace

void SaveStyles(const TXmlNode& node, const TKelmaStyles& styles) {
  node.RemoveAllChildren();
  node.RemoveAllAttrs();
  if (styles.HasColor()) node.AppendElement("Color").SetText(ColorToString(styles.Color()));
  if (styles.HasFont()) {
    const TXmlNode font = node.AppendElement("Font");
    font.SetAttr("Name", styles.Font().family());
    font.SetIntAttr("Size", styles.Font().pointSize());
    if (styles.Font().bold()) font.SetBoolAttr("Bold", true);
    if (styles.Font().italic()) font.SetBoolAttr("Italic", true);
  }
  for (const TKelmaColors* colors : styles.Extent()) SaveColors(node, "Extent", *colors);
  for (const TKelmaColors& colors : styles.Items()) SaveColors(node, "Items", colors);
}

void LoadStyles(const TXmlNode& node, TKelmaStyles& styles) {
  const QRgb color = ReadColor(node.Child("Color"));
  const std::vector<TLoadedColors> loaded = LoadColors(node, styles);
  TKelmaStyleValues owns;
  owns.Set(ksvColor, color != 0);
  owns.Set(ksvFont, static_cast<bool>(node.Child("Font")));

  const TXmlNode fontNode = node.Child("Font");
  QFont font = styles.Font();
  if (fontNode && fontNode.HasAttr("Name")) {
    font.setFamily(fontNode.GetAttr("Name"));
    font.setPointSize(std::clamp(fontNode.GetIntAttr("Size", font.pointSize()), LeastPointSize, LargestPointSize));
    font.setBold(fontNode.GetBoolAttr("Bold"));
    font.setItalic(fontNode.GetBoolAttr("Italic"));
  }

  styles.Batch([&] {
    if (color != 0) styles.SetColor(color);
    if (owns.Has(ksvFont)) styles.SetFont(font);
    styles.SetOwns(owns);
    for (const auto& [target, back, fore] : loaded) {
      target->SetValue(kcvBackColor, back);
      target->SetValue(kcvForeColor, fore);
    }
    styles.Changed();
  });
}

}  // namespace salvent
