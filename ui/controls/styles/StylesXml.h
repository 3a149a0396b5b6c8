#pragma once

#include <QRgb>
#include <QString>

#include "platform/Xml.h"

// Style sets as they stand in desktop layouts and column templates. Only what the user has changed is stored.
namespace salvent {

class TKelmaStyles;

/// A standard colour's name, or "#AARRGGBB".
QString ColorToString(QRgb color);
/// Also reads "clRed", "#RRGGBB", "#RGB" and blue-green-red integers. Throws EConvertError.
QRgb StringToColor(const QString& text);

/// Replaces everything in the node.
void SaveStyles(TXmlNode node, const TKelmaStyles& styles);
/// Reports exactly one change. A bad colour throws EConvertError and leaves the styles as they were.
void LoadStyles(const TXmlNode& node, TKelmaStyles& styles);

}  // namespace salvent
