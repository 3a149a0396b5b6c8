#include "engine/QELConsts.h"

#include <QStringList>

#include "platform/Exceptions.h"

namespace salvent {

namespace {

constexpr TConsts::TDefault EnglishTexts[] = {
    {"LoadingCachedTable", "Loading \"%s\" table from cache..."},
    {"CachingTable", "Saving \"%s\" table to cache..."},
    {"CheckingAppUpdate", "Checking for application update..."},
    {"CreatingStore", "Creating data store..."},
    {"BadIfaceDef", "Trading system interface does not support some functionality required by the application."},
    {"ErrorClass", "Error class: %s in %s"},
    {"ErrorSource", "Error source: %s"},
    {"BadMarketTypeM", "Unsupported market type"},
    {"BadMarketTypeT", "Supported markets: %s\r\n\r\nYou're connecting to: %s."},
    {"RefreshingTable", "Loading table \"%s\"..."},
    {"ExecutionStalled", "Execution stalled..."},
    {"Reconnecting", "Reconnecting to server..."},
    {"GatewaySlowdown", "Gateway %s slowdown detected (%d sec)"},
    {"SyncTimeOff", "Turn off time synchronization"},
    {"SyncTimeError", "Local time synchronization failed"},
    {"TransactionCancelled", "Transaction cancelled"},
    {"NoTransInDemoMode", "No transactions allowed in DEMO-mode (%s)"},
    {"OutcomeUnknown", "Outcome unknown"},
    {"OutcomeUnknownOrder",
     "The link to the exchange was lost after the order had been sent, so the exchange may have accepted it. Don't "
     "send it again: once the session is back, the terminal looks for it among your orders and tells you whether it "
     "was accepted."},
    {"OutcomeUnknownOther",
     "The link to the exchange was lost after the transaction had been sent, so it may have run. Look at the "
     "exchange's tables before you send it again."},
    {"OutcomeUnknownLog", "Outcome unknown: the link was lost after it had been sent (%s)"},
    {"LostOrderTitle", "What became of the order whose answer was lost"},
    {"LostOrdersTitle", "What became of the orders whose answer was lost"},
    {"LostOrderRan", "%s was accepted by the exchange: it is order %s."},
    {"LostOrderNotRun", "%s is not on the exchange: you may send it again."},
    {"LostOrderRanLog", "Accepted by the exchange as order %s; its answer was lost with the link"},
    {"LostOrderNotRunLog", "Not on the exchange; its answer was lost with the link"},
    {"OrderBuy", "Buy"},
    {"OrderSell", "Sell"},
    {"OrderAtPrice", "at %s"},
    {"ClearingFailedClass", "Unable to reconnect to clearing system"},
    {"ClearingFailedError", "Clearing System's session ID has changed. Please, close current session and logon again."},
    {"ClearingNotConnected", "%s is temporarily unavailable"},
    {"ClearingNotSupported", "Connection to Clearing System is not supported in this version of the application"},
    {"ClearingNotConfigured", "Connection to Clearing System is not configured"},
    {"TradingEngineName", "Trading System"},
    {"ClearingEngineName", "Clearing System"},
    {"MarketEquities", "Equities"},
    {"MarketCurrency", "Currency"},
    {"MarketFO", "FO"},
    {"MarketCommodity", "Commodity"},
    {"MarketGko", "GKO"},
    {"MarketDeposits", "Deposits"},
    {"MarketAuction", "Auction"},
    {"ClearingMarket", "Clearing"},
    {"KelmaJobInfo", "Event:\t\t%s\r\nError Class:\t%s\r\nError Code:\t%d\r\nError Text:\t%s\r\nError Source:\t%s"},
    {"NotConnected", "Not connected to Trading System"},
    {"TestToWarError", "Test terminal is not allowed to connect to production trading system"},
    {"TestToWarText",
     "Install production terminal version. Latest version can be obtained via Tavro soft support team."},
    {"DllLoadError", "Error loading module \"%s\""},
    {"CantGetFirmId", "Unable to find out firm identifier\r\nTrading System reply for logon was: \"%s\"."},
    {"JobConnect", "Connecting"},
    {"JobDisconnect", "Disconnecting"},
    {"JobSelectBoards", "Selecting boards"},
    {"JobLoadTable", "Loading table"},
    {"JobRefresh", "Refreshing tables"},
    {"JobExecute", "Executing transaction"},
    {"JobCloseTable", "Closing table"},
    {"JobExtData", "Loading file"},
    {"JobCertInfo", "Getting certificates info"},
    {"ValidationExternal", "Ext: "},
    {"ValidationInternal", "Own: "},
    {"ValidationError", "Parameter '%s' (%s) of the order breaks allowed range (%s).\r\rAre you sure to enter order?"},
    {"ValidationFailure", "Value valid range violation"},
    {"ValidationRange", "from %s to %s"},
    {"ValidationBadRange", "no reference value"},
    {"ValidationMin", "minimum %s"},
    {"ValidationMax", "maximum %s"},
    {"ValidationWA", "from WA"},
    {"ValidationPrevWA", "from prev.WA"},
    {"ValidationLast", "from last"},
    {"ValidationMarket", "from market"},
    {"ValidationValue", "from %s"},
    {"ValidationBidOffer", "from current bid/offer"},
    {"ValidationNoCheck", "no check"},
    {"ValidationRules", "The order with this price breaks exchange rules"},
};

}  // namespace

TQELConsts::TQELConsts() : TConsts("QELConsts", EnglishTexts) {}

TQELConsts& TQELConsts::Instance() {
  static TQELConsts instance;
  return instance;
}

QString TranslateQELConst(const QString& key) {
  return TQELConsts::Instance().GetValue(key);
}

QString MarketTypeToStr(TVynMarketType market) {
  if (market == mktAnything || market == mktNone) return {};
  return TranslateQELConst(market == mktClearing ? "ClearingMarket" : "Market" + MarketTypeName(market));
}

QString MarketTypesToStr(TVynMarketTypes markets) {
  QStringList names;
  for (TVynMarketType market : markets) names << MarketTypeToStr(market);
  return names.join(", ");
}

TVynMarketType GetFirstMarket(TVynMarketTypes markets) {
  if (markets.IsEmpty()) throw Exception("Empty market set in call to GetFirstMarket()");
  return *markets.begin();
}

}  // namespace salvent
