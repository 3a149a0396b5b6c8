#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "engine/jobs/KelmaJob.h"
#include "engine/model/MessageObserver.h"
#include "platform/Fixed.h"
#include "plugins/rfs/RfsAmounts.h"
#include "plugins/rfs/RfsBaseActionFrame.h"
#include "plugins/rfs/RfsSessionFrame.h"
#include "store/views/VynViewLink.h"
#include "ui/controls/grid/CellTextWriter.h"
#include "ui/controls/lookup/LookupCombo.h"

namespace salvent {

class TmdlRFS;

/// A button or box whose face its window draws.
class TRfsPaintedButton : public QPushButton {
public:
  using QPushButton::QPushButton;

  std::function<void(QPainter& painter)> OnPaint;
  /// Where the caption stands.
  Qt::Alignment TextAlignment = Qt::AlignHCenter;

protected:
  void paintEvent(QPaintEvent* event) override;
};

class TRfsPaintBox : public QWidget {
public:
  using QWidget::QWidget;

  std::function<void(QPainter& painter)> OnPaint;

protected:
  void paintEvent(QPaintEvent* event) override;
};

/// The taker's window: the trader chooses a security, an account, an amount, a direction and a duration and asks the
/// liquidity providers for prices. While the auction runs the two take buttons show the best offer and the best bid
/// that they stream, with the time left; one click deals on a price, and the auction can be stopped. The window shows
/// how the auction ended until the next one starts.
class TfrRfsTaker : public TfrRfsBaseAction {
  Q_OBJECT

public:
  enum class TSecType { stSpot, stSwap };

  explicit TfrRfsTaker(QWidget* owner = nullptr);
  ~TfrRfsTaker() override;

  /// The auction that the window follows; 0 for none.
  std::int64_t AuctionID() const { return fAuctionID; }
  void SetAuctionID(std::int64_t id);
  TSecType SecType() const { return fSecType; }
  void SetSecType(TSecType type);
  bool Expanded() const { return fExpanded; }
  /// The least height of a window through which the controls scroll: a row of them, as high as the Get Price button.
  int LeastScrolledHeight() const;
  void SetExpanded(bool value);

  /// Reads the amount box's kind of text for the chosen security; a valid one is rewritten in its canonical form.
  bool StrToQuantity(QString& text, std::int64_t& quantity) const;
  /// What the amount box takes for the chosen security, with the caption of its field.
  QString AmountLimitsText() const;
  /// The auction's number in the reply to its start: the digits after its first "#". 0 when there are none, or they
  /// don't fit 64 bits.
  static std::int64_t GetAuctionID(const QString& reply);

  void StartAuction();
  /// Asks first when `askConfirmation`.
  void StopAuction(bool askConfirmation);
  /// Deals at the price: 'B' takes the best offer, 'S' the best bid.
  void TakeAuction(QChar direction, TFixed price);

  const QString& BuyPrice() const { return fBuyPrice; }
  const QString& SellPrice() const { return fSellPrice; }
  /// The prices of the quote book's bids ('B') or offers ('S') below the best one, which the take button shows, in
  /// the instrument's decimals, as the lines under the buttons show them.
  QStringList DeeperQuotes(QChar side) const;

protected:
  void Loaded() override;
  void DoInitializeLayout(const TVynParams& params) override;
  void DoInitializeColors() override;
  void DoInitializeControls() override;
  void DoUpdateControls() override;
  void DoSaveParams(TVynParams& params) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The kinds of transaction in flight.
  static constexpr int trStart = 1;
  static constexpr int trCancel = 2;
  static constexpr int trTake = 3;

  /// The running request-for-stream module; throws where there is none.
  static TmdlRFS& Module();
  /// Whether the request-for-stream session is connected and its module has its store.
  static bool Connected();
  /// The first character of a value's text; none for an empty one.
  static QChar FirstChar(const Variant& value);

