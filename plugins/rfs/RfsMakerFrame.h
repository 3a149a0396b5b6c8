#pragma once

#include <array>
#include <cstdint>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "engine/jobs/KelmaJob.h"
#include "platform/Fixed.h"
#include "plugins/rfs/RfsBaseActionFrame.h"
#include "plugins/rfs/RfsSessionFrame.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"

namespace salvent {

class TKelmaJob;

/// The window in which a liquidity provider answers one auction: it shows what the taker asks for, proposes a two-way
/// price from the market's bid and a spread for the currency pair and the amount, lets the maker move the buy price,
/// the spread and the sell price by the instrument's price step, and streams the quote into the auction until it ends.
/// Stop withdraws the maker's quotes. When the auction ends a bar says how, with the deal's price after a deal.
class TfrRfsMaker : public TfrRfsBaseAction {
  Q_OBJECT

public:
  explicit TfrRfsMaker(QWidget* owner = nullptr);
  ~TfrRfsMaker() override;

  /// The auction quoted; 0 for none, as after its end.
  std::int64_t AuctionID() const { return fAuctionID; }
  /// Attaches the window to an auction, or with 0 detaches it.
  void SetAuctionID(std::int64_t id);
  /// Puts the focus in the first price that the maker quotes: the buy price, or the sell price where he only sells.
  void FocusFirstPrice();
  /// Withdraws the maker's quotes of the auction, when there are or may be some.
  void CancelQuoting();
  /// Whether the window may close; asks the user while an auction is attached.
  bool CanClose();
  /// Closes the window or dialog that hosts the frame.
  void CloseFrame();
  /// The keys of the hosting dialog: Escape asks to close, Ctrl+Left and Ctrl+Right move the whole quote. True when
  /// the key has been used up.
  bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers);

  /// The button that sends the quote, which Enter presses in the hosting dialog.
  QPushButton* SendButton() const { return Send; }

  bool HasMyBid() const { return fHasMyBid; }
  bool HasMyOffer() const { return fHasMyOffer; }

  /// The multiple of the price step nearest to the value, halves away from zero; the value itself while the step is
  /// unknown.
  TFixed RoundToMinStep(TFixed value) const;
  /// Keeps each price within the instrument's lowest and highest price.
  void CheckPriceLimits(TFixed& buy, TFixed& sell) const;
  /// The spread of the pair for the auction's amount.
  static TFixed PairSpread(const QString& pair, std::int64_t amount);

  /// "Would you like to close RFS quoting dialog?"
  static QString StopConfirmationText();

protected:
  void Loaded() override;
  void BeforeDestruction() override;
  void DoInitializeColors() override;
  void DoInitializeControls() override;
  void DoUpdateControls() override;

private:
  void UpdateAuctionInfo(const TVynRecord* row);
  void ShowRunning(const TVynRecord& row);
  void ShowEnded(QChar status, const TVynRecord& row);
  void FillPrices(const TVynRecord& security);
  QString MatchResult() const;
  /// The user's last quote of the auction in the status; failing that, for one who acts for the firm's traders and so
  /// withdraws all the firm's quotes of the auction, the firm's last. A colleague's quote is never a trader's own.
  const TVynRecord* OwnQuote(QChar status) const;
  /// The last quote of the auction in the status that the user placed himself.
  const TVynRecord* UsersQuote(QChar status) const;
  TVynRecord* CurrentSecRow() const;
  void ReadQuotes();
  void UpdateQuotes();
  /// Whether the quote has the sides and prices of the one placed last.
  bool IsPlacedQuote(const TVynRecord& quote) const;
  void ShowExtMatchError(std::uint32_t rowID);

  /// The first of the enabled price boxes that refuses what the maker typed in it; null when there is none.
  TKelmaNumberEdit* RefusedPrice() const;
  /// Puts the focus on the price box that refuses what it holds and tells again what it takes; false when none does.
  bool PointAtRefusedPrice();
  void ShiftPrice(TKelmaNumberEdit* edit, TFixed delta);
  TFixed GetDefaultBuyPrice() const;
  TFixed GetDefaultSpread() const;
  std::optional<TFixed> RoundedValue(const TKelmaNumberEdit* edit) const;
  void PutPrice(TKelmaNumberEdit* edit, TFixed value);

  void SendClick();
  void StopClick();
  void PlaceQuote();
  void WithdrawQuotes(bool answered);
  void QuotePlaced(TKelmaJob& job);
  void QuotesWithdrawn(TKelmaJob& job);
  void TrdAccLoaded(TKelmaJob& job);
  void OwnAccountsLoaded(TKelmaJob& job);
  /// The account last used, else the firm's default one, else the first of the list.
  void ChooseAccount();
  void ClientCodeLoaded(TKelmaJob& job);

