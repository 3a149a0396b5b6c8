#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simulator/exchange/Market.h"

// The checks that orders and negotiated deals share. Each refuses what it finds wrong with a numbered text.
namespace simulator {

/// The bits of a board's ORDERMETHODS for market and limit orders, and for negotiated deals.
inline constexpr int64_t kOrderMethods = 0x3;
inline constexpr int64_t kDealMethods = 0x4;
/// The bit of a board on which a deal may take a dealer's quote in part.
inline constexpr int64_t kNegotiationMethods = 0x8000000;

/// The central counterparty, the other side of every trade in the order book and of every deal over the counter.
inline constexpr char kCentralCounterparty[] = "KLZ000100000";

/// Whether a row of FIRMS is an active member of the exchange, which trades.
bool IsTradingMember(const Row& firm);
/// Whether deals on the board are made over the counter, with the central counterparty.
inline bool IsOverTheCounter(const Value& board) {
  return board == "OTCT" || board == "OTCF";
}

/// The user in whose name the call trades: the caller, or the member's user whom an operator names in USERFIRMID. The
/// central counterparty's clearing administrator names his own firm there for a liquidation-netting order.
const Row& TraderOf(Market& market, const Call& call);
/// The trader, and the trader's firm, must be active, and the trader's trading too.
void CheckMayTrade(Market& market, const Row& trader);
/// The scopes of a row of permissions, from the widest: market, board, group, security and the security on its board.
using Scopes = std::vector<std::pair<const char*, Value>>;
/// Those that name the security.
Scopes ScopesOf(const Row& security);
/// Those that the call names; the ones it leaves empty are wider than any.
Scopes ScopesOf(const Call& call);
/// Refuses a market, board, group or instrument that the call names and the exchange doesn't know, and an instrument
/// that isn't traded on the board that it names.
void CheckScopesKnown(Market& market, const Call& call);
/// Refuses an instrument that the rows of `securities` (SECURITIES, RFS_SECURITIES) lack, or lack on the board where
/// one is named: by its code, or by what `of` gives of a security where the instrument is named otherwise.
void CheckInstrumentKnown(Market& market, const char* securities, const Value& board, const Value& instrument,
                          Value (*of)(const Row& security) = nullptr);
/// How narrow a row of permissions is that covers the scopes (0 for the whole exchange), or -1 when it doesn't cover
/// them: each scope that the row names must be the same.
int Closeness(const Row& row, const Scopes& scopes);
/// The narrowest of the rows of `table` (FIRM_PERMS, USER_PERMS) whose `owner` is `id` that covers the scopes and
/// holds permissions, if any.
const Row* ClosestPermissions(Market& market, const char* table, const char* owner, const Value& id,
                              const Scopes& scopes);
/// Neither the trader's firm nor the trader may be suspended by a row of permissions that covers the security.
void CheckNotSuspendedOn(Market& market, const Row& trader, const Row& security);
/// That, and the trader's firm and the trader must hold the permission to trade the security: each by the closest of
/// its rows of permissions that covers it (the security on its board, the security, its group, its board, its market,
/// the whole exchange). One that has no such row may trade.
void CheckPermitted(Market& market, const Row& trader, const Row& security);

/// The security of SECBOARD and SECCODE, trading on a board with one of the order `methods`; `refusal` is the answer
/// to another board.
Row& CheckSecurity(Market& market, const Call& call, int64_t methods, const Phrase& refusal);
/// A transaction for swaps takes only swaps, and the others none.
void CheckSwap(const Row& security, bool swap);
Side CheckSide(const Call& call);
/// A price as the instrument's rows show it, with all of its DECIMALS: "92.5000"; one with more, with all of its own.
Phrase PriceOf(const Row& security, const Value& price);
/// The price at which a fixing instrument deals: the central rate of its base currency for its face value.
Decimal FixingPrice(Market& market, const Row& security);
/// The price at which an order or deal of that price deals now. An order at the fixing names no price of its own, and
/// deals at the fixing price; one whose code ends with "_WAPV" names its margin over it.
Decimal DealtPrice(Market& market, const Row& security, Decimal price);
/// The price that an order or deal names, as its row shows it and as it is matched: none for a market order, nought
/// for one at the fixing and the margin for one at the fixing with a margin.
std::optional<Decimal> CheckPrice(Market& market, const Row& security, const Call& call);
/// Whether an order may have so many lots, shown and hidden.
bool LotsInRange(int64_t quantity, int64_t hidden = 0);
/// The value of an order of so many lots, shown and hidden, at the price: none for one that the exchange refuses for
/// its lots or for a value of more than it takes, however large the price.
std::optional<Decimal> OrderValue(const Row& security, Decimal price, int64_t quantity, int64_t hidden = 0);
void CheckQuantity(const Row& security, Decimal price, int64_t quantity, int64_t hidden = 0);
/// Whether the user is a sponsored client's, who trades under a master user of his firm.
bool IsSponsored(const Row& user);
/// A sponsored user, and his group, trade only on the boards, the security codes and the securities on their boards
/// that their lists allow, where their restrictions are on.
void CheckSponsoredAccess(Market& market, const Row& trader, const Row& security);
/// Whether the restrictions of a sponsored user, and of his group, let him trade from the trading account: an owner
/// whose restrictions are on and whose active rows of U_TRDACC_BOARD_RESTR name any account keeps him to the accounts
/// that those name; an owner that names none keeps him from no account of the firms that he acts for.
bool MayTradeFrom(Market& market, const Row& trader, const Row& account);
/// A sponsored user trades only from a trading account that his restrictions and his group's let him trade from.
void CheckSponsoredAccount(Market& market, const Row& trader, const Row& account);
/// A sponsored user, and his group, trade from a trading account that their active restrictions name only on the
/// boards that those name with it, where their restrictions are on.
void CheckSponsoredAccountBoard(Market& market, const Row& trader, const Row& account, const Value& board);
/// That, and an order stays within the order limits that the user and his group have for the instrument, its board or
/// the security on every board. A market order's value is that of its lots at the best price on the other side, else
/// at the last.
void CheckSponsoredLimits(Market& market, const Row& trader, const Row& security, const OrderTerms& terms);

/// A sponsored user whose restrictions are on and whom the exchange has given client codes trades for those clients
/// alone, where he names a client.
void CheckSponsoredClient(Market& market, const Row& trader, const Value& client);

/// A client that a call names must be one of the firm's, as CLIENTCODES lists them, and one that the firm's trading
/// account `account` serves where the trading system holds that account.
void CheckFirmsClient(Market& market, const Value& firm, const Value& account, const Value& client);
/// The central counterparty's liability trade type that a call names in CCPTRADETYPE: one of CCPTRADETYPES, which
/// only a user whose type has 0x2000000 names. A blank is none.
Value CheckLiabilityType(Market& market, const Row& trader, const Call& call);

/// The trading account of ACCOUNT, which must belong to the firm of TRDACCFIRMID and serve CLIENTCODE, a client for
/// whom the trader may trade.
const Row& CheckAccount(Market& market, const Row& trader, const Call& call);
/// The active trading account `id` of the active `firm`, which must serve `client` when one is given.
const Row& CheckAccountOf(Market& market, const Value& firm, const Value& id, const Value& client);

/// Refuses (306) outside the instrument's trading time, as a trading-time table (RFS_TRADETIME, ALGO_TRADETIME) sets
/// it: the instrument's own events decide where it has any, else those of its board; the latest one that is in force
/// and not after the time of day says whether the system is open, and before the first of them it is closed.
void CheckTradingTime(Market& market, const std::string& table, const Value& board, const Value& code);
/// A time of day hhmmss as a refusal names it, "08:00:15".
std::string ClockTime(int64_t hhmmss);

/// The firm of a withdrawal's FIRMID: an operator may name a member's user there for that user's firm.
const Value& FirmNamed(Market& market, const Call& call, const Value& named);

}  // namespace simulator