  void InitializeSecTypes();
  /// The trader's own choice of the type.
  void ChooseSecType(TSecType type);
  /// The take buttons' large fonts, and the room that they need.
  void InitializeFonts();
  void UpdateSecCode(const QString& wanted = {});
  /// Chooses a security as the window's own choice, or none; one that the list lacks yet is chosen when it comes in.
  void ShowSecurity(const Variant& code);
  void DisplayParams(const TVynParams& params);
  /// Visible parameters are those of the transaction, with the amount in lots; the others are kept with the window.
  void GatherParams(TVynParams& params, bool visible) const;
  /// Those to show: the window's own at its first display and until something is chosen in it, then what the trader
  /// chose before a session came back.
  const TVynParams* ShownParams() const;
  /// Keeps what the trader has chosen while the window shows it whole.
  void RememberChoice();
  /// Shows a take that the exchange refused, or the security of the trader's choice that is gone, with the best
  /// price that stands now; nothing for an empty text.
  void ShowNotice(const QString& text, QChar side = {});
  void UpdateNotice();
  void PlaceNotice();
  void GetReadyToStart();
  /// The take buttons while an auction runs, else Get Price.
  void BringButtonsIntoSight() override;
  /// Scrolls what the auction came to into sight, as its status tells it, where the window scrolls its controls.
  void BringOutcomeIntoSight();
  /// The price step of the auction's security; none when it has none.
  std::optional<TFixed> PriceStep() const;
  static bool IsMultiple(TFixed price, TFixed step);
  TVynViewPtr CreateQuotebookView();
  void UpdateAuctionInfo(const TVynRecord* row);
  void SecCodeChange();
  /// Keeps the session's securities fresh while the window is open, so that a settlement date that moves on with the
  /// trading day is shown at once.
  void ObserveSecurities();
  void StopObservingSecurities();
  void StartStopClick();

  void SecsLoaded(TKelmaJob& job);
  void TrdAccLoaded(TKelmaJob& job);
  void ClientCodeLoaded(TKelmaJob& job);
  void AuctionStarted(TKelmaJob& job);
  void AuctionStopped(TKelmaJob& job);
  void AuctionTaken(TKelmaJob& job);

  void SetLotSize(int size) { fLotSize = size; }
  void SetFaceUnit(const QString& unit);
  void SetIsSwap(bool on);

  // The amount box and the drawing.
  void AmountExit();
  TRfsAmountRules AmountRules() const;
  // A text that the amount or the duration box doesn't take stays as the user typed it, in red with a note of what
  // the box takes, and starts nothing.
  /// Whole seconds of at most as many digits as the exchange's field of an auction's duration holds.
  static bool IsSeconds(const QString& text);
  static int DurationDigits();
  bool AmountRefused() const;
  bool DurationRefused() const;
  QString DurationLimitsText() const;
  void AmountEdited();
  void DurationEdited();
  static void ShowRefusal(QComboBox* box, bool refused, const QString& limits);
  /// Shows the box that keeps an auction from starting and what it takes; false when there is none.
  bool PointAtRefusal();
  void UpdateAmounts();
  void UpdateBuySell();
  /// Gives both take buttons the largest font, up to the prices', in which their captions fit.
  void FitCaptions();
  void SetBuyPrice(const QString& text);
  void SetSellPrice(const QString& text);
  const TButtonColors& GetButtonStateColors(const QAbstractButton* button) const;
  void DrawButton(QPainter& painter, TRfsPaintedButton& button, const QString& price);
  void DrawPrice(TCellCanvas& canvas, QRect rect, const QString& price, Qt::Alignment alignment);
  void PaintStatus(QPainter& painter);
  void PaintQuotes(QPainter& painter);

