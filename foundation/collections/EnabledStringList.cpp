#include "foundation/collections/EnabledStringList.h"

#include <algorithm>
#include <utility>

namespace salvent {

int TEnabledStringList::IndexOf(const QString& text) const {
  const auto found = std::lower_bound(fItems.begin(), fItems.end(), text);
  return found != fItems.end() && *found == text ? static_cast<int>(found - fItems.begin()) : -1;
}

void TEnabledStringList::SetItems(QStringList items) {
  items.sort();
  items.removeDuplicates();
  Change(std::move(items), fEnabled);
}

void TEnabledStringList::Add(const QString& text) {
  SetItems(fItems + QStringList{text});
}

void TEnabledStringList::Delete(const QString& text) {
  QStringList items = fItems;
  items.removeOne(text);
  Change(std::move(items), fEnabled);
}

void TEnabledStringList::SetEnabled(bool enabled) {
  Change(fItems, enabled);
}

void TEnabledStringList::Assign(const TEnabledStringList& source) {
  Change(source.fItems, source.fEnabled);
}

void TEnabledStringList::Change(QStringList items, bool enabled) {
  if (items == fItems && enabled == fEnabled) return;
  fItems = std::move(items);
  fEnabled = enabled;
  if (OnChange) OnChange();
}

}  // namespace salvent
