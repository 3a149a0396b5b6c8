#pragma once

#include <functional>

#include <QByteArray>
#include <QByteArrayList>

#include "foundation/containers/Duplicates.h"
#include "platform/Text.h"

namespace salvent {

/// A list of code page 1251 strings, optionally kept in dictionary order. Errors are `EStringListError`.
class TAnsiStringList {
public:
  virtual ~TAnsiStringList() = default;

  /// Applies while the list is sorted.
  TDuplicates Duplicates = dupIgnore;
  std::function<void()> OnChanging;
  std::function<void()> OnChange;

  int Count() const { return static_cast<int>(fStrings.size()); }
  const QByteArrayList& Strings() const { return fStrings; }
  const QByteArray& operator[](int index) const;

  /// Appends the string or, when sorted, puts it in its place. Returns its index.
  int Add(const QByteArray& text);
  void Insert(int index, const QByteArray& text);
  void Put(int index, const QByteArray& text);
  void Delete(int index);
  void Exchange(int index1, int index2);
  /// Replaces all strings, as one change.
  void Assign(const QByteArrayList& strings);
  void Clear() { Assign({}); }

  /// Changes between these two are announced as one.
  void BeginUpdate();
  void EndUpdate();

  bool Sorted() const { return fSorted; }
  void SetSorted(bool sorted);
  void SetCaseSensitive(bool caseSensitive);
  void Sort();

  /// Searches a sorted list. `index` becomes the place of the first equal string, or where it belongs.
  bool Find(const QByteArray& text, int& index) const;
  int IndexOf(const QByteArray& text) const;

  // Items of the form name=value.
  int IndexOfName(const QByteArray& name) const;
  QByteArray Value(const QByteArray& name) const;
  /// An empty value deletes the item.
  void SetValue(const QByteArray& name, const QByteArray& value);

  /// Every string followed by the line break.
  QByteArray Text(const QByteArray& lineBreak = "\n") const;
  /// With the default line break, CR and CR LF end lines too. A zero byte ends the text.
  void SetText(const QByteArray& text, const QByteArray& lineBreak = "\n");
  QByteArray DelimitedText(TListSyntax syntax = {}) const;
  void SetDelimitedText(const QByteArray& text, TListSyntax syntax = {});

  void LoadFromFile(const QString& path);
  void SaveToFile(const QString& path) const;

protected:
  virtual int CompareStrings(const QByteArray& a, const QByteArray& b) const;

private:
  void CheckIndex(int index, int count) const;
  void CheckUnsorted() const;
  void Change(const std::function<void()>& change);

  QByteArrayList fStrings;
  bool fSorted = false;
  bool fCaseSensitive = false;
  int fUpdateCount = 0;
};

}  // namespace salvent
