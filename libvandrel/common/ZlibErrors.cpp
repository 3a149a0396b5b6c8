#include "libvandrel/common/ZlibErrors.h"

#include <cerrno>
#include <zlib.h>

#include "libvandrel/common/Format.h"
#include "libvandrel/common/Win1251.h"

namespace vandrel {
namespace {

std::string ErrorText(int code, std::string_view where) {
  const int systemError = errno;
  if (code == Z_ERRNO) {
    return Format("Zlib: WinApi error %d: '%s' in %s", systemError, SysErrorMessage(systemError), where);
  }
  if (code >= Z_VERSION_ERROR) return Format("ZLib error %d: '%s' in %s", code, zError(code), where);
  return Format("ZLib error %d in %s", code, where);
}

}  // namespace

int CCheck(int code, std::string_view where) {
  if (code < 0) throw ECompressionError(ErrorText(code, where));
  return code;
}

int DCheck(int code, std::string_view where) {
  if (code < 0) throw EDecompressionError(ErrorText(code, where));
  return code;
}

}  // namespace vandrel
