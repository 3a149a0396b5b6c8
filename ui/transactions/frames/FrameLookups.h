#pragma once

#include <QString>

#include "platform/Variant.h"
#include "store/VynFwd.h"

// What the parameter frames do with their lookups and the user's value sets.
namespace salvent {

class TdlgBaseTE;
class TValueSet;
class TVynLookupCombo;

/// Throws NameNotFound for a table or column that the store lacks.
TVynTable* NeedTable(const TVynStore& store, const QString& name);
TVynColumn* NeedColumn(const TVynTable* table, const QString& name);
/// Null for none.
TVynColumn* FindColumn(const TVynTable* table, const QString& name);

/// The rows of the combo's list; 0 without one.
int ListCount(const TVynLookupCombo* combo);
/// Whether the list holds a row whose `field` (the key field when empty) has the value.
bool ListHolds(const TVynLookupCombo* combo, const Variant& value, const QString& field = {});
/// The key of the list's only row, or Empty when it has another number of rows.
Variant OnlyKey(const TVynLookupCombo* combo);
/// Makes the combo a sorted drop-down list of trading accounts with their descriptions, keyed by the account, which
/// takes up to 12 characters typed.
void SetUpTrdAccLookup(TVynLookupCombo* combo);
/// Shows all rows of the list in the drop-down, but at least `least`.
void FitDropDownCount(TVynLookupCombo* combo, int least = 8);

/// The columns and the order of a list of firms, as the profile's options "ShowCpFirmName" and "ShortFirmID" ask.
struct TFirmListLayout {
  QString fields;
  QString order;
};
TFirmListLayout FirmListLayout();
/// What a dialog shows of the firm or the user that it acts on: the name where the profile lists firms and traders by
/// name (its option "ShowCpFirmName"), as the lists of the frames do, otherwise the id. The id too while the store
/// doesn't hold the row. Only the id is ever sent.
QString FirmShownName(const TVynStore& store, const QString& firm);
/// The same where another option of the profile chooses between the name and the id.
QString FirmShownName(const TVynStore& store, const QString& firm, bool byName);
QString UserShownName(const TVynStore& store, const QString& user);

/// The set's default for the dialog's current board; Empty without one.
Variant ValueSetDefault(const TdlgBaseTE& dialog, const TValueSet* valueSet);
/// Whether a value that the dialog shows may join the set's list for the current board, where the user's data sets
/// are in use and writable.
bool MayExtendValueSet(const TdlgBaseTE& dialog, const TValueSet* valueSet);
/// Includes the key in the set's list for the current board, when the list exists and lacks it, and tells of the
/// change. True when it was included.
bool ExtendValueSet(TdlgBaseTE& dialog, TValueSet* valueSet, const QString& key);

}  // namespace salvent
