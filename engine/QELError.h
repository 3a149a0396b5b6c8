#pragma once

#include <utility>

#include <QString>

#include "platform/Exceptions.h"

namespace salvent {

/// An error of the engine layer, with the operation that raised it.
class EQELError : public Exception {
public:
  EQELError(QString message, QString source) : Exception(std::move(message)), fSource(std::move(source)) {}

  const QString& Source() const { return fSource; }

private:
  QString fSource;
};

}  // namespace salvent
