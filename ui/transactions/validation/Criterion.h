#pragma once

#include <optional>

#include "platform/Variant.h"
#include "store/VynFwd.h"

namespace salvent {

enum class TValidationType {
  tvtKelmaParam,  ///< The exchange's own criterion, which the security's row carries.
  tvtWaPrice,
  tvtPrevWaPrice,
  tvtLast,
  tvtMktPrice,
  tvtValue,
  tvtExchangeValue,
  tvtRange,
  tvtMin,
  tvtMax,
  tvtBidOffer,
  tvtNoCheck,
};
using enum TValidationType;

/// Reads a text of the column VALIDATION, in any letter case. An unknown one is tvtNoCheck.
TValidationType ValidationTypeOf(const QString& name);

/// The values that a criterion allows, bounds included.
struct TValidationBand {
  bool Contains(TFixed value) const { return Known && (!Min || value >= *Min) && (!Max || value <= *Max); }
  /// "from 1.00 to 2.00", or the like.
  QString Text(int decimals) const;

  std::optional<TFixed> Min = {};
  std::optional<TFixed> Max = {};
  /// False when a reference value is missing; every value is a breach then.
  bool Known = true;
};

/// The rule for one parameter of one security: a row of SYS_VALIDATION or, for a price without one, the exchange's.
/// It mustn't outlive its rows.
class TCriterion {
public:
  /// `ownRow` may be null.
  TCriterion(const QString& parameter, const TVynRecord* ownRow, const TVynRecord& secRow);

  TValidationType Type() const { return fType; }
  bool Urgent() const { return OwnFlag("URGENT", u'N') == u'Y'; }
  bool ProhibitBreach() const { return OwnFlag("PROHIBITBREACH", u'N') == u'Y'; }
  /// "A" for every order type, "O" for regular orders only.
  QChar OrderTypes() const { return OwnFlag("ORDERTYPES", u'A'); }

  /// The best quote, which only tvtBidOffer reads, may be Null.
  TValidationBand Band(const Variant& bestQuote = Null) const;
  /// How the securities table shows it: "from WA ± 5.00%".
  QString Text() const;

private:
  /// The type, with tvtKelmaParam replaced by that of the exchange's reference.
  TValidationType ReferenceType() const;
  Variant Reference(const Variant& bestQuote) const;
  Variant Percent() const;
  QChar OwnFlag(const char* column, QChar fallback) const;

  const TVynRecord* fOwnRow;
  const TVynRecord& fSecRow;
  TValidationType fType;
};

}  // namespace salvent
