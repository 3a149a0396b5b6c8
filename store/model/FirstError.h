#pragma once

#include <exception>

namespace salvent {

/// Lets a change that has already happened reach every listener, although one of them throws.
class TFirstError {
public:
  void Run(const auto& step) {
    try {
      step();
    } catch (...) {
      if (!fError) fError = std::current_exception();
    }
  }
  /// Throws the first error of the steps, if any.
  void Rethrow() const {
    if (fError) std::rethrow_exception(fError);
  }

private:
  std::exception_ptr fError;
};

}  // namespace salvent
