#pragma once

#include <cstdint>
#include <functional>

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "platform/Fixed.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/framework/forms/BaseFrame.h"
#include "ui/tables/quotes/QuoteIndex.h"

namespace salvent {

class TfrBaseBrowse;
class TShadowPanel;
class TVynRecord;
class TVynParams;

/// What a number of lots would get against one half of a book: the limit price that fills it, the average price of
/// the fill and the quantity reached.
struct TQuoteFill {
  double Price = 0;
  double WaPrice = 0;
  std::int64_t Quantity = 0;
};

/// Walks the sorted index from the best price of the side `direction` outwards. On a full-amount board only a single
/// level that covers the order counts, else the largest one seen. The average is left unrounded. False when the side
/// has no level.
bool ScanQuotes(const TQuoteIndices& indices, QChar direction, std::int64_t qty, bool fullAmount, TQuoteFill& fill);

/// One half of the panel: its button and the figures of its fill.
struct TBuySellSide : TQuoteFill {
  /// 'S' for the Sell side at the left, 'B' for the Buy side at the right.
  QChar Direction;
  QPushButton* Button = nullptr;
  QRect QuantityRect;
  QRect WaPriceRect;
  bool Valid = false;
  bool Enough = false;
  bool Visible = false;

  bool IsLeft() const { return Direction == u'S'; }
};

/// The quick order entry above an order book: the fill of a number of lots against either side on a Sell and a Buy
/// button, which open the order dialog filled in or, in turbo mode, send the order at once without a confirmation.
/// Turbo mode locks the book after a time without input and switches itself off after a fixed time.
class TfrTurboOrder : public TfrBase {
  Q_OBJECT

public:
  explicit TfrTurboOrder(QWidget* owner);
  ~TfrTurboOrder() override;

  /// The book's security; null until the book found it. Only another security clears the quantity.
  void SetSecurity(TVynRecord* security);
  void UpdateQuotes(const TQuoteIndices& indices);
  void SettingsChanged();
  void SetButtonFont(const QFont& font);

  bool TurboMode() const { return fTurboMode; }
  void SetTurboMode(bool on);
  bool TurboLocked() const { return fTurboLocked; }
  void SetTurboLocked(bool locked);
  /// Runs the checks of the one-second timer.
  void TurboTick();
  bool VwapOrder() const { return fVwapOrderSupported && VwapMode->isChecked(); }
  const TBuySellSide& Side(QChar direction) const { return direction == u'S' ? fLeftSide : fRightSide; }

  /// Milliseconds cut to 32 bits: now, and the user's last input anywhere in the program.
  std::function<std::uint32_t()> TickCount;
  std::function<std::uint32_t()> LastInputTime;

  QLabel* OrderValue = Add<QLabel>("OrderValue", "Quantity:");
  TKelmaNumberEdit* neOrderValue = Add<TKelmaNumberEdit>("neOrderValue");
  QCheckBox* cbTurboMode = Add<QCheckBox>("cbTurboMode", "Turbo");
  QCheckBox* VwapMode = Add<QCheckBox>("VwapMode", "VWAP");
  QToolButton* QuickButtons = Add<QToolButton>("QuickButtons");
  QMenu* QuickMenu = Add<QMenu>("QuickMenu");
  QLabel* LotSize = Add<QLabel>("LotSize", "Lot size: %s, total: %s %s");
  QPushButton* SellButton = Add<QPushButton>("SellButton", "Sell");
  QLabel* Spread = Add<QLabel>("Spread");
  QPushButton* BuyButton = Add<QPushButton>("BuyButton", "Buy");

protected:
  void Loaded() override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TfrBaseBrowse* Container() const;
  void Calculate(bool force);
  void UpdateSide(TBuySellSide& side, bool force);
  void CalculateSpread();
  void UpdateLotSize();
  void UpdateCursor();
  void PopulateQuickButtons();
  /// Keeps the book's window tall enough to show the panel whole.
  void UpdateConstraints();
  void LayoutSides();
  /// Puts the two modes beside the quantity where the panel has the room, else on a line of their own under it.
  void PlaceModes();
  /// Puts the spread between the two buttons where the panel has the room, else over the middle of their upper halves,
  /// where their captions leave it free.
  void PlaceSpread();
  void DrawSide(QPainter& painter, const TBuySellSide& side) const;
  void DrawButton(QPainter& painter, const TBuySellSide& side) const;
  QRgb StyleColor(const QString& name, bool back, QRgb fallback) const;
  bool OrderAllowed() const;
  void BuySellButtonClick(TBuySellSide& side);
  void EnterTurboOrder(const TBuySellSide& side, bool negdeal);
  QString DefaultAccount(const QString& board) const;
  QString BrokerRef(const QString& board, const QString& account, const Variant& clientCode) const;
  QString FormatPrice(double price) const;

  /// The line of the quantity, and the one under it that takes the modes where the panel is narrower than both.
  QBoxLayout* fQuantityLine = nullptr;
  QBoxLayout* fModesLine = nullptr;
  bool fModesBelow = false;
  /// The line of the buttons, and whether the spread lies over them rather than in the line.
  QBoxLayout* fButtonsLine = nullptr;
  bool fSpreadOver = false;
  TQuoteIndices fIndices;
  TVynRecord* fSecurity = nullptr;
  QString fSecurityKey;
  int fDecimals = 0;
  TFixed fLotSize;
  std::int64_t fOrderQty = 0;
  TBuySellSide fLeftSide;
  TBuySellSide fRightSide;
  QString fLotSizePrompt;
  bool fVwapOrderSupported = false;
  bool fShowVwapInfo = true;
  bool fFullAmount = false;
  std::uint32_t fClickTime = 0;
  bool fClicked = false;
  QChar fInstrType;
  bool fIsSwap = false;
  bool fChanging = false;
  bool fTurboMode = false;
  bool fTurboLocked = false;
  std::uint32_t fTurboModeActivationTime = 0;
  std::function<void()> fSavedOnIconClick;
  int fSavedImageIndex = -1;
  QPointer<TShadowPanel> fShadow;
  QTimer fTurboTimer;
  QFont fButtonFont;
  QString fSpotSell;
  QString fSpotBuy;
};

}  // namespace salvent
