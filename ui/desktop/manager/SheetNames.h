#pragma once

#include <QString>

#include "foundation/translation/Texts.h"
#include "platform/Xml.h"

namespace salvent {

class TMDIBoard;
class TMDILayer;

inline constexpr TText DefaultSheetName{"DefaultSheetName", "Default"};
inline constexpr TText AlwaysOnTopSheet{"SheetConsts", "AlwaysOnTopSheet", "[ On top of all sheets ]"};
inline constexpr TText SheetLimit{"SheetConsts", "SheetLimit", "No more sheets allowed"};
inline constexpr TText SheetCantBeRenamed{"SheetConsts", "DupSheetName",
                                          "Sheet with the name specified already exists"};

/// Makes one blank of every run of blanks and no-break spaces.
QString NormalizeName(QString name);
/// Whether no sheet of the board but `layer`, which may be null, has that name, however it is spaced and capitalised.
bool CanSheetBeRenamed(const TMDIBoard& board, const TMDILayer* layer, const QString& name);
/// The name itself, or the first free one of "name (1)", "name (2)" and so on.
QString GetUniqueSheetName(const TMDIBoard& board, const TMDILayer* layer, const QString& name);

/// A caption without the count of records that leads it: "12 - Orders" gives "Orders". The count that a table window
/// adds after its caption is left out of the frame's UncountedCaption.
QString StripRecordCount(QString caption);
/// A text that a menu item or a button shows as it is, with no mnemonic.
QString EscapeMnemonics(QString text);

/// The name of a sheet that the terminal names, from its English name, in the language of the moment.
QString SuppliedSheetName(const QString& english);
/// The desktops and sheets that come with the program name their sheets in English, and the user sees them in the
/// language of each start, until the user renames them: marks each sheet's name as supplied.
TXmlNode WithSuppliedSheetNames(TXmlNode layout);

}  // namespace salvent
