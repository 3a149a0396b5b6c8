#pragma once

#include <optional>

#include "simulator/exchange/model/Decimal.h"
#include "simulator/exchange/trading/Book.h"

namespace simulator {

class Market;
class Phrase;
class Row;
class Value;
struct Call;

/// The exchange's commission on a deal of that value in the security's quote currency: a hundredth of a percent of
/// its worth in roubles, at least a rouble. A swap's value is that of its first leg.
Decimal Commission(Market& market, const Row& security, Decimal value);

/// A trade made outside the trading system's books, such as one of the request-for-stream system, as the firm's
/// positions in the trading system count it: `amount` units of the base currency come in for a purchase and go out for
/// a sale, against `cost` of the quote currency.
void SettleOutsideTrade(Market& market, const Value& firm, const Value& bankAcc, bool buys, const Value& base,
                        const Value& quote, Decimal amount, Decimal cost);

/// The money checks that a transaction asks the exchange to hold it to, by its RMCHECKFLAGS: all of them (a blank, or
/// none given), all but the single limit (U), or none of its limits (C).
enum class RiskChecks { All, AllButSingleLimit, None };
/// Refuses (303) any other value and (304) fewer checks to a caller whose type lacks the bit that lets him relax them
/// (0x10000000), unless `anyone` may ask for them, as on a transfer.
RiskChecks RiskChecksOf(const Call& call, bool anyone = false);

/// Refuses (308) a deal that would take the single limit of its account's settlement account, once the deal has paid
/// out, below the limit's first limit, unless the settlement account may break it (ALLOWUTSLBREACH Y). What the deal
/// would bring in is not counted on, as with the active orders; an amendment no longer counts the order it `replaced`.
void CheckSingleLimitCovers(Market& market, const Row& security, Side side, Decimal price, int64_t lots,
                            const Row& account, const Row* replaced = nullptr);

/// Refuses (308) a deal that would take a settlement account under full pre-funding in the currency it gives below
/// the least that its planned position there may fall to: the MAXLIMIT of its BANKACC_FULLCOVERED_LIMITS row of the
/// currency, which puts it under full pre-funding there by itself, or else 0 where the account (FULLCOVEREDBUY) or
/// its firm (FULLCOVEREDFLAG) may not trade without it; never below 0 for such a firm. Where the currency itself is
/// traded with full pre-funding (its FULLCOVEREDFLAG in ASSETS), its FULLCOVEREDLIMIT holds every account, and the
/// larger of the two one under full pre-funding by its own flag or limit. A sale of the base currency on
/// a trading account that may not sell short (FULLCOVEREDSELL) may not take it below 0 either. A swap is held to it
/// on each leg.
void CheckPrefunded(Market& market, const Row& security, Side side, Decimal price, int64_t lots, const Row& account,
                    const Row* replaced = nullptr);

/// Holds a trade outside the trading system's books, which SettleOutsideTrade would settle on the trading account, to
/// full pre-funding and to the single limit, as CheckPrefunded and CheckSingleLimitCovers hold an order.
void CheckOutsideTradeCovered(Market& market, const Row& account, bool buys, const Value& base, const Value& quote,
                              Decimal amount, Decimal cost);

/// Refuses a request-for-stream quote as the exchange refuses one that its maker places: from a user or firm that may
/// not quote the auction or its instrument now, at prices that the instrument can't take, or on an account that could
/// not fund the deal that the taker may make on it at once.
void CheckRfsQuote(Market& market, const Call& call);

/// The external maker's answer to the take of an auction that awaits it (s or b): the trade, or the auction R when the
/// taken quote no longer stands or either account can no longer fund the deal.
void ConfirmExternalTake(Market& market, Row& auction);

/// Refuses (304) a change of a money limit to a user whom an operator has kept from them (SETLIMITS N).
void CheckMaySetLimits(const Call& call);

/// Refuses (304) a member's user who is not a manager of his firm (USERTYPE 0x2) a change of the limits, prohibitions
/// and risk terms of its accounts, which the exchange leaves to the firm's managers and to its operators; or with the
/// `refusal` given, what else it leaves to them.
void CheckManager(const Call& call);
void CheckManager(const Call& call, const Phrase& refusal);

/// The larger of the first and second limits of a row of limits, of those that are set; none when neither is.
Value LargerLimit(const Row& row);

/// Refuses (308) a limit that is set (not null) above the `planned` position of the currency that it holds, which
/// would break it at once, unless the call lets the planned position break it (an ALLOWBREACH other than N).
void CheckBreachAllowed(const Call& call, const Value& limit, Decimal planned, const Value& currency,
                        const Value& bankAcc);

/// What the settlement account plans to hold of the currency once its active orders have paid out.
Decimal PlannedPosition(Market& market, const Row& account, const Value& currency);

/// What the trading account plans to hold of the security once the sales that its firm has reported have settled, as
/// ACCOUNT_BALANCE shows it: nothing of one that it has never traded.
Decimal PlannedHolding(Market& market, const Value& firm, const Value& security, const Value& account);

/// The prices between which an order for the security must lie.
struct PriceLimits {
  Decimal lower;
  Decimal upper;
};
/// None for a swap, whose price is a rate, and for a security without a previous price.
std::optional<PriceLimits> PriceMoveLimits(const Row& security);

// Each topic attaches its code to the tables and transactions of the data file of the same name.
void InstallAdmin(Market& market);
void InstallAlgo(Market& market);
void InstallMarket(Market& market);
void InstallMembers(Market& market);
void InstallMessages(Market& market);
void InstallNegdeals(Market& market);
void InstallOrders(Market& market);
void InstallPositions(Market& market);
/// The positions topic's flags of firms, settlement accounts and trading accounts: full pre-funding, short selling and
/// the calculation of percent risk.
void InstallAccountFlags(Market& market);
void InstallReports(Market& market);
void InstallRfs(Market& market);
void InstallWithdrawals(Market& market);

inline constexpr void (*kTopics[])(Market&) = {
    InstallAdmin,  InstallAlgo,      InstallMarket,  InstallMembers, InstallMessages,    InstallNegdeals,
    InstallOrders, InstallPositions, InstallReports, InstallRfs,     InstallWithdrawals,
};

}  // namespace simulator
