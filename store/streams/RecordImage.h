#pragma once

#include <cstddef>
#include <vector>

#include "store/VynFwd.h"

class QIODevice;

// A record buffer as table streams and swap files keep it. Readers throw StreamReadError for what the layout can't
// hold.
namespace salvent {

/// The compact buffer, without the addresses in its memo and custom-data slots.
std::vector<std::byte> MakeRecordImage(TVynTable& table, const std::byte* buffer);
/// Reads an image into a buffer in which every column is null.
void ReadRecordImage(QIODevice& stream, const TVynTable& table, std::byte* buffer, int size);

/// Whether the column's text follows the image.
bool IsMemoColumn(const TVynColumn& column);
void WriteMemo(QIODevice& stream, const TVynColumn& column, const std::byte* buffer);
/// An empty text leaves the null bit as the image had it.
void ReadMemo(QIODevice& stream, const TVynColumn& column, std::byte* buffer);

}  // namespace salvent
