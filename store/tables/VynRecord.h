#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include <QAnyStringView>
#include <QString>

#include "platform/Variant.h"
#include "store/model/VynItem.h"
#include "store/tables/VynBuffers.h"
#include "store/tables/VynColumn.h"
#include "store/types/VynValues.h"

namespace salvent {

class TVynOrderColumnList;

/// Values passed for the length of a call: `{"USD", 5}`, a vector or an array.
class TVynValueSpan : public std::span<const Variant> {
public:
  using span::span;
  TVynValueSpan(std::initializer_list<Variant> values) : span(values.begin(), values.size()) {}
  TVynValueSpan(std::span<const Variant> values) : span(values) {}
};

/// A value that a record takes without a Variant into a column of its own type, and the type.
template <class T>
concept TVynNativeValue = std::same_as<T, int> || std::same_as<T, std::int64_t> || std::same_as<T, long long> ||
                          std::same_as<T, double> || std::same_as<T, TFixed>;
template <TVynNativeValue T>
inline constexpr TVynDataType VynNativeType = std::same_as<T, int>      ? dtInteger
                                              : std::same_as<T, double> ? dtDouble
                                              : std::same_as<T, TFixed> ? dtFixed
                                                                        : dtInt64;

/// One row of a table. It is made detached by TVynTable::NewRow, and belongs to the table once it is added there; from
/// then on writes go between Edit and Post, and only Delete frees it.
///
/// Operations ending in C take a column, those in I its index and those in N its name, which throws NameNotFound.
class TVynRecord final : public TVynItem {
public:
  static constexpr std::uint32_t NoRowID = 0xFFFFFFFF;

  ~TVynRecord() override;
  /// A record is freed with the room of the buffer it was made with.
  static void operator delete(void* memory);

  /// Null for a detached record that has outlived its table's columns: it is then only good for destroying.
  TVynTable* Table() const { return fTable; }
  /// Unique in the table and rising in the order of insertion; NoRowID before that.
  std::uint32_t RowID() const { return fRowID; }
  /// The values of its table's primary key, which find the row again in a table that a refill has given new records;
  /// empty in a table without one.
  std::vector<Variant> PrimaryKey() const;
  TVynRecordState RowState() const { return fRowState; }
  /// The decimals with which caRowDecimals columns show; -1 when unset.
  int Decimals() const { return fDecimals; }
  void SetDecimals(int decimals) { fDecimals = static_cast<std::int8_t>(decimals); }
  TVynRecordFlags RowFlags() const { return fRowFlags; }
  /// Signals the record's views. The flag rfSwapped stays as it is.
  void SetRowFlags(TVynRecordFlags flags);

  // clang-format off
  /// Null when the column is null.
  Variant GetDataC(const TVynColumn* column) const;
  Variant GetDataI(int index) const { return GetDataC(ColumnAt(index)); }
  Variant GetDataN(QAnyStringView name) const { return GetDataC(ColumnNamed(name)); }
  /// Converts to the column's type; Null and Empty make it null. A lookup column takes no value but follows its key.
  void SetDataC(const TVynColumn* column, const Variant& value);
  void SetDataI(int index, const Variant& value) { SetDataC(ColumnAt(index), value); }
  void SetDataN(QAnyStringView name, const Variant& value) { SetDataC(ColumnNamed(name), value); }
  /// The same for an int, a 64-bit integer, a double or a decimal, which goes straight into a column of its own type.
  template <TVynNativeValue T> void SetDataC(const TVynColumn* column, T value) {
    if (column->DataType() != VynNativeType<T> || column->IsReference()) return SetDataC(column, Variant(value));
    SetDataP(column, {&value, sizeof value});
  }
  template <TVynNativeValue T> void SetDataI(int index, T value) { SetDataC(ColumnAt(index), value); }
  template <TVynNativeValue T> void SetDataN(QAnyStringView name, T value) { SetDataC(ColumnNamed(name), value); }

  bool GetIsNullC(const TVynColumn* column) const;
  bool GetIsNullI(int index) const { return GetIsNullC(ColumnAt(index)); }
  bool GetIsNullN(QAnyStringView name) const { return GetIsNullC(ColumnNamed(name)); }
  void SetNullC(const TVynColumn* column) { SetDataP(column, {}); }
  void SetNullI(int index) { SetNullC(ColumnAt(index)); }
  void SetNullN(QAnyStringView name) { SetNullC(ColumnNamed(name)); }

