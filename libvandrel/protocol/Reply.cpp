#include "libvandrel/protocol/Reply.h"

#include "libvandrel/common/ByteOrder.h"
#include "libvandrel/common/Format.h"

namespace vandrel {
namespace {

size_t MsgSize(std::string_view data) {
  return sizeof(TQELMsg) + Load<TQELMsg>(data).DataLen;
}

}  // namespace

TQELResult TReply::Result(TStatusResults results) const {
  for (const auto& [status, result] : results) {
    if (status == Status) return result;
  }
  return Status == TReplyStatus::Unavailable ? QEL_TSUNAVAIL : QEL_TSERROR;
}

bool TReply::HoldsMsg() const {
  return MsgSize(Data) <= Data.size();
}

TQELMsg* TReply::AsQELMsg() {
  return HoldsMsg() ? reinterpret_cast<TQELMsg*>(Data.data()) : nullptr;
}

std::string_view TReply::Trailer() const {
  return HoldsMsg() ? std::string_view(Data).substr(MsgSize(Data)) : std::string_view();
}

std::string TReply::Text() const {
  if (HoldsMsg()) return Data.substr(sizeof(TQELMsg), Load<TQELMsg>(Data).DataLen);
  return Data.empty() ? std::string() : SizeErrorText();
}

std::string TReply::SizeErrorText() const {
  return Format("Invalid data size received: datalen=%d, packetlen=%d", Load<TQELMsg>(Data).DataLen, Data.size());
}

TQELMsg* TReply::StoreReplyStr(std::string_view text) {
  Data = BytesOf(TQELMsg{static_cast<uint32_t>(text.size())});
  Data += text;
  return AsQELMsg();
}

std::string_view DataOf(const TQELMsg* msg) {
  return msg ? std::string_view(reinterpret_cast<const char*>(msg + 1), msg->DataLen) : std::string_view();
}

}  // namespace vandrel
