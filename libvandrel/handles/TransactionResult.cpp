#include "libvandrel/handles/TransactionResult.h"

#include <algorithm>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/common/Format.h"

namespace vandrel {
namespace {

using namespace std::string_view_literals;

constexpr size_t MaxParams = 10;
constexpr size_t NotFound = std::string_view::npos;

/// "ERROR" in English, Russian and Ukrainian.
constexpr std::string_view ErrorWords[] = {"ERROR", "\xCE\xD8\xC8\xC1\xCA\xC0", "\xCF\xCE\xCC\xC8\xCB\xCA\xC0"};

int32_t MessageCode(std::string_view line) {
  const size_t open = line.find('(');
  const size_t close = line.find(')', open);
  return close == NotFound ? 0 : EStrToIntPChar(line.substr(open + 1, close - open - 1), 0);
}

TQELResult ErrorCode(TQELResult result, std::string_view line, int32_t messageCode) {
  if (result != QEL_OK && result != QEL_TSREJECTED) return result;
  if (std::ranges::any_of(ErrorWords, [line](auto word) { return line.starts_with(word); })) return QEL_TSREJECTED;
  return messageCode != 0 ? QEL_OK : result;
}

/// Reads the pairs "Name=Value;" after the text's NUL, ending each name and value in place.
std::vector<TQELTransParam> CutParams(std::string& line) {
  constexpr std::string_view Delimiters = "=;\0"sv;
  std::vector<TQELTransParam> params;
  size_t name = line.find_first_not_of('\0', line.find('\0'));
  while (name != NotFound && params.size() < MaxParams) {
    const size_t equals = line.find_first_of(Delimiters, name);
    if (equals == NotFound || equals == name || line[equals] != '=') break;
    const size_t end = line.find_first_of(Delimiters, equals + 1);
    if (end == NotFound || line[end] == '=') break;
    params.push_back({&line[name], &line[equals + 1]});
    name = line[end] == ';' ? end + 1 : NotFound;
    line[equals] = line[end] = '\0';
  }
  return params;
}

std::string DumpParams(const TQELTransReply& reply) {
  std::string text;
  for (int i = 0; i < reply.ParamCount; ++i) {
    text += Format("\r\n\t\t%d. Name: %s; Value: %s", i, reply.Params[i].Name, reply.Params[i].Value);
  }
  return text;
}

}  // namespace

TQELExecTransResult TTransactionResult::Setup(TQELResult result, std::string_view text, bool split) {
  fLines.clear();
  fReplies.clear();
  if (split) {
    for (const std::string_view line : SplitLines(text)) AddReply(result, line);
  } else if (!text.empty()) {
    AddReply(result, text);
  }
  return {static_cast<uint32_t>(fReplies.size()), fReplies.data()};
}

void TTransactionResult::AddReply(TQELResult result, std::string_view text) {
  TLine& line = fLines.emplace_back(TLine{std::string(text)});
  line.Params = CutParams(line.Bytes);
  const int32_t messageCode = MessageCode(text);
  fReplies.push_back({ErrorCode(result, text, messageCode), messageCode, line.Bytes.c_str(),
                      static_cast<int32_t>(line.Params.size()), line.Params.data()});
}

std::string DumpReplies(const TQELExecTransResult& list) {
  if (list.ReplyCount == 0) return {};
  if (list.ReplyCount == 1) return list.Replies[0].MsgText + DumpParams(list.Replies[0]);
  std::string text = Format("%d replies returned:", list.ReplyCount);
  for (uint32_t i = 0; i < list.ReplyCount; ++i) {
    const TQELTransReply& reply = list.Replies[i];
    text += Format("\r\n\t%d. ErrCode: %d; MsgCode: %d; MsgText: \"%s\"; ParamCount: %d%s", i, reply.ErrCode,
                   reply.MsgCode, reply.MsgText, reply.ParamCount, DumpParams(reply));
  }
  return text;
}

}  // namespace vandrel
