#pragma once

#include <QChar>

namespace salvent {

class TKelmaColors;
class TKelmaIface;

/// What the cell renderers need of the main window.
class IRenderHost {
public:
  virtual ~IRenderHost() = default;

  /// The colours of the side 'B' or 'S'; null for any other.
  virtual const TKelmaColors* GetEntryColors(QChar side) = 0;
  /// The trading session's interface; null without one.
  virtual const TKelmaIface* TradingInterface() = 0;
};

/// Null while none is installed.
IRenderHost* RenderHost();
/// Not owned; null for none.
void InstallRenderHost(IRenderHost* host);

}  // namespace salvent