  QWidget* ControlsPanel = Add<QWidget>("ControlsPanel");
  QToolButton* SecTypeButton = Add<QToolButton>("SecTypeButton");
  TVynLookupCombo* SecCode = Add<TVynLookupCombo>("SecCode");
  TVynLookupCombo* TrdAcc = Add<TVynLookupCombo>("TrdAcc");
  QLabel* SettleDate = Add<QLabel>("SettleDate", "Settlement date:");
  QLabel* SettleDate2 = Add<QLabel>("SettleDate2");
  QLabel* FaceValue = Add<QLabel>("FaceValue", "Face value:");
  QLineEdit* BrokerRef = Add<QLineEdit>("BrokerRef");
  TVynLookupCombo* ClientCode = Add<TVynLookupCombo>("ClientCode");
  QLabel* Amount = Add<QLabel>("Amount", "Amount:");
  QComboBox* cbAmount = Add<QComboBox>("cbAmount");
  QRadioButton* BuySide = Add<QRadioButton>("BuySide", "Buy");
  QRadioButton* SellSide = Add<QRadioButton>("SellSide", "Sell");
  QRadioButton* BothSide = Add<QRadioButton>("BothSide", "Both");
  QLabel* Duration = Add<QLabel>("Duration", "Duration, sec:");
  QComboBox* cbDuration = Add<QComboBox>("cbDuration");
  QCheckBox* Anonymous = Add<QCheckBox>("Anonymous", "Anonymous");
  QCheckBox* FullAmount = Add<QCheckBox>("FullAmount", "Full amount");
  QWidget* TakeArea = Add<QWidget>("TakeArea");
  TRfsPaintedButton* RfsStatus = Add<TRfsPaintedButton>("RfsStatus", "Terminated");
  TRfsPaintedButton* TakeSell = Add<TRfsPaintedButton>("TakeSell", "Sell");
  TRfsPaintedButton* TakeBuy = Add<TRfsPaintedButton>("TakeBuy", "Buy");
  TRfsPaintBox* Spread = Add<TRfsPaintBox>("Spread");
  QLabel* Notice = Add<QLabel>("Notice");
  QLabel* lbSpread = Add<QLabel>("lbSpread");
  QPushButton* StartStop = Add<QPushButton>("StartStop", "Get Price");
  TfrRfsSession* RfsSession = Add<TfrRfsSession>("RfsSession");
  TRfsPaintBox* Quotes = Add<TRfsPaintBox>("Quotes");
  QToolButton* ExpandButton = Add<QToolButton>("ExpandButton");
  QMenu* SecTypeMenu = Add<QMenu>("SecTypeMenu");

  std::int64_t fAuctionID = 0;
  std::int64_t fQuotebookHandle = 0;
  TKelmaMessage* fObservedSecs = nullptr;
  std::shared_ptr<IMessageObserver> fSecsObserver;
  TVynViewPtr fQuotebookView;
  TVynViewHandler fQuotebookLink;
  /// Keeps the trading session's accounts loaded.
  TVynViewPtr fMainAccounts;
  QString fSecBoard;
  QString fSecCode;
  QChar fDirection = u' ';
  std::int64_t fQuantity = 0;
  int fDuration = 0;
  /// The deal line under the final status, with "%s" for the price; that of the last take.
  QString fMatchResult;
  QString fFaceUnit;
  QString fPair;
  int fLotSize = 0;
  /// The security's decimals; -1 while unknown.
  int fDecimals = -1;
  /// What the trader chose last, which a session that comes back with new lists shows again.
  TVynParams fChosen;
  /// Set while the window shows what it keeps, which then stays as it was.
  bool fRestoring = false;
  /// The security that the window itself chose last; another that the list shows is the trader's choice.
  QString fShownSecCode;
  /// The trader has chosen something in the window himself: a type, a security, an amount, a duration, an account...
  bool fTraderChose = false;
  QString fNotice;
  /// The side whose best price the notice names; none for a notice without a price.
  QChar fNoticeSide;
  /// Why the exchange refused the last take of the auction: the auction's end shows it under its status.
  QString fTakeRefusal;
  bool fIsSwap = false;
  bool fIsOunce = false;
  bool fIsMetal = false;
  bool fIsExtMaker = false;
  TFixed fTradePrice;
  TSecType fSecType = TSecType::stSpot;
  bool fExpanded = false;
  QString fBuyPrice;
  QString fSellPrice;
  QString sSettleDatePrompt;
  QString sFaceValuePrompt;
  QString sGetPriceCaption;
  QString sStopCaption;
  QString sStopConfirmation;
  QString sBuyCaption;
  QString sSellCaption;
  /// The take buttons' font of the prices.
  QFont fTakeFont;
  /// The prices change with every quote, and are set without Qt's text layout.
  TCellTextWriter fTextWriter;
  TButtonColors fTakeBuyColors;
  TButtonColors fTakeSellColors;
  TButtonColors fRfsStatusColors;
};

}  // namespace salvent
