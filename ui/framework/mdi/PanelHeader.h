#pragma once

#include "platform/FlagSet.h"

namespace salvent {

/// In the order in which the buttons stand from the header's end.
enum class THeaderButton { hbClose, hbMaximize, hbMinimize };
using THeaderButtons = FlagSet<THeaderButton>;

enum class THeaderPosition { hpTop, hpLeft };

/// The settings of a caption panel's header.
struct TPanelHeader {
  static constexpr int ButtonSize = 18;

  THeaderButtons Buttons = THeaderButton::hbClose;
  THeaderPosition Position = THeaderPosition::hpTop;
  /// Whether the buttons and the icon answer to clicks.
  bool Enabled = true;
  /// A thin strip with coloured buttons and neither caption nor icon.
  bool TinySize = false;
  bool Visible = true;

  /// The header's thickness while it is visible.
  int HeaderSize() const { return TinySize ? 5 : 21; }

  bool operator==(const TPanelHeader&) const = default;
};

}  // namespace salvent
