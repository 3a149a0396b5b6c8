#pragma once

#include <QColor>
#include <QString>

#include "platform/Variant.h"
#include "store/VynFwd.h"

class QDateTimeEdit;
class QWidget;

// What the parameter frames do with their controls.
namespace salvent {

class TKelmaNumberEdit;
class TVynParam;

/// Shows a value; Empty and Null, and with `clearIfZero` a zero, empty the edit.
void InitNumberEdit(TKelmaNumberEdit* edit, const Variant& value, bool clearIfZero = false);
/// Shows the value's time of day, or else the default's unless that is negative. The edit always signals a change.
void InitTimeEdit(QDateTimeEdit* edit, const Variant& value, TDateTime defaultTime = -1);

/// Mends a value that is no multiple of the edit's increment: empties the edit or, with `round`, takes the multiple
/// toward zero, or with `up` too the one away from it.
void NormalizePrice(TKelmaNumberEdit* edit, bool round, bool up);
/// Whether the price is on the security's step, or the user wants to send it all the same.
bool IsPriceMinStepMultiple(QWidget* form, TKelmaNumberEdit* edit, const TVynRecord* secRow, bool official);
/// Gives an edit of the default length that of the engine's prices.
void SetPriceMaxLength(TKelmaNumberEdit* edit);
/// The currency of the security's `column` as written after an amount. English writes its name ("5,000 US dollar");
/// a language whose names change with the number before them writes the code ("5,000 USD").
QString CurrencyAfterAmount(const TVynRecord& secRow, const QString& column = "FACEUNIT");

// `choices` has the code of no selection, and then one for each radio button of the group: " BS".

/// Checks the button of the parameter's first character, or else the one at `defaultIndex`. `param` may be null.
void SetupRadioGroup(QWidget* group, const QString& choices, const TVynParam* param, int defaultIndex = 0);
QChar CheckedChoice(const QWidget* group, const QString& choices);
/// -1 when none is checked.
int CheckedRadioButton(const QWidget* group);
/// 0 when none is enabled.
int FirstEnabledRadioButton(const QWidget* group);

/// The background of a dialog that has no direction.
inline constexpr QColor NeutralEntryColor{0xF5, 0xF5, 0xF5};
/// The colour of computed values and of links.
inline constexpr QColor NavyColor{0x00, 0x00, 0x80};
/// The user's background for the direction "B" or "S".
QColor EntryColor(QChar direction, const QColor& fallback = NeutralEntryColor);
/// The colour of information texts.
QColor InfoFontColor();

}  // namespace salvent
