// Loads the input as a snapshot. One that is accepted must be written back as the same tables.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "libvandrel/tables/CookieList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view snapshot(reinterpret_cast<const char*>(data), size);
  vandrel::TCookieList list;
  if (!list.Load(snapshot)) return 0;

  // The list knows no session or interface, so only what follows them is comparable.
  constexpr size_t kRecordsOffset = 32;
  if (!snapshot.ends_with(list.Save(list.TimeStamp()).substr(kRecordsOffset))) std::abort();
  return 0;
}
