#pragma once

#include <optional>

#include <QFont>
#include <QString>

class QWidget;

namespace salvent {

/// Asks for a font, starting on `font` as it shows, in its weight and slant; nothing when the user cancels.
std::optional<QFont> ChooseFont(QWidget* parent, const QString& caption, const QFont& font);

}  // namespace salvent
