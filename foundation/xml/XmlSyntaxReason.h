#pragma once

#include <QString>

namespace salvent {

struct EXmlSyntaxError;

/// Why the reader refused a text that is no well-formed XML, in the user's language; in the reader's own words where
/// the terminal has none for it.
QString XmlSyntaxReason(const EXmlSyntaxError& error);

}  // namespace salvent
