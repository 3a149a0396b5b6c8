#include "libvandrel/common/PreciseTime.h"

#include <arpa/inet.h>
#include <array>
#include <bit>
#include <cerrno>
#include <ctime>
#include <langinfo.h>
#include <string_view>
#include <sys/time.h>

#include "libvandrel/common/Format.h"

namespace vandrel {
namespace {

using std::chrono::microseconds;
using std::chrono::seconds;

timeval Split(TPreciseTime time) {
  const auto whole = std::chrono::floor<seconds>(time);
  return {whole.time_since_epoch().count(), (time - whole).count()};
}

std::string_view DateSeparator() {
  const std::string_view format = nl_langinfo(D_FMT);
  const size_t at = format.find_first_of("/.-");
  return at == std::string_view::npos ? "/" : format.substr(at, 1);
}

}  // namespace

TPreciseTime PreciseGetTime() {
  return std::chrono::floor<microseconds>(std::chrono::system_clock::now());
}

TPreciseTime PreciseGetTickCount() {
  return PreciseGetTime();
}

TSystemTime PreciseTimeToSystemTime(TPreciseTime time) {
  const timeval parts = Split(time);
  tm local{};
  localtime_r(&parts.tv_sec, &local);
  const auto field = [](long value) { return static_cast<uint16_t>(value); };
  return {.wYear = field(local.tm_year + 1900),
          .wMonth = field(local.tm_mon + 1),
          .wDay = field(local.tm_mday),
          .wHour = field(local.tm_hour),
          .wMinute = field(local.tm_min),
          .wSecond = field(local.tm_sec),
          .wMilliseconds = field(parts.tv_usec / 1000)};
}

TPreciseTime SystemTimeToPreciseTime(const TSystemTime& time) {
  if (time.wYear < 1970 || time.wYear > 2038) return PRECISE_EMPTY_TIME;
  tm local{};
  local.tm_year = time.wYear - 1900;
  local.tm_mon = time.wMonth - 1;
  local.tm_mday = time.wDay;
  local.tm_hour = time.wHour;
  local.tm_min = time.wMinute;
  local.tm_sec = time.wSecond;
  local.tm_isdst = -1;
  return TPreciseTime(seconds(mktime(&local)) + std::chrono::milliseconds(time.wMilliseconds));
}

bool SetLocalTime(const TSystemTime& time) {
  const TPreciseTime target = SystemTimeToPreciseTime(time);
  if (target == PRECISE_EMPTY_TIME) {
    errno = EINVAL;
    return false;
  }
  const timeval parts = Split(target);
  return settimeofday(&parts, nullptr) == 0;
}

uint64_t HtoNPreciseTime(TPreciseTime time) {
  const timeval parts = Split(time);
  return std::bit_cast<uint64_t>(
      std::array{htonl(static_cast<uint32_t>(parts.tv_usec)), htonl(static_cast<uint32_t>(parts.tv_sec))});
}

TPreciseTime NtoHPreciseTime(uint64_t networkForm) {
  const auto words = std::bit_cast<std::array<uint32_t, 2>>(networkForm);
  return TPreciseTime(seconds(ntohl(words[1])) + microseconds(ntohl(words[0])));
}

std::string PreciseTimeToString(TPreciseTime time, TPreciseDateTimeFormat format) {
  using enum TPreciseDateTimeFormat;
  const TSystemTime local = PreciseTimeToSystemTime(time);
  std::string text;
  if (format != dtTime && format != dtTimeMicroseconds) {
    const std::string_view separator = DateSeparator();
    text = Format("%.2d%s%.2d%s%.2d", local.wDay, separator, local.wMonth, separator, local.wYear % 100);
    if (format == dtDate) return text;
    text += ' ';
  }
  text += Format("%.2d:%.2d:%.2d", local.wHour, local.wMinute, local.wSecond);
  if (format == dtDateTimeMicroseconds || format == dtTimeMicroseconds) text += Format(".%.6d", Split(time).tv_usec);
  return text;
}

}  // namespace vandrel
