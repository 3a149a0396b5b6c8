#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/DateTime.h"
#include "store/helpers/VynHelpers.h"
#include "store/model/VynItem.h"
#include "store/model/VynPointer.h"

// Typed helpers of the request-for-stream session's tables, which every window of that session works through.
namespace salvent {

class TRfsStorage;

/// A table of the request-for-stream store, which knows the storage that it belongs to.
class TRfsTableHelper : public TNamedTableHelper {
public:
  TRfsTableHelper(TRfsStorage& storage, const QString& table);

  TRfsStorage& Storage() const { return fStorage; }

  /// Sets the amount column from the quantity, which the engine counts in the security's lots. A null quantity makes
  /// the amount null; a row whose security isn't known keeps its amount.
  static void QuantityToAmount(const TVynRecord* security, TVynRecord& row, const TVynColumn* quantity,
                               const TVynColumn* amount);

private:
  TRfsStorage& fStorage;
};

/// A table that hears each of its records before the store takes it in.
class TRfsObservableTableHelper : public TRfsTableHelper, public IVynObserver {
public:
  enum class TRowAction { rowInsert, rowUpdate };

  TRfsObservableTableHelper(TRfsStorage& storage, const QString& table);
  ~TRfsObservableTableHelper() override;

  void Notify(const TNotification& notification) override;

protected:
  /// Before the record is stored: it may still be changed.
  virtual void HandleRow(TVynRecord& /*row*/, TRowAction /*action*/) {}

private:
  /// The store may free its tables first, when it goes with the session.
  TVynPointer<TVynTable> fObserved;
};

struct TRfsSecsTable : TRfsTableHelper {
  /// The board of the request-for-stream instruments.
  static constexpr const char* Board = "RFSP";
  /// The largest amount of an auction, in units of the security.
  static constexpr std::int64_t MaxValue = 10'000'000'000;

  explicit TRfsSecsTable(TRfsStorage& storage) : TRfsTableHelper(storage, "SECURITIES") {}

  static bool IsOunce(const TVynRecord* row);
  static bool IsMetal(const TVynRecord* row);
  bool IsSwap(const TVynRecord* row) const;
  bool IsExtMaker(const TVynRecord* row) const;
  /// False, and the date left alone, when the security has no second settlement date.
  bool GetSettleDate2(const TVynRecord* row, TDateTime& date) const;
  /// The least amount: MINQTY when it is set, else the lot; 1 without a security.
  std::int64_t GetMinValue(const TVynRecord* row) const;
  static std::int64_t GetMaxValue(const TVynRecord* /*row*/) { return MaxValue; }

  /// The security of the request-for-stream board with this code.
  TVynRecord* Find(const QString& code) const;
  /// The security that a row of another table names by its board and code.
  TVynRecord* Find(const TVynRecord* row, const TVynColumn* board, const TVynColumn* code) const;

  TVynColumn* cSecBoard = Bind("SECBOARD");
  TVynColumn* cSecCode = Bind("SECCODE");
  TVynColumn* cFaceValue = Bind("FACEVALUE");
  TVynColumn* cFaceUnit = Bind("FACEUNIT");
  TVynColumn* cCurrID = Bind("CURRENCYID");
  TVynColumn* cLotSize = Bind("LOTSIZE");
  TVynColumn* cMinQty = Bind("MINQTY");
  TVynColumn* cSettleDate = Bind("SETTLEDATE");
  TVynColumn* cSettleDate2 = Bind("SETTLEDATE2", caOptional);
  TVynColumn* cSwap = Bind("SWAP", caOptional);
  TVynColumn* cExtMaker = Bind("EXTMAKER", caOptional);
};

class TRfsAuctionsTable : public TRfsObservableTableHelper {
public:
  explicit TRfsAuctionsTable(TRfsStorage& storage);

  /// Has the windows show the remaining time of each active auction anew.
  void UpdateTimes();
  /// The auctions that are running, by number.
  TVynView* ActiveView() const { return fActiveView.get(); }

