#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "libvandrel/common/vandrel.h"

namespace vandrel {

/// Owns a reply list and all that it points to.
class TTransactionResult {
public:
  /// Builds the list from a server's text, a reply per line when split. The list before it is gone.
  TQELExecTransResult Setup(TQELResult result, std::string_view text, bool split = true);

private:
  /// A copy of a line in which NUL bytes end the text, the names and the values.
  struct TLine {
    std::string Bytes;
    std::vector<TQELTransParam> Params;
  };

  void AddReply(TQELResult result, std::string_view text);

  std::deque<TLine> fLines;
  std::vector<TQELTransReply> fReplies;
};

/// The whole list as text, for the log.
std::string DumpReplies(const TQELExecTransResult& list);

}  // namespace vandrel
