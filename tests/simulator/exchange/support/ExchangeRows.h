#pragma once

#include <string>
#include <vector>

#include "simulator/exchange/Exchange.h"

// The rows and parameters of the exchange's tests, written as text.
namespace simulator {

/// The values with the changes put over them; an empty text takes a value out.
TextRecord With(TextRecord values, TextRecord changes);

/// Each row that has the values, as its values of the fields joined by blanks.
std::vector<std::string> Show(Exchange& exchange, const char* table, const std::vector<std::string>& fields,
                              const TextRecord& where = {});

}  // namespace simulator
