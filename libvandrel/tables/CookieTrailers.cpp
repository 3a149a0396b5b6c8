#include "libvandrel/tables/CookieTrailers.h"

#include <utility>
#include <vector>

#include "libvandrel/protocol/Protocol.h"
#include "libvandrel/util/UlmarBuffer.h"

namespace vandrel {

TQELResult HandleCookie(TCookieList& cookies, std::string_view trailer, uint32_t serverVersion,
                        std::string_view tableName, std::string_view tableParams) try {
  TUlmarBuffer input(trailer);
  TCookieRec table;
  table.TableName = tableName;
  table.TableParams = tableParams;
  table.TableIndex = input.ReadByte();
  table.TableCookie = input.ReadShortStr();
  const bool hasFlags = serverVersion >= CookieFlagsVersion && input.BytesLeft() > 0;
  table.TableFlags = hasFlags ? input.ReadInt() : TCookieRec::OpenFlag;
  return input.BytesLeft() == 0 ? cookies.OpenTable(std::move(table)) : QEL_CRITICAL;
} catch (const EInputError&) {
  return QEL_CRITICAL;
}

bool HandleCookies(TCookieList& cookies, std::string_view trailer, uint32_t serverVersion) try {
  struct TRenewal {
    int32_t Handle;
    int32_t Size;
    std::string_view Cookie;
  };

  TUlmarBuffer input(trailer);
  std::vector<TRenewal> renewals;
  for (int32_t count = input.ReadInt(); count > 0; --count) {
    renewals.push_back({input.ReadInt(), serverVersion >= PreciseVersion ? input.ReadInt() : 0, input.ReadShortStr()});
    if (!cookies.InRange(renewals.back().Handle)) return false;
  }
  if (input.BytesLeft() != 0) return false;
  for (const TRenewal& renewal : renewals) cookies.Refresh(renewal.Cookie, renewal.Handle, renewal.Size);
  return true;
} catch (const EInputError&) {
  return false;
}

}  // namespace vandrel
