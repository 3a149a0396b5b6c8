#pragma once

#include <vector>

#include <QRgb>
#include <QString>

namespace salvent {

/// The opaque colours that have a name, in the order of their names.
std::vector<QRgb> StandardColors();
/// A standard colour's name, or "#AARRGGBB", as files keep it.
QString ColorToString(QRgb color);
/// The colour as the user reads it: a standard colour's name in the language of the moment, else as ColorToString.
QString ColorCaption(QRgb color);
/// Also reads "clRed", "claRed", "#RRGGBB", "#RGB" and blue-green-red integers. Throws EConvertError.
QRgb StringToColor(const QString& text);

}  // namespace salvent
