#pragma once

#include "platform/Exceptions.h"

namespace salvent {

/// Data that the calculation needs is missing or contradicts itself. The texts are not translated.
struct ELackOfData : Exception {
  using Exception::Exception;
};

}  // namespace salvent
