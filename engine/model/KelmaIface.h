#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArrayView>
#include <QMap>
#include <QStringList>

#include "engine/QELConsts.h"
#include "engine/model/KelmaEnum.h"
#include "engine/model/KelmaMessage.h"

namespace salvent {

class ISecSettleCodes;
class TOrderBooks;
class TPurgedOrders;
class TValueSets;
struct TCurrencyTable;
struct TFirmsTable;
struct TSecAccIntTable;
struct TSecuritiesTable;
struct TSettleCodesTable;
struct TSysTimeTable;
struct TTradeTimeTable;
struct TTrdAccTypesTable;
struct TUniqueSecsTable;
struct TUsersTable;

/// What an interface needs of the session that owns it.
class IKelmaIfaceHost {
public:
  virtual ~IKelmaIfaceHost() = default;

  /// A table of this interface, or of another session's when the name has its prefix; null when there is none.
  virtual TKelmaMessage* FindQelTable(const QString& name) = 0;
  virtual TDateTime TradeSessionDate() const = 0;
  virtual std::shared_ptr<ISecSettleCodes> CreateSecSettleCodes(TVynStore& store) = 0;
};

enum class TKelmaMarketOption { kmoSingleBoard, kmoClientCode, kmoSettleCode, kmoBigQuantity, kmoBigPrice };
using enum TKelmaMarketOption;

struct TFaceValueAndAccruedInt {
  double FaceValue;
  double AccruedInt;
};

/// What is rounded: a value in the security's currency, one in that of its face value, or one in the security's
/// currency that must also be whole kopecks in that of its face value.
enum class TRoundValueMode { rvmRound, rvmConvert, rvmDoubleConvert };
using enum TRoundValueMode;

inline constexpr bool ValueIntermediateRounding = true;
inline constexpr bool AccIntIntermediateRounding = true;

/// The model of one engine's interface: its enumerations, tables and transactions. It is loaded once from the engine's
/// structure reply, then refined by the overlays and bound to a store, whose rows let it answer questions about
/// securities, boards and money. Searches give null, 0 or an empty text for what is missing.
class TKelmaIface final : public TKelmaObject {
public:
  /// `systemIDs` are the session ids by system index. The value sets may be null.
  TKelmaIface(IKelmaIfaceHost& host, TValueSets* valueSets, TSecurityAttributeList& securityAttributes,
              QStringList systemIDs);
  ~TKelmaIface();
  Q_DISABLE_COPY_MOVE(TKelmaIface)

  /// Expires when the interface is destroyed, as at the end of its session.
  std::weak_ptr<TKelmaIface> Watch() const { return fSelf; }

  /// Reads the data of a structure reply, without its length. Throws EQELError for a malformed one.
  void LoadFromBuf(QByteArrayView reply, int version);
  /// The enumeration of that name, which from now on counts as used. Throws EQELError when there is none.
  TKelmaEnumType* UseEnumeration(const QString& name, const TKelmaMessage& user, const QString& field,
                                 const QString& source);
  /// What the overlays map a dictionary's name to, or else the name.
  QString GetDictionary(const QString& name) const { return Dictionaries.value(name, name); }
  bool HasTransactionField(const QString& transactionName, const QString& fieldName) const;

  // The store.

  /// Applies the overlays named like the store, and creates the tables and their helpers.
  void CreateVynStore(TVynStore& store, TVynStore& mainStore, bool multiMarketMode);
  /// For a secondary engine system: shares the tables of the principal interface instead.
  void BindToVynStore(TVynStore& store, TVynStore& mainStore, TKelmaIface& principal, int systemIndex);
  void PopulateEnums(TVynStore& store) const;
  void MakeAllStorable();
  /// Lets go of the store.
  void Reset();
  /// Keeps the table's controls frozen until `UnlockTables`.
  void FreezeTable(TVynTable* table);
  void UnlockTables();
  /// Starts the own-order books of a trader. It may be called again.
  void UserTypeKnown();
  /// The books hold the user's own orders, which the orders table brings.
  bool BuildsOwnOrderBook() const { return fBuildOwnOrderBook; }
  /// Takes the balance bars off their columns.
  void HideNotAdminRenderers();

  // Securities and boards. Only boards that the user has chosen count.

  PSecurityAttributes GetSecurityAttributes(const QString& secBoard, const QString& secCode) const;
  PSecurityAttributes GetSecUniqAttributes(const QString& secCode) const;
  TVynRecord* FindSecurity(const QString& secBoard, const QString& secCode) const;
  TVynRecord* FindSecurity(const TVynParams& params) const;
  TVynRecord* FindSecurity(const TVynRecord* row, const TVynColumn* secBoard, const TVynColumn* secCode) const;
  /// Throws NameNotFound when the row's table lacks the board or the code.
  TVynRecord* FindSecurity(const TVynRecord* row) const;
  bool IsPrimarySec(const TVynParams& params) const;
  bool IsPrimarySec(const TVynRecord* row) const;