  /// The value before the open edit, or before the post that is being announced.
  Variant GetOldC(const TVynColumn* column) const;
  Variant GetOldI(int index) const { return GetOldC(ColumnAt(index)); }
  Variant GetOldN(QAnyStringView name) const { return GetOldC(ColumnNamed(name)); }

  /// The master record of a lookup, given either of its columns; null when there is none.
  TVynRecord* GetAsRowC(const TVynColumn* column) const;
  TVynRecord* GetAsRowI(int index) const { return GetAsRowC(ColumnAt(index)); }
  TVynRecord* GetAsRowN(QAnyStringView name) const { return GetAsRowC(ColumnNamed(name)); }

  /// The display text.
  QString Format(const TVynColumn* column) const;
  QString Format(int index) const { return Format(ColumnAt(index)); }
  QString Format(QAnyStringView name) const { return Format(ColumnNamed(name)); }
  // clang-format on

  // Typed reads. A null value, a column of another kind and a null column all give the fallback, or zero.
  QChar AsChar(const TVynColumn* column) const;
  /// A text is true when it begins with "Y", and false when it is null.
  bool AsBoolean(const TVynColumn* column, bool fallback = false) const;
  TDateTime AsDate(const TVynColumn* column) const;
  TDateTime AsTime(const TVynColumn* column) const;
  double AsDouble(const TVynColumn* column, double fallback = 0) const;
  int AsInteger(const TVynColumn* column, int fallback = 0) const;
  std::int64_t AsInt64(const TVynColumn* column, std::int64_t fallback = 0) const;
  TFixed AsFixed(const TVynColumn* column, TFixed fallback = {}) const;
  /// A value of any type.
  QString AsString(const TVynColumn* column) const;
  /// What the lookup of a key column shows, or that column of its master record; else the value itself.
  Variant Lookup(const TVynColumn* column) const;
  Variant Lookup(const TVynColumn* column, QAnyStringView targetColumn) const;

  // clang-format off
  QChar AsChar(QAnyStringView name) const { return AsChar(ColumnNamed(name)); }
  /// The fallback is for a table without that column.
  QChar AsChar(QAnyStringView name, QChar fallback) const;
  bool AsBoolean(QAnyStringView name, bool fallback = false) const { return AsBoolean(ColumnNamed(name), fallback); }
  TDateTime AsDate(QAnyStringView name) const { return AsDate(ColumnNamed(name)); }
  TDateTime AsTime(QAnyStringView name) const { return AsTime(ColumnNamed(name)); }
  double AsDouble(QAnyStringView name, double fallback = 0) const { return AsDouble(ColumnNamed(name), fallback); }
  int AsInteger(QAnyStringView name, int fallback = 0) const { return AsInteger(ColumnNamed(name), fallback); }
  std::int64_t AsInt64(QAnyStringView name, std::int64_t fallback = 0) const { return AsInt64(ColumnNamed(name), fallback); }
  TFixed AsFixed(QAnyStringView name, TFixed fallback = {}) const { return AsFixed(ColumnNamed(name), fallback); }
  QString AsString(QAnyStringView name) const { return AsString(ColumnNamed(name)); }
  Variant Lookup(QAnyStringView name) const { return Lookup(ColumnNamed(name)); }
  Variant Lookup(QAnyStringView name, QAnyStringView targetColumn) const { return Lookup(ColumnNamed(name), targetColumn); }
  // clang-format on

  /// The buffer form of a value, good until the record changes. That of a column which isn't stored, or of a swapped
  /// record, lasts only until the next such read but one: keep it in a TVynValueBuffer.
  TVynRawValue GetDataP(const TVynColumn* column) const;
  /// Writes a buffer form: `{pointer, length}`, where a type of fixed size needs no length.
  void SetDataP(const TVynColumn* column, TVynRawValue value);

  /// Writes the values into the first columns, skipping the Empty ones. Returns their count.
  int SetValues(TVynValueSpan values);
  void CopyValueC(const TVynColumn* targetColumn, const TVynRecord* sourceRow, const TVynColumn* sourceColumn);
  bool SameValueC(const TVynColumn* targetColumn, const TVynRecord* sourceRow, const TVynColumn* sourceColumn) const;
  /// Three-way; a null sorts after any value.
  int Compare(const TVynColumn* column, const TVynRecord* peer, TVynCompareOptions options = {}) const;
  /// Over the first `count` columns (-1 for all) of an order, or of the table when there is none.
  int Compare(const TVynOrderColumnList* order, int count, const TVynRecord* peer,
              TVynCompareOptions options = {}) const;

