#pragma once

#include <QString>

#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace salvent {

/// Every error of the store. Its texts are not translated.
struct EVynError : Exception {
  using Exception::Exception;
};

/// A value that a column's type can't hold (CannotConvertValue).
struct EVynConvertError : EVynError {
  using EVynError::EVynError;
};

/// The text of an error id such as "NameNotFound". An id without one is its own text.
QString GetMessageText(const char* id);

/// Throws EVynError with the id's text, filled with the arguments.
template <class... Args>
[[noreturn]] void VynError(const char* id, const Args&... arguments) {
  if constexpr (sizeof...(Args) == 0) {
    throw EVynError(GetMessageText(id));
  } else {
    throw EVynError(Format(GetMessageText(id), arguments...));
  }
}

}  // namespace salvent
