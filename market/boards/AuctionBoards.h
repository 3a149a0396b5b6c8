#pragma once

#include <QString>

namespace salvent {

/// Whether the board holds the central bank's auctions.
inline bool IsAuctionCB(const QString& board) {
  return board == "AUCB" || board == "ACBT" || board == "ACBN";
}

}  // namespace salvent
