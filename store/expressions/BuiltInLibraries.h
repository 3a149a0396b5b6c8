#pragma once

#include <memory>
#include <vector>

#include "store/expressions/ExpressionLibrary.h"

namespace salvent {

/// General, Math, Constant, String and DateTime, in the order in which they are searched.
std::vector<std::shared_ptr<TExpressionLibrary>> BuiltInLibraries();

}  // namespace salvent
