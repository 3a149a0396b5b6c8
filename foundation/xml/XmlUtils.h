#pragma once

#include <optional>

#include <QRect>
#include <QString>

#include "platform/Variant.h"
#include "platform/Xml.h"

// The shapes in which settings and layouts keep plain values. An absent node is never written and reads as the default.
namespace salvent {

/// Removes the node's children, text and attributes.
void ClearNode(const TXmlNode& node);
/// Removes the first child of that name, if any.
void DropChild(const TXmlNode& node, const QString& name);
/// Appends deep copies of the source's children.
void CopyChildren(const TXmlNode& source, const TXmlNode& target);

/// Writes Null as the attribute "null", a string as "text", anything else but Empty as "value".
void SaveValue(const TXmlNode& node, const Variant& value);
/// Reads what `SaveValue` wrote, or else the element's own text.
Variant LoadValue(const TXmlNode& node, const Variant& fallback = {});
int LoadInteger(const TXmlNode& node, int fallback);
/// As LoadInteger(), with `fallback` too for a value that is no whole number, as a damaged file holds.
int LoadIntegerDef(const TXmlNode& node, int fallback);
bool LoadBoolean(const TXmlNode& node, bool fallback);

/// The text of the child `name`, or the fallback when there is no such child.
QString GetChildText(const TXmlNode& node, const QString& name, const QString& fallback = {});
/// Makes the value the text of the child `name`, which is created when missing. Booleans are "1" and "0".
void SetChildValue(const TXmlNode& node, const QString& name, const Variant& value);

/// Writes the attributes "w" and "h", and "x" and "y" with the position.
void SaveBounds(const TXmlNode& node, const QRect& bounds, bool position);
/// Missing attributes leave their part of `bounds` alone. With a parent, "snapright" and "snapbottom" stretch the
/// bounds to its edges, unless that would leave a quarter of the size or less.
void LoadBounds(const TXmlNode& node, QRect& bounds, bool position, const std::optional<QRect>& parent = {});

}  // namespace salvent
