#include "foundation/containers/AnsiStringList.h"

#include <algorithm>

#include <QScopeGuard>

#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/Streams.h"

namespace salvent {
namespace {

QByteArrayList ToAnsiList(const QStringList& texts) {
  QByteArrayList result;
  for (const QString& text : texts) result << ToAnsi(text);
  return result;
}

QStringList SplitAt(const QString& text, const QString& lineBreak) {
  QStringList lines = text.split(lineBreak);
  if (lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

const QByteArray& TAnsiStringList::operator[](int index) const {
  CheckIndex(index, Count());
  return fStrings[index];
}

int TAnsiStringList::Add(const QByteArray& text) {
  int index = Count();
  if (fSorted && Find(text, index)) {
    if (Duplicates == dupIgnore) return index;
    if (Duplicates == dupError) throw EStringListError("String list does not allow duplicates");
  }
  Change([&] { fStrings.insert(index, text); });
  return index;
}

void TAnsiStringList::Insert(int index, const QByteArray& text) {
  CheckUnsorted();
  CheckIndex(index, Count() + 1);
  Change([&] { fStrings.insert(index, text); });
}

void TAnsiStringList::Put(int index, const QByteArray& text) {
  CheckUnsorted();
  CheckIndex(index, Count());
  Change([&] { fStrings[index] = text; });
}

void TAnsiStringList::Delete(int index) {
  CheckIndex(index, Count());
  Change([&] { fStrings.removeAt(index); });
}

void TAnsiStringList::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  CheckIndex(index2, Count());
  Change([&] { fStrings.swapItemsAt(index1, index2); });
}

void TAnsiStringList::Assign(const QByteArrayList& strings) {
  Change([this, strings] {
    fStrings.clear();
    for (const QByteArray& text : strings) Add(text);
  });
}

void TAnsiStringList::BeginUpdate() {
  if (fUpdateCount == 0 && OnChanging) OnChanging();
  ++fUpdateCount;
}

void TAnsiStringList::EndUpdate() {
  if (--fUpdateCount == 0 && OnChange) OnChange();
}

void TAnsiStringList::SetSorted(bool sorted) {
  if (sorted && !fSorted) Sort();
  fSorted = sorted;
}

void TAnsiStringList::SetCaseSensitive(bool caseSensitive) {
  fCaseSensitive = caseSensitive;
  if (fSorted) Sort();
}

void TAnsiStringList::Sort() {
  const auto less = [this](const QByteArray& a, const QByteArray& b) { return CompareStrings(a, b) < 0; };
  Change([&] { std::sort(fStrings.begin(), fStrings.end(), less); });
}

bool TAnsiStringList::Find(const QByteArray& text, int& index) const {
  const auto before = [&](const QByteArray& item) { return CompareStrings(item, text) < 0; };
  index = static_cast<int>(std::ranges::partition_point(fStrings, before) - fStrings.begin());
  return index < Count() && CompareStrings(fStrings[index], text) == 0;
}

int TAnsiStringList::IndexOf(const QByteArray& text) const {
  int index = 0;
  if (fSorted) return Find(text, index) ? index : -1;
  while (index < Count() && CompareStrings(fStrings[index], text) != 0) ++index;
  return index < Count() ? index : -1;
}

int TAnsiStringList::IndexOfName(const QByteArray& name) const {
  for (int index = 0; index < Count(); ++index) {
    const qsizetype equals = fStrings[index].indexOf('=');
    if (equals >= 0 && CompareStrings(fStrings[index].left(equals), name) == 0) return index;
  }
  return -1;
}

QByteArray TAnsiStringList::Value(const QByteArray& name) const {
  const QByteArray item = fStrings.value(IndexOfName(name));
  return item.mid(item.indexOf('=') + 1);
}

void TAnsiStringList::SetValue(const QByteArray& name, const QByteArray& value) {
  const int index = IndexOfName(name);
  if (value.isEmpty()) {
    if (index >= 0) Delete(index);
  } else if (index < 0) {
    Add(name + '=' + value);
  } else {
    Put(index, name + '=' + value);
  }
}

QByteArray TAnsiStringList::Text(const QByteArray& lineBreak) const {
  return fStrings.isEmpty() ? QByteArray() : QByteArray(fStrings.join(lineBreak) + lineBreak);
}

void TAnsiStringList::SetText(const QByteArray& text, const QByteArray& lineBreak) {
  const QString wide = FromAnsi(text.constData());
  Assign(ToAnsiList(lineBreak == "\n" ? SplitLines(wide) : SplitAt(wide, FromAnsi(lineBreak))));
}

QByteArray TAnsiStringList::DelimitedText(TListSyntax syntax) const {
  QStringList items;
  for (const QByteArray& text : fStrings) items << FromAnsi(text);
  return ToAnsi(JoinDelimitedText(items, syntax));
}

void TAnsiStringList::SetDelimitedText(const QByteArray& text, TListSyntax syntax) {
  Assign(ToAnsiList(SplitDelimitedText(FromAnsi(text), syntax)));
}

void TAnsiStringList::LoadFromFile(const QString& path) {
  SetText(ReadFile(path));
}

void TAnsiStringList::SaveToFile(const QString& path) const {
  WriteFile(path, Text());
}

int TAnsiStringList::CompareStrings(const QByteArray& a, const QByteArray& b) const {
  return (fCaseSensitive ? AnsiCompareStr : AnsiCompareText)(FromAnsi(a), FromAnsi(b));
}

void TAnsiStringList::CheckIndex(int index, int count) const {
  if (index < 0 || index >= count) throw EStringListError(Format("List index out of bounds (%d)", index));
}

void TAnsiStringList::CheckUnsorted() const {
  if (fSorted) throw EStringListError("Operation not allowed on sorted list");
}

void TAnsiStringList::Change(const std::function<void()>& change) {
  BeginUpdate();
  auto unwind = qScopeGuard([this] { --fUpdateCount; });
  change();
  unwind.dismiss();
  EndUpdate();
}

}  // namespace salvent