  void Edit();
  /// When a constraint or a calculation fails, the edit stays open. Does nothing outside an edit, as Cancel.
  void Post();
  void Cancel();
  /// Edits, calls `change` and posts; cancels the edit when that fails.
  void Modify(const std::function<void()>& change);
  /// Removes the record from its table and frees it.
  void Delete();

  // For the store's own views, streams and swapper.

  /// While it lives, an edited or just posted record reads as it did before the edit.
  class TOldValues;
  /// Tells whether the record has survived the calls of listeners.
  class TWatch;

  /// Starts loading the record and the bytes after it, where a record made by its table keeps its first buffer, so
  /// that a caller about to edit a record just found waits for all its lines at once.
  void Prefetch(int bufferSize) const {
    const auto* first = reinterpret_cast<const char*>(this);
    const char* const last = first + sizeof(TVynRecord) + bufferSize - 1;
    for (const char* line = first; line < last; line += 64) __builtin_prefetch(line);
    __builtin_prefetch(last);
  }
  /// The buffer that is read and written now. An edit's copy takes the values that it shares with the stored buffer
  /// first, since its caller may reach any slot: BufferOf reads one column without that.
  std::byte* FindBuffer() const { return fBuffer.Original && !fBuffer.Proposed ? fBuffer.Original : ChooseBuffer(); }
  /// The buffer without the changes of an open edit: that by which views order the record.
  const std::byte* StoredBuffer() const { return fBuffer.Original ? fBuffer.Original : ChooseBuffer(); }
  /// The buffer that holds a plain column's slot as the record reads now: FindBuffer, or the stored buffer where the
  /// copy that an edit writes still shares the slot's bytes with it.
  const std::byte* BufferOf(const TVynColumn* column) const {
    if (!fBuffer.Proposed || !fBuffer.Original || fReadsOriginal || fRowFlags.Has(rfSwapped)) return FindBuffer();
    return TVynBufferPool::Holds(fBuffer.Proposed, column->DataOffset() + column->DataSize()) ? fBuffer.Proposed
                                                                                              : fBuffer.Original;
  }
  /// Whether the values before the edit can be read.
  bool HasOldValues() const { return fBuffer.Original && fBuffer.Proposed; }
  /// Whether the record holds its old values in a buffer of their own, from which OldBuffer reads them.
  bool HoldsOldBuffer() const { return HasOldValues() && fRowState != rsOriginal && !fRowFlags.Has(rfSwapped); }
  /// The buffer in which TOldValues has the record read a plain column, so that its old value is read without it; null
  /// where that is the current buffer already or isn't held by the record.
  const std::byte* OldBuffer(const TVynColumn* column) const {
    if (!HoldsOldBuffer()) return nullptr;
    if (!fReadsOriginal) return fBuffer.Original;
    // The copy of a post's old values shares the slots that the edit didn't write with the new values.
    return TVynBufferPool::Holds(fBuffer.Proposed, column->DataOffset() + column->DataSize()) ? fBuffer.Proposed
                                                                                              : fBuffer.Original;
  }
  /// Whether the edit has changed the column; true when that isn't known.
  bool IsChanged(const TVynColumn* column) const;
  /// Keeps a lookup's stored position if it still leads to the record of its key, and otherwise has it found again at
  /// the next read.
  void RevalidateReference(const TVynColumn* reference);
  /// Frees the stored buffer, whose bytes now lie in the swap file at this offset, and sets rfSwapped.
  void SwapOut(std::int64_t offset);
  /// Takes the stored buffer back, and clears rfSwapped.
  void SwapIn(std::byte* buffer);
  std::int64_t FileOffs() const { return fFileOffs; }

private:
  friend class TVynTable;
  friend class TVynTableRecordList;

