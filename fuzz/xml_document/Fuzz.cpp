// Reads the input as a file of settings, a desktop or a data set is read, and writes what it read as the program
// writes its files: the written file must read back as the same elements, attributes and texts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/Exceptions.h"
#include "platform/Xml.h"

namespace salvent {
namespace {

/// Whitespace around the text of an element that also has children is the layout's, and may change.
bool Same(const TXmlNode& left, const TXmlNode& right) {
  if (left.Name() != right.Name() || left.Attributes() != right.Attributes()) return false;
  const std::vector<TXmlNode> leftChildren = left.Children();
  const std::vector<TXmlNode> rightChildren = right.Children();
  if (leftChildren.size() != rightChildren.size()) return false;
  if (leftChildren.empty() ? left.Text() != right.Text() : left.Text().trimmed() != right.Text().trimmed()) {
    return false;
  }
  for (std::size_t index = 0; index < leftChildren.size(); ++index) {
    if (!Same(leftChildren[index], rightChildren[index])) return false;
  }
  return true;
}

void ReadAndWrite(const QByteArray& bytes) {
  TXmlNode root;
  try {
    root = ParseXmlBytes(bytes);
  } catch (const EXmlError&) {
    return;  // The proper answer to a damaged file.
  }
  if (!Same(root, ParseXmlBytes(XmlToBytes(root)))) std::abort();
  if (!Same(root, ParseXml(XmlToText(root)))) std::abort();
}

}  // namespace
}  // namespace salvent

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  salvent::ReadAndWrite(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  return 0;
}
