#pragma once

#include <functional>

#include <QString>

#include "store/VynFwd.h"

class QIODevice;

// A table's records as a byte stream. It holds the record buffers themselves, so it suits only the same layout.
namespace salvent {

class IProgressIndicator;

/// Lets a loader drop records; `accept` comes as true.
using TVynFilterRecordEvent = std::function<void(TVynTable* sender, TVynRecord* row, bool& accept)>;

/// The progress gets its range and its steps; starting and stopping it is left to the caller.
void SaveToStream(TVynTable& table, QIODevice& stream, bool saveStructure, IProgressIndicator* progress = nullptr);
/// Replaces the table's records and leaves the stream behind them. Another version or structure throws StreamReadError
/// before the table is touched; a later error keeps the records read so far. Any error rewinds the stream.
void LoadFromStream(TVynTable& table, QIODevice& stream, const TVynFilterRecordEvent& filter = {},
                    IProgressIndicator* progress = nullptr);

void SaveToFile(TVynTable& table, const QString& fileName, bool saveStructure);
void LoadFromFile(TVynTable& table, const QString& fileName);

}  // namespace salvent
