#pragma once

#include <cstddef>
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