  /// Those of the board, narrowed to the security of the row or the parameters.
  std::int64_t GetBoardOrderMethods(const TVynRecord* row) const;
  std::int64_t GetBoardOrderMethods(const TVynParams* params) const;
  /// Those of the board alone.
  std::int64_t GetBoardOrderMethods(const QString& boardId) const;
  std::int64_t GetBoardOrderMethods(const TVynRecord* row, const TVynColumn* secBoard) const;
  /// Those of all boards of a market, as they were at the first call.
  std::int64_t GetAvailableOrderMethods(TVynMarketType market) const;
  QString GetBoardMarketID(const TVynRecord* row) const;
  QString GetBoardMarketID(const QString& boardId) const;

  // Money. Quantities are in lots; a settle date of 0 is unknown.

  /// To the kopeck, in the security's currency.
  double RoundValue(const TVynRecord* secRow, double value, TRoundValueMode mode, bool intermediateRounding) const;
  /// The interest is that of `quantity` units, or of one, unrounded, when that is 0.
  TFaceValueAndAccruedInt GetFaceValueAndAccruedInt(const TVynRecord* secRow, bool useCrossRate, double quantity,
                                                    const QString& settleCode = {}, TDateTime settleDate = 0) const;
  double QuantityToValue(const TVynRecord* secRow, std::int64_t quantity, double price, const QString& settleCode = {},
                         TValueCalculationRule rule = vcrIncludePrice, TDateTime settleDate = 0) const;
  /// The price on the step at which the quantity costs no more than the value.
  double ValueToPrice(const TVynRecord* secRow, double value, std::int64_t quantity, const QString& settleCode = {},
                      TValueCalculationRule rule = vcrIncludePrice, TDateTime settleDate = 0) const;
  /// How many lots the value buys; 0 or less when none.
  std::int64_t ValueToQuantity(const TVynRecord* secRow, double value, double price, const QString& settleCode = {},
                               TValueCalculationRule rule = vcrIncludePrice, TDateTime settleDate = 0) const;
  double PriceToRoubles(double price, const Variant& secCode, TDateTime settleDate = 0) const;

  IKelmaIfaceHost& Host;
  TValueSets* const ValueSets;
  TSecurityAttributeList& SecProps;
  const QStringList SystemIDs;

  TKelmaEnumTypes Types{*this};
  TKelmaMessages Tables{*this};
  TKelmaMessages Transactions{*this};
  std::vector<TKelmaEnumType*> UsedEnums;
  QMap<QString, QString> Dictionaries;

  TKelmaMessage* SecTable = nullptr;
  TKelmaMessage* SecUniqTable = nullptr;
  TKelmaMessage* IndexesTable = nullptr;
  TKelmaMessage* BoardTable = nullptr;
  TKelmaMessage* InstrTable = nullptr;
  TKelmaMessage* OrdersTable = nullptr;
  TKelmaMessage* OrderBookTable = nullptr;
  TKelmaMessage* ValidationTable = nullptr;

  TVynMarketTypes MarketType;
  FlagSet<TKelmaMarketOption> Options;
  QString SingleBoardId;
  int SystemCount = 0;  ///< One more than the highest system index that the overlays met.

  TVynStore* Store = nullptr;
  TVynStore* MainStore = nullptr;  ///< Has the tables that all sessions share.
  std::vector<TVynPointer<TVynColumn>> NotAdminRenderers;
  std::unique_ptr<TOrderBooks> OrderBooks;
  std::unique_ptr<TPurgedOrders> PurgedOrders;

  // The helpers of engine/tables/QELTables.h. Those of securities are null in a session without securities.
  std::shared_ptr<ISecSettleCodes> SecSettleCodes;
  std::unique_ptr<TSecuritiesTable> SecuritiesTable;
  std::unique_ptr<TSecAccIntTable> SecAccIntTable;
  std::unique_ptr<TUniqueSecsTable> UniqueSecsTable;
  std::unique_ptr<TCurrencyTable> CurrencyTable;
  std::unique_ptr<TSysTimeTable> SysTimeTable;
  std::unique_ptr<TFirmsTable> FirmsTable;
  std::unique_ptr<TUsersTable> UsersTable;
  std::unique_ptr<TTradeTimeTable> TradeTimeTable;
  std::unique_ptr<TSettleCodesTable> SettleCodes;
  std::unique_ptr<TTrdAccTypesTable> TrdAccTypes;

  std::function<void(TKelmaMessage* sender, TVynRecord* row)> OnSysTimeUpdate;
  /// The table has just got kmfLowMemory or kmfOverflow.
  std::function<void(TKelmaMessage* sender)> OnTableOverflow;
  /// Called just before the interface's transactions are written into "SYS_TRANSACTIONS".
  std::function<void(TKelmaIface* sender)> OnFillTransaction;

private:
  using TOrderMethodsByMarket = std::array<std::int64_t, static_cast<int>(mktClearing) + 1>;

  void FindWellKnownTables();
  void CreateHelpers(TVynStore& store);
  void DeleteHelpers();

  const std::shared_ptr<TKelmaIface> fSelf{this, [](TKelmaIface*) {}};
  bool fBuildOwnOrderBook = false;
  std::vector<TVynPointer<TVynTable>> fFreezedTables;
  mutable std::optional<TOrderMethodsByMarket> fOrderMethods;
};

/// The name of a table or transaction with the prefix of the session that serves it.
QString MakeQelName(const QString& sessionId, const QString& name);

}  // namespace salvent
