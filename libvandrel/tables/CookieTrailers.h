#pragma once

#include <cstdint>
#include <string_view>

#include "libvandrel/tables/CookieList.h"

namespace vandrel {

/// Enters a table into the list from the bytes that follow the data of its open-table reply. Returns its handle, or
/// QEL_CRITICAL when they are malformed.
TQELResult HandleCookie(TCookieList& cookies, std::string_view trailer, uint32_t serverVersion,
                        std::string_view tableName, std::string_view tableParams);

/// Renews cookies from the bytes that follow the data of a refresh reply. When they are malformed it returns false and
/// renews none, since the caller will not see the rows that they stand for.
bool HandleCookies(TCookieList& cookies, std::string_view trailer, uint32_t serverVersion);

}  // namespace vandrel
