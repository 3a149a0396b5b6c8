#include "foundation/xml/XmlUtils.h"

#include <algorithm>

#include "platform/Exceptions.h"

namespace salvent {
namespace {

/// Keeps coordinates from a damaged file so small that their sums can't overflow.
int ReadCoordinate(const TXmlNode& node, const char* name, int fallback) {
  constexpr int Limit = 1 << 24;
  return std::clamp(node.GetIntAttr(name, fallback), -Limit, Limit);
}

int SnappedSize(int size, int distanceToEdge) {
  return distanceToEdge > size / 4 ? distanceToEdge : size;
}

}  // namespace

void ClearNode(const TXmlNode& node) {
  if (!node) return;
  node.RemoveAllChildren();
  node.RemoveAllAttrs();
}

void DropChild(const TXmlNode& node, const QString& name) {
  if (const TXmlNode child = node.Child(name)) node.RemoveChild(child);
}

void CopyChildren(const TXmlNode& source, const TXmlNode& target) {
  if (!target) return;
  for (const TXmlNode& child : source.Children()) target.AppendChild(child.Clone());
}

void SaveValue(const TXmlNode& node, const Variant& value) {
  if (!node || value.IsEmpty()) return;
  if (value.IsNull()) {
    node.SetBoolAttr("null", true);
  } else if (value.IsString()) {
    node.SetAttr("text", value.ToString());
  } else {
    node.SetAttr("value", VarToText(value));
  }
}

Variant LoadValue(const TXmlNode& node, const Variant& fallback) {
  if (node.GetBoolAttr("null")) return Null;
  if (node.HasAttr("text")) return node.GetAttr("text");
  if (node.HasAttr("value")) return TextToVar(node.GetAttr("value"));
  if (node.GetAttr("type") == "null") return Null;
  return node.Text().isEmpty() ? fallback : TextToVar(node.Text());
}

int LoadInteger(const TXmlNode& node, int fallback) {
  return LoadValue(node, fallback).ToInt();
}

int LoadIntegerDef(const TXmlNode& node, int fallback) {
  try {
    return LoadInteger(node, fallback);
  } catch (const EVariantError&) {
    return fallback;
  }
}

bool LoadBoolean(const TXmlNode& node, bool fallback) {
  return LoadValue(node, fallback).ToBool();
}

QString GetChildText(const TXmlNode& node, const QString& name, const QString& fallback) {
  const TXmlNode child = node.Child(name);
  return child ? child.Text() : fallback;
}

void SetChildValue(const TXmlNode& node, const QString& name, const Variant& value) {
  const TXmlNode child = node.EnsureChild(name);
  // An older value in an attribute would be read in preference to the text.
  for (const char* attribute : {"null", "text", "value", "type"}) child.RemoveAttr(attribute);
  if (value.Type() == varBoolean) {
    child.SetText(value.ToBool() ? "1" : "0");
  } else {
    child.SetText(value.IsString() ? value.ToString() : VarToText(value));
  }
}

void SaveBounds(const TXmlNode& node, const QRect& bounds, bool position) {
  if (!node) return;
  if (position) {
    node.SetIntAttr("x", bounds.x());
    node.SetIntAttr("y", bounds.y());
  }
  node.SetIntAttr("w", bounds.width());
  node.SetIntAttr("h", bounds.height());
}

void LoadBounds(const TXmlNode& node, QRect& bounds, bool position, const std::optional<QRect>& parent) {
  int width = ReadCoordinate(node, "w", bounds.width());
  int height = ReadCoordinate(node, "h", bounds.height());
  const int x = position ? ReadCoordinate(node, "x", bounds.x()) : bounds.x();
  const int y = position ? ReadCoordinate(node, "y", bounds.y()) : bounds.y();
  if (parent && node.GetBoolAttr("snapright")) width = SnappedSize(width, parent->x() + parent->width() - x);
  if (parent && node.GetBoolAttr("snapbottom")) height = SnappedSize(height, parent->y() + parent->height() - y);
  bounds.setRect(x, y, width, height);
}

}  // namespace salvent
