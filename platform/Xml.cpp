#include "platform/Xml.h"

#include <algorithm>
#include <iterator>

#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace salvent {

struct TXmlNode::TElement {
  QString Name;
  QString Text;
  std::vector<TAttribute> Attributes;
  std::vector<TXmlNode> Children;
  std::weak_ptr<TElement> Parent;
};

TXmlNode TXmlNode::Create(const QString& name) {
  TXmlNode node(std::make_shared<TElement>());
  node.fElement->Name = name;
  return node;
}

const TXmlNode::TElement& TXmlNode::Readable() const {
  static const TElement absent;
  return fElement ? *fElement : absent;
}

TXmlNode::TElement& TXmlNode::Writable() const {
  if (!fElement) throw EXmlError("The XML element is absent");
  return *fElement;
}

QString TXmlNode::Name() const {
  return Readable().Name;
}

TXmlNode TXmlNode::Parent() const {
  return TXmlNode(Readable().Parent.lock());
}

QString TXmlNode::Text() const {
  return Readable().Text;
}

void TXmlNode::SetText(const QString& text) const {
  Writable().Text = text;
}

TXmlNode TXmlNode::Clone(bool deep) const {
  if (!fElement) return {};
  const TXmlNode copy = Create(Name());
  copy.fElement->Attributes = fElement->Attributes;
  if (!deep) return copy;
  copy.SetText(Text());
  for (const TXmlNode& child : fElement->Children) copy.AppendChild(child.Clone());
  return copy;
}

int TXmlNode::ChildCount() const {
  return static_cast<int>(Readable().Children.size());
}

std::vector<TXmlNode> TXmlNode::Children() const {
  return Readable().Children;
}

std::vector<TXmlNode> TXmlNode::Children(QAnyStringView name) const {
  std::vector<TXmlNode> children;
  std::ranges::copy_if(Readable().Children, std::back_inserter(children),
                       [&](const TXmlNode& child) { return child.fElement->Name == name; });
  return children;
}

TXmlNode TXmlNode::Child(QAnyStringView name) const {
  for (const TXmlNode& child : Readable().Children) {
    if (child.fElement->Name == name) return child;
  }
  return {};
}

TXmlNode TXmlNode::FindChild(QAnyStringView name, QAnyStringView attribute, QAnyStringView value) const {
  for (const TXmlNode& child : Readable().Children) {
    if (child.fElement->Name == name && child.GetAttr(attribute) == value) return child;
  }
  return {};
}

TXmlNode TXmlNode::EnsureChild(const QString& name) const {
  const TXmlNode child = Child(name);
  return child ? child : AppendElement(name);
}

TXmlNode TXmlNode::AppendElement(const QString& name) const {
  const TXmlNode child = Create(name);
  AppendChild(child);
  return child;
}

void TXmlNode::AppendChild(const TXmlNode& child) const {
  InsertBefore(child, {});
}

void TXmlNode::InsertBefore(const TXmlNode& child, const TXmlNode& before) const {
  std::vector<TXmlNode>& children = Writable().Children;
  for (TXmlNode ancestor = *this; ancestor; ancestor = ancestor.Parent()) {
    if (ancestor == child) throw EXmlError("An XML element can't contain itself");
  }
  child.Parent().RemoveChild(child);
  child.Writable().Parent = fElement;
  children.insert(before ? std::ranges::find(children, before) : children.end(), child);
}

void TXmlNode::ReplaceChild(const TXmlNode& newChild, const TXmlNode& oldChild) const {
  if (newChild == oldChild) return;
  InsertBefore(newChild, oldChild);
  RemoveChild(oldChild);
}

void TXmlNode::RemoveChild(const TXmlNode& child) const {
  if (fElement && std::erase(fElement->Children, child) > 0) child.fElement->Parent.reset();
}

void TXmlNode::RemoveAllChildren() const {
  for (const TXmlNode& child : std::exchange(Writable().Children, {})) child.fElement->Parent.reset();
  SetText({});
}

std::vector<TXmlNode::TAttribute> TXmlNode::Attributes() const {
  return Readable().Attributes;
}

const QString* TXmlNode::FindAttr(QAnyStringView name) const {
  for (const TAttribute& attribute : Readable().Attributes) {
    if (attribute.first == name) return &attribute.second;
  }
  return nullptr;
}

bool TXmlNode::HasAttr(QAnyStringView name) const {
  return FindAttr(name) != nullptr;
}

QString TXmlNode::GetAttr(QAnyStringView name, const QString& fallback) const {
  const QString* value = FindAttr(name);
  return value ? *value : fallback;
}

bool TXmlNode::GetBoolAttr(QAnyStringView name, bool fallback) const {
  return StrToBoolDef(GetAttr(name), fallback);
}

int TXmlNode::GetIntAttr(QAnyStringView name, int fallback) const {
  return StrToIntDef(GetAttr(name), fallback);
}

std::int64_t TXmlNode::GetInt64Attr(QAnyStringView name, std::int64_t fallback) const {
  return StrToInt64Def(GetAttr(name), fallback);
}

QString TXmlNode::NeedAttr(QAnyStringView name) const {
  if (const QString* value = FindAttr(name)) return *value;
  throw EXmlError(Format("Attribute \"%s\" not found in element \"%s\"", name.toString(), Name()));
}

void TXmlNode::SetAttr(const QString& name, const QString& value) const {
  std::vector<TAttribute>& attributes = Writable().Attributes;
  const auto found = std::ranges::find(attributes, name, &TAttribute::first);
  if (found == attributes.end()) {
    attributes.emplace_back(name, value);
  } else {
    found->second = value;
  }
}

void TXmlNode::SetBoolAttr(const QString& name, bool value) const {
  SetIntAttr(name, value ? 1 : 0);
}

void TXmlNode::SetIntAttr(const QString& name, std::int64_t value) const {
  SetAttr(name, QString::number(value));
}

void TXmlNode::RemoveAttr(QAnyStringView name) const {
  std::erase_if(Writable().Attributes, [&](const TAttribute& attribute) { return attribute.first == name; });
}

void TXmlNode::RemoveAllAttrs() const {
  Writable().Attributes.clear();
}

}  // namespace salvent
