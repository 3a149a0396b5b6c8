#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <QAnyStringView>
#include <QByteArray>
#include <QString>

#include "platform/CodePages.h"

namespace salvent {

/// A shared handle to an XML element; a document is its root element. The handle keeps the element and all below it
/// alive, also after it is removed. A default handle is absent: it reads as an empty element, and writing to it throws
/// EXmlError. Like a pointer, a const handle can change its element. Names are case-sensitive.
class TXmlNode {
public:
  using TAttribute = std::pair<QString, QString>;

  TXmlNode() = default;
  /// A new element without a parent: the root of a document, or one to append later.
  static TXmlNode Create(const QString& name);

  explicit operator bool() const { return fElement != nullptr; }
  bool operator==(const TXmlNode&) const = default;

  QString Name() const;
  /// Absent for a root, and once no handle keeps the parent alive.
  TXmlNode Parent() const;
  /// The element's own text.
  QString Text() const;
  void SetText(const QString& text) const;
  /// A copy without a parent; a shallow one has only the name and the attributes.
  TXmlNode Clone(bool deep = true) const;

  int ChildCount() const;
  /// The child elements as they are now: the tree may be changed while walking them.
  std::vector<TXmlNode> Children() const;
  std::vector<TXmlNode> Children(QAnyStringView name) const;
  /// The first child of that name, or an absent node.
  TXmlNode Child(QAnyStringView name) const;
  TXmlNode FindChild(QAnyStringView name, QAnyStringView attribute, QAnyStringView value) const;
  /// The first child of that name, appended if there is none.
  TXmlNode EnsureChild(const QString& name) const;
  TXmlNode AppendElement(const QString& name) const;
  // These take the child away from its former parent, in whatever document.
  void AppendChild(const TXmlNode& child) const;
  void InsertBefore(const TXmlNode& child, const TXmlNode& before) const;
  void ReplaceChild(const TXmlNode& newChild, const TXmlNode& oldChild) const;
  /// Does nothing for a node that isn't a child.
  void RemoveChild(const TXmlNode& child) const;
  /// Removes the text too.
  void RemoveAllChildren() const;

  /// In the order in which they were first set.
  std::vector<TAttribute> Attributes() const;
  bool HasAttr(QAnyStringView name) const;
  // The typed readers give the fallback for an attribute that is absent or malformed.
  QString GetAttr(QAnyStringView name, const QString& fallback = {}) const;
  bool GetBoolAttr(QAnyStringView name, bool fallback = false) const;
  int GetIntAttr(QAnyStringView name, int fallback = 0) const;
  std::int64_t GetInt64Attr(QAnyStringView name, std::int64_t fallback = 0) const;
  /// Throws EXmlError when the attribute is absent.
  QString NeedAttr(QAnyStringView name) const;
  void SetAttr(const QString& name, const QString& value) const;
  void SetBoolAttr(const QString& name, bool value) const;  ///< "1" or "0"
  void SetIntAttr(const QString& name, std::int64_t value) const;
  void RemoveAttr(QAnyStringView name) const;
  void RemoveAllAttrs() const;

private:
  struct TElement;

  explicit TXmlNode(std::shared_ptr<TElement> element) : fElement(std::move(element)) {}
  const TElement& Readable() const;
  TElement& Writable() const;
  const QString* FindAttr(QAnyStringView name) const;

  std::shared_ptr<TElement> fElement;
};

// Reading gives the root element and throws EXmlError for a malformed document. Comments are dropped.

TXmlNode ParseXml(const QString& text);
/// Takes the encoding from the byte-order mark or the declaration; the default is UTF-8.
TXmlNode ParseXmlBytes(const QByteArray& bytes);
/// Reads a file or an embedded resource (":/...").
TXmlNode LoadXmlFile(const QString& path);

/// The element on one line, without a declaration.
QString XmlToText(const TXmlNode& element);
/// An indented document with a declaration. What the code page lacks is written as character references.
QByteArray XmlToBytes(const TXmlNode& root, TCodePage codePage = TCodePage::Utf8);
/// Replaces the file atomically.
void SaveXmlFile(const TXmlNode& root, const QString& path, TCodePage codePage = TCodePage::Utf8);

}  // namespace salvent