  TVynColumn* cAuctionID = Bind("AUCTIONID");
  TVynColumn* cStatus = Bind("STATUS");
  TVynColumn* cSecBoard = Bind("SECBOARD");
  TVynColumn* cSecCode = Bind("SECCODE");
  TVynColumn* cStartTime = Bind("STARTTIME");
  TVynColumn* cEndTime = Bind("ENDTIME");
  TVynColumn* cTimeLeft = Bind("TIMELEFT");
  TVynColumn* cDirection = Bind("DIRECTION");
  TVynColumn* cQuantity = Bind("QUANTITY");
  TVynColumn* cAmount = Bind("AMOUNT");
  TVynColumn* cAlias = Bind("ALIAS");
  TVynColumn* cFullAmount = Bind("FULLAMOUNT");
  TVynColumn* cBestBid = Bind("BESTBID");
  TVynColumn* cBestOffer = Bind("BESTOFFER");
  TVynColumn* cFirmID = Bind("FIRMID");
  TVynColumn* cUserID = Bind("USERID");
  TVynColumn* cAccount = Bind("ACCOUNT");
  TVynColumn* cClientCode = Bind("CLIENTCODE");
  TVynColumn* cBrokerRef = Bind("BROKERREF");
  TVynColumn* cTradeNo = Bind("TRADENO", caOptional);
  TVynColumn* cTradeBuySell = Bind("TRADEBUYSELL", caOptional);
  TVynColumn* cTradePrice = Bind("TRADEPRICE", caOptional);

protected:
  void HandleRow(TVynRecord& row, TRowAction action) override;

private:
  TVynViewPtr fActiveView;
};

struct TRfsQuotebookTable : TRfsTableHelper {
  explicit TRfsQuotebookTable(TRfsStorage& storage) : TRfsTableHelper(storage, "QUOTEBOOK") {}

  TVynColumn* cAuctionID = Bind("AUCTIONID");
  TVynColumn* cBuySell = Bind("BUYSELL");
  TVynColumn* cPrice = Bind("PRICE");
};

class TRfsQuotesTable : public TRfsObservableTableHelper {
public:
  explicit TRfsQuotesTable(TRfsStorage& storage);

  /// Has the engine keep the quotes current for as long as the storage lives.
  void LoadTable(const std::function<std::int64_t()>& load);
  /// The last makers' quote of the auction in this status ('O' open, 'B' or 'S' dealt); with a null status the first
  /// one of the auction, whatever its status. Null when there is none.
  TVynRecord* FindMakerQuote(std::int64_t auctionID, QChar status) const;
  /// The last makers' quote of the auction in this status that passes the test; null when there is none.
  TVynRecord* FindMakerQuote(std::int64_t auctionID, QChar status,
                             const std::function<bool(const TVynRecord&)>& test) const;

  TVynColumn* cQuoteNo = Bind("QUOTENO");
  TVynColumn* cTime = Bind("TIME");
  TVynColumn* cStatus = Bind("STATUS");
  TVynColumn* cAuctionID = Bind("AUCTIONID");
  TVynColumn* cSecBoard = Bind("SECBOARD");
  TVynColumn* cSecCode = Bind("SECCODE");
  TVynColumn* cBuySell = Bind("BUYSELL");
  TVynColumn* cBuyPrice = Bind("BUYPRICE");
  TVynColumn* cSellPrice = Bind("SELLPRICE");
  TVynColumn* cQuantity = Bind("QUANTITY");
  TVynColumn* cAmount = Bind("AMOUNT");
  TVynColumn* cFirmID = Bind("FIRMID");
  TVynColumn* cUserID = Bind("USERID");
  TVynColumn* cAccount = Bind("ACCOUNT");
  TVynColumn* cClientCode = Bind("CLIENTCODE");
  TVynColumn* cBrokerRef = Bind("BROKERREF");
  TVynColumn* cMakerTaker = Bind("MAKERTAKERFLAG");
  TVynColumn* cExtMatchResult = Bind("EXTMATCHRESULT", caOptional);

protected:
  void HandleRow(TVynRecord& row, TRowAction action) override;

private:
  TVynViewPtr fMakerView;
};

class TRfsTradesTable : public TRfsObservableTableHelper {
public:
  explicit TRfsTradesTable(TRfsStorage& storage);

