#pragma once

#include <string>
#include <string_view>

#include "libvandrel/log/KavrLogFile.h"

namespace vandrel {

/// Ends the log's current line with the dump of a TQELTable: its rows from LogData on, their field numbers from
/// LogFields on. Whatever doesn't fit the data is left out.
void ParseQELTable(std::string_view data, TKavrLogFile& log);

/// The dumps of the tables of a TQELTables, each on a line of its own.
std::string ParseQELTables(std::string_view data, int logLevel);

}  // namespace vandrel
