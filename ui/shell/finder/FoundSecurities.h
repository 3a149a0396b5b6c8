#pragma once

#include "ui/controls/render/BaseRenderer.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {

/// The window of the securities that a search found. There is one per market type; it stays on top, belongs to no
/// market, and its row menu leaves out the commands that edit or apply the data sets.
///
/// The search's client fills the table, and the names that its rows show: those of boards in SYS_EXTBOARDS and those
/// of securities in SYS_EXTSECUNIQ. A row finds its names when it is written, so the names come first.
class TfrFoundSecsBrowse : public TfrBaseBrowse {
  Q_OBJECT

public:
  explicit TfrFoundSecsBrowse(QWidget* owner);
  ~TfrFoundSecsBrowse() override;

  static TChildBehaviour Behaviour() { return {cbContextRequired, cbAlwaysOnTop}; }
  /// The window of the main window's current market.
  static TfrBaseChild* Singleton();

  TVynMarketType Market() const override { return mktNone; }
  /// The security code that the window's context selects.
  void UpdateContext(const Variant& secCode);

protected:
  /// The window opens in the top right corner of its sheet, clear of the windows that cascade from the other one.
  void FrameSetup() override;
  TVynActionItems RowItems() const override;

private:
  TVynMarketType aMarket;
};

/// The renderer of a search result's LOCATION: a narrow column that shows no text.
class TOPVLocationRenderer : public TBaseRenderer {
public:
  void Adjust(int& width) override { width = 40; }
  bool Render(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) override;
};

/// Registers TOPVLocationRenderer under the two names that the interface's fields use.
void RegisterFoundSecurities();

}  // namespace salvent
