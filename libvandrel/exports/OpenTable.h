#pragma once

#include <string_view>

#include "libvandrel/exports/Call.h"

namespace vandrel {

/// Starts the body of a request that opens a table; the caller adds what its type needs.
TOutStream& NewOpenTableBody(TConnection& connection, std::string_view name, std::string_view params);

/// Sends that request. On success the result is the table's handle.
TAnswer SendOpenTable(TConnection& connection, TRequestType type, std::string_view name, std::string_view params);

void LogOpenTableResult(const TCall& call, std::string_view function, std::string_view arguments,
                        const TAnswer& answer);

}  // namespace vandrel
