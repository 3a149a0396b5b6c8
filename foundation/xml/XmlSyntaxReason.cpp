#include "foundation/xml/XmlSyntaxReason.h"

#include <algorithm>

#include "foundation/translation/Texts.h"
#include "platform/XmlSyntaxError.h"

namespace salvent {
namespace {

/// The reader's words for what it refused, as it gives them.
constexpr TText Reasons[] = {
    {"XmlSyntax", "UnrecognizedTag", "Could not determine tag type"},
    {"XmlSyntax", "BadDeclaration", "Error parsing document declaration/processing instruction"},
    {"XmlSyntax", "BadComment", "Error parsing comment"},
    {"XmlSyntax", "BadCData", "Error parsing CDATA section"},
    {"XmlSyntax", "BadDoctype", "Error parsing document type declaration"},
    {"XmlSyntax", "BadText", "Error parsing PCDATA section"},
    {"XmlSyntax", "BadStartTag", "Error parsing start element tag"},
    {"XmlSyntax", "BadAttribute", "Error parsing element attribute"},
    {"XmlSyntax", "BadEndTag", "Error parsing end element tag"},
    {"XmlSyntax", "MismatchedTags", "Start-end tags mismatch"},
    {"XmlSyntax", "NoRootElement", "No document element found"},
    {"XmlSyntax", "OutOfMemory", "Could not allocate memory"},
    {"XmlSyntax", "NestedTooDeeply", "Elements are nested too deeply"},
};

}  // namespace

QString XmlSyntaxReason(const EXmlSyntaxError& error) {
  const auto known = std::ranges::find(Reasons, error.Reason, [](const TText& text) { return QString(text.english); });
  return known == std::end(Reasons) ? error.Reason : (*known)();
}

}  // namespace salvent
