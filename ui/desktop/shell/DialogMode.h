#pragma once

#include <cstdint>

namespace salvent {

/// The purpose for which a transaction dialog is opened.
enum class TDialogMode : std::uint8_t {
  dmEnter,
  dmEdit,
  dmAccept,  ///< Accepts an offer or a counterparty's order.
  dmCpEdit,  ///< Changes an order together with the counterparty's.
  dmPacket,  ///< Edits one row of an order packet.
  dmAmend,
};
using enum TDialogMode;

}  // namespace salvent
