#pragma once

#include <QString>

#include "platform/Exceptions.h"

namespace salvent {

/// What reading a text that is not well-formed XML throws: the line where the reader stopped, and the reader's own
/// words for why.
struct EXmlSyntaxError : EXmlError {
  EXmlSyntaxError(int line, const QString& reason);

  int Line;
  QString Reason;
};

}  // namespace salvent
