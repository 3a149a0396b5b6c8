#pragma once

#include "platform/Variant.h"

namespace salvent {

class TValueSet;
struct TValueSetInfo;
class TVynLookupCombo;

// The combo in which both data-set dialogs choose a set's default value for the chosen boards.

/// Whether the user types the default rather than choosing it from the list: a client code that a user of trading
/// accounts enters.
bool DefaultIsTyped(const TValueSet& set);
/// Shows the set's display fields in the combo's list and keys the combo by the set's id fields.
void ListDefaultsOf(TVynLookupCombo& combo, const TValueSetInfo& info);
/// Lets the list drop down whole, and no shorter than eight rows.
void FitDefaultsList(TVynLookupCombo& combo);
/// The typed text where the typed default matches no row, else the chosen key; empty for neither.
Variant DefaultIn(const TVynLookupCombo& combo);

}  // namespace salvent
