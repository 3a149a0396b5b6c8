#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "store/VynFwd.h"

namespace salvent {

/// Makes, copies and frees the record buffers of one table, together with the texts and objects that they hold.
/// A few freed buffers are kept, so that an edit allocates nothing.
class TVynBufferPool {
public:
  explicit TVynBufferPool(const TVynTable& table) : fTable(table) {}
  TVynBufferPool(const TVynBufferPool&) = delete;
  ~TVynBufferPool();

  /// A buffer of the record size in which every column is null.
  std::byte* InitBuffer();
  /// The room that such a buffer takes, with its header.
  int BlockSize() const;
  /// The same buffer in room that its caller owns: when it is freed, the room is left to the caller.
  std::byte* InitBuffer(std::byte* room);
  /// A buffer of the record size with the same values.
  std::byte* CopyBuffer(const std::byte* source);
  /// The copy that an edit writes. Where the table allows, it takes from the source only its first bytes: the null
  /// flags and the line of memory that holds the first columns after them, so that an edit reads and writes only the
  /// lines up to that of the last slot it writes: before a slot is written the copy takes the bytes to the end of its
  /// line (Take), and before a read or a write that may reach any slot it takes the rest (Complete). Until then it
  /// shares the bytes beyond with the source, where they are read. Elsewhere a whole copy.
  std::byte* CopyForEdit(const std::byte* source);
  /// Whether the copy holds its own bytes up to that offset, rather than sharing them with its source.
  static bool Holds(const std::byte* copy, int end) { return HeldBytes(copy) >= end; }
  /// Has the copy take the source's bytes up to that offset and on to the end of their line, unless it holds them.
  static void Take(std::byte* copy, const std::byte* source, int end) {
    if (!Holds(copy, end)) TakeLines(copy, source, end);
  }
  /// Has the copy take every byte that it doesn't hold.
  static void Complete(std::byte* copy, const std::byte* source) {
    if (!Holds(copy, SizeOf(copy))) TakeLines(copy, source, SizeOf(copy));
  }
  /// Does nothing for null, and leaves null.
  void FreeBuffer(std::byte*& buffer) {
    if (buffer) Release(std::exchange(buffer, nullptr));
  }
  /// Gives each of two buffers the values of the other. Where they are the same size the values move rather than the
  /// buffers, so that a record keeps the memory that it was made in, beside its own fields, however often it changes.
  void ExchangeValues(std::byte*& kept, std::byte*& other);

  /// The record size; with vtoStripNulls, less the slots at the end that aren't in use.
  int GetCompactRecordSize(const std::byte* buffer) const;
  /// Shrinks the buffer to its compact size. It must be widened again before it is written.
  void CompactBuffer(std::byte*& buffer);
  void WidenBuffer(std::byte*& buffer);

private:
  /// Each buffer is preceded by its size, since a compact one is shorter than a record, and by whether its room is
  /// another's. One that the pool allocates is preceded first by the count of its first bytes that it holds, where it
  /// is a copy for an edit, and otherwise by All.
  static constexpr int HeaderSize = sizeof(int);
  static constexpr int HeldSize = sizeof(int);
  static constexpr int Lent = 1 << 30;
  static constexpr int All = std::numeric_limits<int>::max();

  static int Header(const std::byte* buffer) {
    int header;
    std::memcpy(&header, buffer - HeaderSize, sizeof header);
    return header;
  }
  static int SizeOf(const std::byte* buffer) { return Header(buffer) & ~Lent; }
  static bool IsLent(const std::byte* buffer) { return (Header(buffer) & Lent) != 0; }
  static int HeldBytes(const std::byte* copy) {
    if (IsLent(copy)) return All;
    int held;
    std::memcpy(&held, copy - HeaderSize - HeldSize, sizeof held);
    return held;
  }
  static void SetHeldBytes(std::byte* copy, int held) { std::memcpy(copy - HeaderSize - HeldSize, &held, sizeof held); }
  static void TakeLines(std::byte* copy, const std::byte* source, int end);
  static void Deallocate(std::byte* buffer);

  /// Frees a buffer that isn't null.
  void Release(std::byte* buffer);
  std::byte* Allocate(int size);
  void Recycle(std::byte* buffer);
  std::byte* Duplicate(const std::byte* source, int size);
  void Resize(std::byte*& buffer, int size);

  const TVynTable& fTable;
  std::vector<std::byte*> fSpares;
};

}  // namespace salvent
