#pragma once

#include <cstdint>

#include <QString>

#include "store/VynFwd.h"

namespace salvent {

class TVynParams;

/// The firms that the currency market's rules name.
inline constexpr char CentralCounterpartyFirmID[] = "KLZ000100000";
inline constexpr char CentralBankFirmID[] = "MZ0000200000";
/// The counterparty of a deal offered to every member.
inline const QString AllFirmsPseudoID = QStringLiteral(u"*Всем");
/// The central bank as counterparty on its auctions without the central counterparty.
inline const QString CentralBankPseudoID = QStringLiteral(u"*ЦБ");

/// The over-the-counter boards, OTCT and OTCF.
bool IsOTCT(const QString& board);
/// Whether the security's asset is gold, which is traded in troy ounces.
bool IsOunce(const TVynRecord* security);
/// The central bank's auction boards, AUCB, ACBT and ACBN.
bool IsAuctionCB(const QString& board);
/// The central bank's auction board without the central counterparty, ACBT.
bool IsNoCcpCbAuctionsBoard(const QString& board);
/// The counterparty that a central bank's auction board requires of a member.
QString ActualCentralBankFirmID(const QString& board);

/// A security with a fixing date trades at the fixing's price; one whose code ends with "_WAPV" has a price of its own
/// and hidden quotes. Both are false for no security.
struct TFixing {
  bool Fixing = false;
  bool Wapv = false;
};
TFixing IsFixingSecurity(const TVynRecord* security);
/// The same for the security that the parameters name; false while no main window serves.
TFixing IsFixingSecurity(const TVynParams& params);

/// Offers a deal to every member: the counterparty parameter becomes "*Всем" when it is empty, or when it names the
/// central counterparty (or `force` is set) on a board that is not over-the-counter and that admits the central
/// counterparty.
void EnsureCounterPartyFirm(TVynParams& params, const QString& name, bool force, std::int64_t orderMethods);

}  // namespace salvent
