#include "settings/valuesets/ValueLists.h"

#include <algorithm>

namespace salvent {
namespace {

QStringList KeysOf(const auto& map) {
  QStringList keys;
  for (const auto& entry : map) keys << entry.first;
  return keys;
}

TXmlNode AppendForBoard(const TXmlNode& set, const QString& listName, const QString& itemName, const QString& board) {
  const TXmlNode element = set.EnsureChild(listName).AppendElement(itemName);
  element.SetAttr("Board", board);
  return element;
}

}  // namespace

bool TValueList::Contains(const QString& id) const {
  return std::ranges::binary_search(fIds, id) != fExcludeMode;
}

void TValueList::Load(const TXmlNode& element) {
  for (const TXmlNode& id : element.Children("Id")) Store(id.Text(), true);
  fExcludeMode = element.GetBoolAttr("Exclude");
}

void TValueList::Save(const TXmlNode& element) const {
  element.SetBoolAttr("Exclude", fExcludeMode);
  for (const QString& id : fIds) element.AppendElement("Id").SetText(id);
}

bool TValueList::Store(const QString& id, bool stored) {
  const auto place = std::ranges::lower_bound(std::as_const(fIds), id);
  if ((place != fIds.cend() && *place == id) == stored) return false;
  if (stored) {
    fIds.insert(place, id);
  } else {
    fIds.erase(place);
  }
  if (fOnModified) fOnModified();
  return true;
}

void TValueList::Replace(const QStringList& ids, bool excludeMode) {
  if (ids == fIds && excludeMode == fExcludeMode) return;
  fIds = ids;
  fExcludeMode = excludeMode;
  if (fOnModified) fOnModified();
}

QStringList TValueListList::Boards() const {
  return KeysOf(fLists);
}

TValueList* TValueListList::GetList(const QString& board) {
  return const_cast<TValueList*>(std::as_const(*this).GetList(board));
}

const TValueList* TValueListList::GetList(const QString& board) const {
  const auto found = fLists.find(board);
  return found == fLists.end() ? nullptr : &found->second;
}

TValueList& TValueListList::Ensure(const QString& board) {
  const auto [entry, created] = fLists.try_emplace(board, fOnModified);
  if (created) fOnModified();
  return entry->second;
}

void TValueListList::SetList(const QString& board, const TValueList* list) {
  if (list) {
    Ensure(board).Assign(*list);
  } else if (fLists.erase(board) > 0) {
    fOnModified();
  }
}

void TValueListList::CopyFrom(const TValueListList& source) {
  for (const QString& board : Boards() + source.Boards()) SetList(board, source.GetList(board));
}

void TValueListList::Clear() {
  for (const QString& board : Boards()) SetList(board, nullptr);
}

void TValueListList::Load(const TXmlNode& set) {
  for (const TXmlNode& element : set.Child("Lists").Children("List")) {
    if (const QString board = element.GetAttr("Board"); !board.isEmpty()) Ensure(board).Load(element);
  }
}

void TValueListList::Save(const TXmlNode& set) const {
  for (const auto& [board, list] : fLists) list.Save(AppendForBoard(set, "Lists", "List", board));
}

QStringList TValueDefaultList::Boards() const {
  return KeysOf(fDefaults);
}

Variant TValueDefaultList::GetDefault(const QString& board) const {
  const auto found = fDefaults.find(board);
  return found == fDefaults.end() ? Variant() : found->second;
}

void TValueDefaultList::SetDefault(const QString& board, const Variant& value) {
  const Variant old = GetDefault(board);
  if (old.IsEmpty() == value.IsEmpty() && VarToStr(old) == VarToStr(value)) return;
  if (value.IsEmpty()) {
    fDefaults.erase(board);
  } else {
    fDefaults[board] = value;
  }
  fOnModified();
}

void TValueDefaultList::CopyFrom(const TValueDefaultList& source) {
  for (const QString& board : Boards() + source.Boards()) SetDefault(board, source.GetDefault(board));
}

void TValueDefaultList::Clear() {
  for (const QString& board : Boards()) SetDefault(board, {});
}

void TValueDefaultList::Load(const TXmlNode& set) {
  for (const TXmlNode& element : set.Child("Defaults").Children("Default")) {
    if (const QString board = element.GetAttr("Board"); !board.isEmpty()) SetDefault(board, element.Text());
  }
}

void TValueDefaultList::Save(const TXmlNode& set) const {
  for (const auto& [board, value] : fDefaults)
    AppendForBoard(set, "Defaults", "Default", board).SetText(VarToStr(value));
}

}  // namespace salvent
