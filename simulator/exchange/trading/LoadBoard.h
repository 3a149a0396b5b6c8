#pragma once

#include <random>
#include <vector>

#include "simulator/exchange/Market.h"

namespace simulator {

/// A board "LOAD" of made-up securities whose prices change without any trading, to put the terminal under load.
class LoadBoard {
public:
  /// Without securities there is no board.
  LoadBoard(Market& market, int securities, uint64_t seed);

  /// Changes the next rows of SECURITIES, going round the board.
  void ChangeRows(int count);

private:
  const Clock& clock_;
  std::mt19937_64 random_;
  std::vector<Row*> rows_;
  size_t next_ = 0;
};

}  // namespace simulator