  TVynColumn* cTradeNo = Bind("TRADENO");
  TVynColumn* cBuySell = Bind("BUYSELL");
  TVynColumn* cQuoteNo = Bind("QUOTENO");
  TVynColumn* cTime = Bind("TRADETIME");
  TVynColumn* cAuctionID = Bind("AUCTIONID");
  TVynColumn* cSecBoard = Bind("SECBOARD");
  TVynColumn* cSecCode = Bind("SECCODE");
  TVynColumn* cPrice = Bind("PRICE");
  TVynColumn* cQuantity = Bind("QUANTITY");
  TVynColumn* cAmount = Bind("AMOUNT");
  TVynColumn* cFirmID = Bind("FIRMID");
  TVynColumn* cUserID = Bind("USERID");
  TVynColumn* cAccount = Bind("ACCOUNT");
  TVynColumn* cClientCode = Bind("CLIENTCODE");
  TVynColumn* cBrokerRef = Bind("BROKERREF");

protected:
  void HandleRow(TVynRecord& row, TRowAction action) override;
};

/// The typed tables of one request-for-stream store, made when the session has built the store and freed when it resets
/// it. The one made last is the current one.
class TRfsStorage {
public:
  /// The request-for-stream system's date and time; 0 while unknown.
  using TClock = std::function<TDateTime()>;

  TRfsStorage(TVynStore& store, bool isAdmin, TClock now);
  ~TRfsStorage();
  Q_DISABLE_COPY_MOVE(TRfsStorage)

  /// Null while no request-for-stream store exists.
  static TRfsStorage* Instance();

  TVynStore& Store() const { return fStore; }
  bool IsAdmin() const { return fIsAdmin; }
  const TClock& Clock() const { return fNow; }

  TRfsSecsTable& Securities() const { return *fSecurities; }
  TRfsAuctionsTable& Auctions() const { return *fAuctions; }
  TRfsQuotebookTable& Quotebook() const { return *fQuotebook; }
  TRfsQuotesTable& Quotes() const { return *fQuotes; }
  TRfsTradesTable& Trades() const { return *fTrades; }

private:
  TVynStore& fStore;
  bool fIsAdmin;
  TClock fNow;
  std::unique_ptr<TRfsSecsTable> fSecurities;
  std::unique_ptr<TRfsAuctionsTable> fAuctions;
  std::unique_ptr<TRfsQuotebookTable> fQuotebook;
  std::unique_ptr<TRfsQuotesTable> fQuotes;
  std::unique_ptr<TRfsTradesTable> fTrades;
};

inline TRfsStorage* RfsStorage() {
  return TRfsStorage::Instance();
}

/// The text of the column's lookup for the row's value; empty without a row or a column.
QString LookupRfsValue(const TVynRecord* row, const TVynColumn* column);
/// The description of the row's value in the column's enumeration, or the value as text where it has none.
QString LookupRfsEnum(const TVynRecord* row, const TVynColumn* column);
/// The row's display text of the column; empty without a row or a column.
QString FormatRfsValue(const TVynRecord* row, const TVynColumn* column);

/// The time left of an auction that ends at `end`, at `now`: only the times of day count, an end just after midnight
/// lies ahead of a now just before it, and a past end leaves none.
TDateTime RfsTimeLeft(TDateTime end, TDateTime now);
/// The whole seconds that an auction lasts from `start` to `end`, which may lie on either side of midnight.
int RfsDurationSeconds(TDateTime start, TDateTime end);

}  // namespace salvent
