#pragma once

#include <vector>

#include "store/model/VynPointer.h"
#include "store/tables/VynTable.h"

namespace salvent {

class TVynLookupCombo;

/// Ties the board combos and the security combos of a row editor together: whichever is chosen first narrows the
/// other's list to the pairs that the securities table has.
class TSecBoardPairing {
public:
  explicit TSecBoardPairing(TVynTable* securities) : fSecsTable(securities) {}

  /// Takes in a combo that lists boards or securities, and ignores any other.
  void Add(TVynLookupCombo* combo);
  /// Whether a record of any table may stand in a combo's list.
  bool Accepts(const TVynRecord& row) const;
  /// Narrows the lists by what is chosen now.
  void Update();
  /// Gives the combos their whole lists back.
  void Release();

private:
  enum class TSecBoardSelectionMode { smAny, smBoardThenSec, smSecThenBoard };
  using enum TSecBoardSelectionMode;

  void SetMode(TSecBoardSelectionMode mode);

  TVynPointer<TVynTable> fSecsTable;
  std::vector<TVynLookupCombo*> fBoardsLookup;
  std::vector<TVynLookupCombo*> fSecUniqLookup;
  TSecBoardSelectionMode fSelectionMode = smAny;
};

}  // namespace salvent
