#pragma once

#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {

/// The window of the securities that a search found. There is one per market type; it stays on top, belongs to no
/// market, and its row menu leaves out the commands that edit or apply the data sets.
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
  TVynActionItems RowItems() const override;

private:
  TVynMarketType aMarket;
};

}  // namespace salvent
