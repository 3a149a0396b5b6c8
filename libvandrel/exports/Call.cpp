#include "libvandrel/exports/Call.h"

#include <algorithm>

#include "libvandrel/common/ExtUtils.h"

namespace vandrel {
namespace {

constexpr size_t MaxNameLength = 255;
constexpr size_t MaxParamsLength = 65535;
constexpr size_t MaxLoggedReply = 4095;

bool ComesWithServerText(TQELResult result) {
  constexpr TQELResult Results[] = {QEL_TSERROR,   QEL_CRITICAL, QEL_TSREJECTED,
                                    QEL_TSUNAVAIL, QEL_CRYPTO,   QEL_NOTSUPPORTED};
  return std::ranges::count(Results, result) != 0;
}

std::optional<std::string_view> TextArg(const char* text, size_t minLength, size_t maxLength) {
  const size_t length = EStrLLen(text, maxLength + 1);
  if (length < minLength || length > maxLength) return std::nullopt;
  return std::string_view(text, length);
}

}  // namespace

TConnectionList& Connects() {
  // Handles differ from run to run, so that a caller who makes one up finds out early.
  static TConnectionList list(1 + static_cast<int>(PreciseGetTime().time_since_epoch().count() % 1000));
  return list;
}

std::string_view TCall::TextOf(const TAnswer& answer) const {
  return answer.Msg ? DataOf(answer.Msg) : Connection.Texts().GetQELErrorMsg(answer.Result);
}

void TCall::LogError(std::string_view prefix, const TAnswer& answer) const {
  const size_t length = DataOf(answer.Msg).size();
  const bool showReply = ComesWithServerText(answer.Result) && length > 0 && length <= MaxLoggedReply;
  Log.Log(LogErrors, "%s: %d: %s", prefix, answer.Result, TextOf({answer.Result, showReply ? answer.Msg : nullptr}));
}

void TCall::LogError(std::string_view function, std::string_view arguments, const TAnswer& answer) const {
  LogError(Format("<-- vandrel.%s(%s)", function, ArgumentsToRepeat(arguments)), answer);
}

TQELResult HandleException(const char* function, TKavrLogFile* log) noexcept {
  const auto report = [&](TQELResult result, const char* text) {
    if (log) log->Log(LogErrors, "<-- vandrel.%s(): %d: %s", function, result, text);
    return result;
  };
  try {
    throw;
  } catch (const std::bad_alloc& error) {
    return report(QEL_NOMEMORY, error.what());
  } catch (const std::exception& error) {
    return report(QEL_CRITICAL, error.what());
  } catch (...) {
    return report(QEL_UNKNOWN, "");
  }
}

std::optional<std::string_view> NameArg(const char* text) {
  return TextArg(text, 1, MaxNameLength);
}

std::optional<std::string_view> ParamsArg(const char* text) {
  return TextArg(text, 0, MaxParamsLength);
}

void StrToPChar(std::string_view text, char* buffer) {
  if (buffer) buffer[text.copy(buffer, QEL_TEXT_SIZE - 1)] = '\0';
}

TQELResult RefuseString(char* buffer) {
  return Guarded(__func__, nullptr, [buffer] {
    StrToPChar(TVocabulary().Translate("vandrel_LongParamsArg"), buffer);
    return QEL_INVALIDARG;
  });
}

}  // namespace vandrel
