#include "libvandrel/common/Format.h"

#include <cinttypes>
#include <cstdio>

namespace vandrel {
namespace {

void AppendArg(std::string& text, char conversion, int digits, const TFormatArg& arg) {
  char number[32];
  switch (conversion) {
    case 'd': std::snprintf(number, sizeof number, "%.*" PRId64, digits, arg.Signed); break;
    case 'u': std::snprintf(number, sizeof number, "%.*" PRIu64, digits, arg.Bits); break;
    case 'x': std::snprintf(number, sizeof number, "%.*" PRIX64, digits, arg.Bits); break;
    case 'p': std::snprintf(number, sizeof number, "%.16" PRIX64, arg.Bits); break;
    default: text += arg.Text; return;
  }
  text += number;
}

}  // namespace

std::string FormatList(std::string_view format, std::initializer_list<TFormatArg> args) {
  std::string text;
  for (const TFormatArg& arg : args) {
    const size_t start = format.find('%');
    const size_t end = format.find_first_of("sduxp", start);
    if (end == std::string_view::npos) break;
    const int digits = format[start + 1] == '.' ? format[start + 2] - '0' : 1;
    text += format.substr(0, start);
    AppendArg(text, format[end], digits, arg);
    format.remove_prefix(end + 1);
  }
  return text += format;
}

}  // namespace vandrel