  /// Made by TVynTable::NewRow as `new (table) TVynRecord(table, defaults)`, which gives it room for its first buffer
  /// where the record would keep that buffer for good, so that a new record takes one allocation and lies beside its
  /// values. The room comes from the process's TPlaceStock, whose huge pages spare a tick on a record of a large table
  /// the walk through the page tables; a record may outlive its table there.
  TVynRecord(TVynTable& table, bool defaults);
  static void* operator new(std::size_t size, TVynTable& table);
  static void operator delete(void* memory, TVynTable& table);
  /// Whether a record made now keeps its first buffer: not where the table strips its records of their trailing nulls
  /// or swaps them out, which moves their values into other buffers.
  static bool KeepsFirstBuffer(const TVynTable& table);

  const TVynColumn* ColumnAt(int index) const;
  const TVynColumn* ColumnNamed(QAnyStringView name) const;

  /// The buffer whose null flags are read now, as FindBuffer: an edit's copy holds them all from the start.
  const std::byte* FlagsBuffer() const {
    return fBuffer.Proposed && !fReadsOriginal && !fRowFlags.Has(rfSwapped) ? fBuffer.Proposed : FindBuffer();
  }
  /// Notify, straight to the table while the record is in its list.
  void Announce(TVynAction action);
  std::byte* ChooseBuffer() const;
  /// IsChanged by the values in the two buffers, which the record holds.
  bool IsChangedInBuffers(const TVynColumn* column) const;
  /// IsChanged for a text column, whose slot may hold one value in other bytes, or one that isn't stored as it is read,
  /// when the bytes of its slot don't tell.
  bool IsChangedAsRead(const TVynColumn* column) const;
  /// SetDataP for a case other than the common one.
  void WriteChecked(const TVynColumn* column, TVynRawValue value);
  void Write(const TVynColumn* column, TVynRawValue value);
  /// The buffer in which to write a plain column's slot, as BufferOf; an edit's copy takes the slot's line first.
  std::byte* WritableBufferOf(const TVynColumn* column);
  void WriteInPlace(const TVynColumn* column, TVynRawValue value);
  /// Notes the write for IsChanged.
  void MarkWritten(const TVynColumn* column);
  void CheckWrite(const TVynColumn* column) const;
  TVynRawValue FitValue(const TVynColumn* column, TVynRawValue value) const;

  void CheckConstraints() const;
  void ConfirmInsert();
  void ConfirmDelete();
  void FinishPost();
  void ReleaseTable();

  void AssignDefaults();
  void Stamp(const TVynColumn* column, int version);
  void CalculateColumns(bool force);
  Variant CalculateColumn(const TVynColumn* column) const;
  TVynRawValue CalculateRaw(const TVynColumn* column) const;
  void RefreshDelayed(const TVynColumn* column);

  static int ResolveLookupKey(const TVynColumn* key, TVynRawValue value);
  void WriteLookupKey(const TVynColumn* key, TVynRawValue value);
  bool UpdateReference(const TVynColumn* key, TVynRawValue value);
  bool IsValidReference(const TVynColumn* reference, TVynRawValue value);
  void MarkAsUnresolved(const TVynColumn* reference);
  TVynRawValue ReadThroughReference(const TVynColumn* column) const;
  TVynRecord* FindMaster(const TVynColumn* reference) const;

  /// Proposed holds a detached record, the new values of an edit, and the old ones while a post is announced.
  struct TVynBuffer {
    std::byte* Original = nullptr;
    std::byte* Proposed = nullptr;
  };

  TVynBuffer fBuffer;
  std::uint32_t fRowID = NoRowID;
  TVynRecordState fRowState = rsDetached;
  bool fReadsOriginal = false;  ///< Which buffer counts when there are two.
  std::int8_t fDecimals = -1;
  TVynRecordFlags fRowFlags;
  TVynTable* fTable;
  std::int64_t fFileOffs = 0;
};

class TVynRecord::TOldValues {
public:
  explicit TOldValues(const TVynRecord& record);
  TOldValues(const TOldValues&) = delete;
  ~TOldValues();

private:
  TVynRecord& fRecord;
  TVynRecordState fState;
  bool fReadOriginal;
};

class TVynRecord::TWatch {
public:
  explicit TWatch(const TVynRecord* record) : fRecord(record), fOuter(std::exchange(Innermost, this)) {}
  TWatch(const TWatch&) = delete;
  ~TWatch() { Innermost = fOuter; }

  explicit operator bool() const { return fRecord != nullptr; }

private:
  friend TVynRecord;

  static inline thread_local TWatch* Innermost = nullptr;
  const TVynRecord* fRecord;
  TWatch* fOuter;
};

}  // namespace salvent
