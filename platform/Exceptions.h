#pragma once

#include <exception>
#include <functional>
#include <utility>

#include <QByteArray>
#include <QString>

namespace salvent {

/// The base of the terminal's errors: a message that can be shown to the user.
/// Derive with `struct EMine : Exception { using Exception::Exception; };`.
class Exception : public std::exception {
public:
  explicit Exception(QString message) : fMessage(std::move(message)), fUtf8(fMessage.toUtf8()) {}

  const QString& Message() const { return fMessage; }
  const char* what() const noexcept override { return fUtf8.constData(); }

private:
  QString fMessage;
  QByteArray fUtf8;
};

/// Abandons the current operation without telling the user.
struct EAbort : Exception {
  explicit EAbort(QString message = QStringLiteral("Operation aborted")) : Exception(std::move(message)) {}
};

// clang-format off
struct EArgumentException : Exception { using Exception::Exception; };
struct EConvertError : Exception { using Exception::Exception; };
struct EInvalidOperation : Exception { using Exception::Exception; };
struct EListError : Exception { using Exception::Exception; };
struct EStringListError : Exception { using Exception::Exception; };
struct EXmlError : Exception { using Exception::Exception; };

struct EIntError : Exception { using Exception::Exception; };
struct EDivByZero : EIntError { using EIntError::EIntError; };
struct EIntOverflow : EIntError { using EIntError::EIntError; };
struct ERangeError : EIntError { using EIntError::EIntError; };

struct EMathError : Exception { using Exception::Exception; };
struct EInvalidArgument : EMathError { using EMathError::EMathError; };
struct EInvalidOp : EMathError { using EMathError::EMathError; };
struct EZeroDivide : EMathError { using EMathError::EMathError; };

struct EVariantError : Exception { using Exception::Exception; };
struct EVariantInvalidOpError : EVariantError { using EVariantError::EVariantError; };
struct EVariantOverflowError : EVariantError { using EVariantError::EVariantError; };
struct EVariantTypeCastError : EVariantError { using EVariantError::EVariantError; };

struct EInOutError : Exception { using Exception::Exception; };
struct EStreamError : Exception { using Exception::Exception; };
struct EFCreateError : EStreamError { using EStreamError::EStreamError; };
struct EFOpenError : EStreamError { using EStreamError::EStreamError; };
struct EReadError : EStreamError { using EStreamError::EStreamError; };
struct EWriteError : EStreamError { using EStreamError::EStreamError; };
// clang-format on

/// The message of any exception.
QString ExceptionMessage(const std::exception& error);
/// The name of the exception's own class, without its namespace: "EConvertError".
QString ExceptionClassName(const std::exception& error);

/// Throws EListError "List index out of bounds (%d)" unless 0 <= index < count.
void CheckListIndex(qint64 index, qint64 count);

using TExceptionHandler = std::function<void(const std::exception&)>;

/// Installs the application's error handler and returns the one before. Without one, errors are logged.
TExceptionHandler SetExceptionHandler(TExceptionHandler handler);
/// Hands an error to the application's error handler; EAbort is dropped. Main thread only.
void HandleException(const std::exception& error) noexcept;

/// Runs code that Qt calls: an exception goes to the application's error handler instead of into the event loop.
/// Returns whether the code ran to its end.
template <class Action>
bool Guarded(Action&& action) noexcept {
  try {
    std::forward<Action>(action)();
    return true;
  } catch (const std::exception& error) {
    HandleException(error);
    return false;
  }
}

}  // namespace salvent
