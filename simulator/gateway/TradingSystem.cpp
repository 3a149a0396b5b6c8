#include "simulator/gateway/TradingSystem.h"

#include "simulator/gateway/wire/Bytes.h"

namespace simulator {

void Rows::Add(std::string_view data, std::string_view fieldNumbers) {
  ++count;
  bytes += static_cast<char>(fieldNumbers.size());
  bytes += LittleEndian(data.size());
  bytes += fieldNumbers;
  bytes += data;
}

}  // namespace simulator
