#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "libvandrel/common/vandrel.h"
#include "libvandrel/protocol/Protocol.h"

namespace vandrel {

/// Which result a status gives for one kind of request. An unavailable trading system always gives QEL_TSUNAVAIL, and
/// a status that is not listed QEL_TSERROR.
using TStatusResults = std::initializer_list<std::pair<TReplyStatus, TQELResult>>;

/// A decoded reply. Most replies are a TQELMsg, whose DataLen is believed only as far as the bytes go.
struct TReply {
  TReplyStatus Status = TReplyStatus::Ok;
  std::string Data;

  TQELResult Result(TStatusResults results) const;

  /// Whether the data begins with a whole TQELMsg.
  bool HoldsMsg() const;

  /// Null without a whole message.
  TQELMsg* AsQELMsg();

  /// The bytes after the message.
  std::string_view Trailer() const;

  /// The message's text, or the complaint about its size; empty for a reply without data.
  std::string Text() const;
  std::string SizeErrorText() const;

  /// Replaces the data by a message that holds the text.
  TQELMsg* StoreReplyStr(std::string_view text);
};

/// The DataLen bytes of a message that is known to be whole; none for a null pointer.
std::string_view DataOf(const TQELMsg* msg);

}  // namespace vandrel
