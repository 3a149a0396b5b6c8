#include <algorithm>
#include <cstddef>
#include <optional>
#include <pugixml.hpp>
#include <ranges>
#include <string_view>
#include <unordered_map>

#include <QRegularExpression>

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/Streams.h"
#include "platform/Xml.h"
#include "platform/XmlSyntaxError.h"

namespace salvent {
namespace {

/// Far beyond any real document, and well within the stack of the routines that walk one.
constexpr int MaxDepth = 256;

/// The names of a document's elements and attributes, each converted once: a document repeats a few dozen names
/// thousands of times, and the copies share their text.
class TNames {
public:
  const QString& Of(const char* name) {
    const std::string_view key(name);
    auto found = fNames.find(key);
    if (found == fNames.end()) found = fNames.emplace(key, QString::fromUtf8(key.data(), std::ssize(key))).first;
    return found->second;
  }

private:
  /// The keys point into the parsed document.
  std::unordered_map<std::string_view, QString> fNames;
};

/// Where in the document an element lies that is nested beyond MaxDepth.
struct TTooDeep {
  std::ptrdiff_t Offset;
};

TXmlNode Import(pugi::xml_node source, int depth, TNames& names) {
  if (depth > MaxDepth) throw TTooDeep{source.offset_debug()};
  const TXmlNode node = TXmlNode::Create(names.Of(source.name()));
  for (const pugi::xml_attribute attribute : source.attributes()) {
    node.SetAttr(names.Of(attribute.name()), attribute.value());
  }
  QString text;
  for (const pugi::xml_node child : source.children()) {
    if (child.type() == pugi::node_element) {
      node.AppendChild(Import(child, depth + 1, names));
    } else {
      text += child.value();
    }
  }
  node.SetText(text);
  return node;
}

void Export(const TXmlNode& source, pugi::xml_node parent) {
  pugi::xml_node node = parent.append_child(qUtf8Printable(source.Name()));
  for (const auto& [name, value] : source.Attributes()) {
    node.append_attribute(qUtf8Printable(name)).set_value(qUtf8Printable(value));
  }
  if (!source.Text().isEmpty()) node.text().set(qUtf8Printable(source.Text()));
  for (const TXmlNode& child : source.Children()) Export(child, node);
}

QString Print(const TXmlNode& element, unsigned layout) {
  struct TWriter : pugi::xml_writer {
    void write(const void* data, std::size_t size) override {
      Bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    QByteArray Bytes;
  } writer;

  pugi::xml_document document;
  if (element) Export(element, document);
  document.save(writer, "  ", layout | pugi::format_no_declaration, pugi::encoding_utf8);
  // A reader would take a literal carriage return for a line feed.
  return QString::fromUtf8(writer.Bytes).replace(u'\r', "&#13;");
}

QString EncodingName(TCodePage codePage) {
  switch (codePage) {
    case TCodePage::Oem866: return "cp866";
    case TCodePage::Windows1251: return "windows-1251";
    case TCodePage::Utf8: break;
  }
  return "UTF-8";
}

/// Nothing for a file that names no encoding.
std::optional<TCodePage> DeclaredCodePage(const QByteArray& bytes) {
  static const QRegularExpression declaration(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']*))");
  const QString name = declaration.match(QString::fromLatin1(bytes.left(256))).captured(1);
  if (name.isEmpty()) return std::nullopt;
  if (name.endsWith("1251")) return TCodePage::Windows1251;
  return name.endsWith("866") ? TCodePage::Oem866 : TCodePage::Utf8;
}

/// A character that the code page lacks becomes a character reference.
QByteArray EncodeWithReferences(const QString& text, TCodePage codePage) {
  if (codePage == TCodePage::Utf8) return text.toUtf8();
  // Nearly always the code page has every character, and the text encodes in one go.
  const QByteArray whole = Encode(text, codePage);
  const auto lacking = [&](qsizetype index) { return whole[index] == '?' && text[index] != u'?'; };
  if (std::ranges::none_of(std::views::iota(qsizetype{0}, whole.size()), lacking)) return whole;

  QByteArray bytes;
  for (const char32_t code : text.toUcs4()) {
    const QByteArray encoded = Encode(QChar::fromUcs4(code), codePage);
    bytes += encoded.startsWith('?') && code != '?' ? "&#" + QByteArray::number(code) + ';' : encoded;
  }
  return bytes;
}

}  // namespace

EXmlSyntaxError::EXmlSyntaxError(int line, const QString& reason)
    : EXmlError(Format("Invalid XML in line %d: %s", line, reason)), Line(line), Reason(reason) {}

TXmlNode ParseXml(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_buffer_inplace(
      utf8.data(), utf8.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
  // The line is counted in the text as it was: parsing in place changes the buffer.
  const auto line = [&text](std::ptrdiff_t offset) {
    return static_cast<int>(text.toUtf8().left(offset).count('\n') + 1);
  };
  if (!result) throw EXmlSyntaxError(line(result.offset), result.description());
  try {
    TNames names;
    return Import(document.document_element(), 1, names);
  } catch (const TTooDeep& error) {
    throw EXmlSyntaxError(line(error.Offset), "Elements are nested too deeply");
  }
}

TXmlNode ParseXmlBytes(const QByteArray& bytes) {
  // A file that names its encoding, as every one that the program writes does, is read in it though a byte of it is
  // damaged: read in another code page, its every letter would change and be saved so.
  const std::optional<TCodePage> declared = DeclaredCodePage(bytes);
  return ParseXml(declared ? Decode(bytes, *declared) : DecodeText(bytes, TCodePage::Utf8));
}

TXmlNode LoadXmlFile(const QString& path) {
  return ParseXmlBytes(ReadFile(path));
}

QString XmlToText(const TXmlNode& element) {
  return Print(element, pugi::format_raw);
}

QByteArray XmlToBytes(const TXmlNode& root, TCodePage codePage) {
  const QString declaration = Format("<?xml version=\"1.0\" encoding=\"%s\"?>\n", EncodingName(codePage));
  return EncodeWithReferences(declaration + Print(root, pugi::format_indent), codePage);
}

void SaveXmlFile(const TXmlNode& root, const QString& path, TCodePage codePage) {
  WriteFile(path, XmlToBytes(root, codePage));
}

}  // namespace salvent
