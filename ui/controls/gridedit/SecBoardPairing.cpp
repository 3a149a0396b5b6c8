#include "ui/controls/gridedit/SecBoardPairing.h"

#include <utility>

#include "platform/Text.h"
#include "store/VynData.h"
#include "ui/controls/lookup/LookupCombo.h"

namespace salvent {
namespace {

bool IsBoards(const TVynTable* table) {
  return SameText(table->Name(), "BOARDS");
}

bool IsSecurities(const TVynTable* table) {
  return SameText(table->Name(), "SECUNIQ");
}

void RefreshLists(const std::vector<TVynLookupCombo*>& combos) {
  for (const TVynLookupCombo* combo : combos) {
    if (combo->ListSource()) combo->ListSource()->Refresh();
  }
}

}  // namespace

void TSecBoardPairing::Add(TVynLookupCombo* combo) {
  if (IsBoards(combo->ListSource()->Table())) fBoardsLookup.push_back(combo);
  if (IsSecurities(combo->ListSource()->Table())) fSecUniqLookup.push_back(combo);
}

bool TSecBoardPairing::Accepts(const TVynRecord& row) const {
  const auto listed = [this](const Variant& board, const Variant& code) {
    return fSecsTable && fSecsTable->GetDefaultView()->Find({board, code}) >= 0;
  };
  if (fSelectionMode == smSecThenBoard && IsBoards(row.Table())) {
    return listed(row.GetDataN("BOARDID"), fSecUniqLookup.front()->KeyValue());
  }
  if (fSelectionMode == smBoardThenSec && IsSecurities(row.Table())) {
    return listed(fBoardsLookup.front()->KeyValue(), row.GetDataN("SECCODE"));
  }
  return true;
}

void TSecBoardPairing::Update() {
  if (fBoardsLookup.empty() || fSecUniqLookup.empty()) return;
  if (fBoardsLookup.front()->RowIndex() >= 0) {
    SetMode(smBoardThenSec);
  } else {
    SetMode(fSecUniqLookup.front()->RowIndex() >= 0 ? smSecThenBoard : smAny);
  }
}

void TSecBoardPairing::Release() {
  SetMode(smAny);
}

void TSecBoardPairing::SetMode(TSecBoardSelectionMode mode) {
  const TSecBoardSelectionMode before = std::exchange(fSelectionMode, mode);
  if (before == smBoardThenSec || mode == smBoardThenSec) RefreshLists(fSecUniqLookup);
  if (before == smSecThenBoard || mode == smSecThenBoard) RefreshLists(fBoardsLookup);
}

}  // namespace salvent
