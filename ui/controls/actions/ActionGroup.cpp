#include "ui/controls/actions/ActionGroup.h"

#include <algorithm>

namespace salvent {

int TVynActionItems::IndexOf(const TAction* action) const {
  const auto found =
      std::ranges::find_if(*this, [action](const TVynActionItem& item) { return item.Action == action; });
  return found == end() ? -1 : static_cast<int>(found - begin());
}

TVynActionItem* TVynActionItems::FindItem(const TAction* action) {
  const int index = IndexOf(action);
  return index < 0 ? nullptr : &(*this)[index];
}

void TVynActionItems::UpdateActions() const {
  for (const TVynActionItem& item : *this) {
    if (item.Action) item.Action->Update();
  }
}

}  // namespace salvent
