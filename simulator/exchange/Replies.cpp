#include "simulator/exchange/Replies.h"

#include "simulator/gateway/TradingSystem.h"

namespace simulator {

std::string Answer(Code code, const std::string& text, const Record& params) {
  std::string pairs;
  for (const auto& [name, value] : params) pairs += (pairs.empty() ? '\0' : ';') + name + "=" + value.Text();
  if (!pairs.empty()) pairs += '\0';
  return "(" + std::to_string(static_cast<int>(code)) + ") " + text + pairs;
}

void Refuse(Code code, const std::string& text) {
  throw Refusal("ERROR: " + Answer(code, text));
}

}  // namespace simulator
