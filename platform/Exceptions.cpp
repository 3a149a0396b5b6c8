#include "platform/Exceptions.h"

#include <typeinfo>

#include "platform/TypeName.h"

namespace salvent {
namespace {

TExceptionHandler& InstalledHandler() {
  static TExceptionHandler handler;
  return handler;
}

void Log(const std::exception& error) {
  qWarning("%s: %s", qUtf8Printable(ExceptionClassName(error)), error.what());
}

}  // namespace

QString ExceptionMessage(const std::exception& error) {
  return QString::fromUtf8(error.what());
}

QString ExceptionClassName(const std::exception& error) {
  return TypeName(typeid(error));
}

void CheckListIndex(qint64 index, qint64 count) {
  if (index < 0 || index >= count) throw EListError(QString("List index out of bounds (%1)").arg(index));
}

TExceptionHandler SetExceptionHandler(TExceptionHandler handler) {
  return std::exchange(InstalledHandler(), std::move(handler));
}

void HandleException(const std::exception& error) noexcept {
  if (dynamic_cast<const EAbort*>(&error)) return;
  try {
    const TExceptionHandler handler = InstalledHandler() ? InstalledHandler() : Log;
    handler(error);
  } catch (const std::exception& failure) {
    Log(error);
    Log(failure);
  }
}

}  // namespace salvent