  void BoxExit(TKelmaNumberEdit* edit);
  /// The box loses the focus: its price is rounded as on BoxExit, and a sell price raised to the buy price is told
  /// under the box when the maker has gone on to another control.
  void LeaveBox(TKelmaNumberEdit* edit, Qt::FocusReason reason);
  /// Leaves the box as Send does: true when its rounding and the prices that follow it leave the quote as shown.
  bool LeaveQuotedBox(TKelmaNumberEdit* edit);
  /// Whether leaving the box raises the sell price to the buy price: a sell price typed below the buy price, or a
  /// spread below 0.
  bool CrossesTheQuote(const TKelmaNumberEdit* edit) const;
  void BoxEnter(TKelmaNumberEdit* edit);
  void SpreadChange();
  /// Send, Interrupt and the time left, or the bar of the auction's end in their place; nothing in a window that quotes
  /// no auction.
  void BringButtonsIntoSight() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  QWidget* InfoPanel = Add<QWidget>("InfoPanel");
  QLabel* Alias = Add<QLabel>("Alias", "Tag:");
  QLabel* lbAlias = Add<QLabel>("lbAlias");
  QLabel* Contract = Add<QLabel>("Contract", "Contract:");
  QLabel* lbContract = Add<QLabel>("lbContract");
  QLabel* Amount = Add<QLabel>("Amount", "Amount:");
  QLabel* lbAmount = Add<QLabel>("lbAmount");
  QCheckBox* cbFullAmount = Add<QCheckBox>("cbFullAmount", "Full amount");
  QWidget* ControlsPanel = Add<QWidget>("ControlsPanel");
  QLabel* FaceValue = Add<QLabel>("FaceValue", "Face value:");
  QLabel* lbFaceValue = Add<QLabel>("lbFaceValue");
  TVynLookupCombo* TrdAcc = Add<TVynLookupCombo>("TrdAcc");
  TVynLookupCombo* ClientCode = Add<TVynLookupCombo>("ClientCode");
  QLineEdit* BrokerRef = Add<QLineEdit>("BrokerRef");
  QWidget* PricesPanel = Add<QWidget>("PricesPanel");
  QCheckBox* BuyOnly = Add<QCheckBox>("BuyOnly", "Buy only");
  QCheckBox* SellOnly = Add<QCheckBox>("SellOnly", "Sell only");
  QLabel* Buy = Add<QLabel>("Buy", "Buy");
  QLabel* Spread = Add<QLabel>("Spread", "Spread");
  QLabel* Sell = Add<QLabel>("Sell", "Sell");
  TKelmaNumberEdit* neBuy = Add<TKelmaNumberEdit>("neBuy");
  TKelmaNumberEdit* neSpread = Add<TKelmaNumberEdit>("neSpread");
  TKelmaNumberEdit* neSell = Add<TKelmaNumberEdit>("neSell");
  QToolButton* BuyUp = Add<QToolButton>("BuyUp");
  QToolButton* SpreadUp = Add<QToolButton>("SpreadUp");
  QToolButton* SellUp = Add<QToolButton>("SellUp");
  QToolButton* BuyDown = Add<QToolButton>("BuyDown");
  QToolButton* SpreadDown = Add<QToolButton>("SpreadDown");
  QToolButton* SellDown = Add<QToolButton>("SellDown");
  QToolButton* MoveLeft = Add<QToolButton>("MoveLeft");
  QToolButton* MoveRight = Add<QToolButton>("MoveRight");
  QWidget* QuotesPanel = Add<QWidget>("QuotesPanel");
  QLabel* Best = Add<QLabel>("Best", "Best");
  QLabel* BestBid = Add<QLabel>("BestBid");
  QLabel* BestOffer = Add<QLabel>("BestOffer");
  QFrame* Bevel = Add<QFrame>("Bevel");
  QWidget* StatusPanel = Add<QWidget>("StatusPanel");
  QPushButton* Stop = Add<QPushButton>("Stop", "Interrupt");
  QPushButton* Send = Add<QPushButton>("Send", "Send");
  TfrRfsSession* RfsSession = Add<TfrRfsSession>("RfsSession");
  QPushButton* RfsStatus = Add<QPushButton>("RfsStatus", "Terminated");

  std::int64_t fAuctionID = 0;
  QChar fDirection = u' ';
  std::int64_t fAmount = 0;
  QString fSecBoard;
  QString fSecCode;
  QString fPair;
  int fDecimals = 4;
  bool fCloseConfirmed = false;
  /// A quote has gone into the auction since the last withdrawal, whatever the quotes' table shows yet.
  bool fQuoted = false;
  /// The withdrawal of the window's end has gone out.
  bool fQuotingCancelled = false;
  /// The auction's take awaits the external maker's confirmation: the window follows it to its end, but quotes no more.
  bool fAwaitingMaker = false;
  /// The row of the user's own open quote seen last; none after its refusal has been told.
  std::optional<std::uint32_t> fLastActiveQuote;
  /// A quote has been placed that the quotes' table has not brought yet: meanwhile the reply's sides stand, not the
  /// table's earlier rows. The user's own open quote that the table showed at the reply, which the placed one replaces.
  bool fQuotePending = false;
  std::optional<std::uint32_t> fReplacedQuote;
  /// The refused quote last told, which an equal quote placed after it is not taken for.
  std::optional<std::uint32_t> fToldRefusal;
  TFixed fDefaultSpread;
  TFixed fMinStep;
  TFixed fBasePrice;
  TFixed fMinPrice;
  TFixed fMaxPrice;
  bool fInitialized = false;
  bool fLocked = false;
  bool fHasMyBid = false;
  bool fHasMyOffer = false;
  TFixed fMyBid;
  TFixed fMyOffer;
  QColor fNeSpreadDefFontColor;
  TButtonColors fRfsStatusColors;
  QString sAlias;
  TTableHandle fTrdAccHandle = 0;
};

}  // namespace salvent
