#pragma once

#include <memory>

#include <QString>

#include "engine/model/KelmaFwd.h"
#include "store/VynFwd.h"

namespace salvent {

/// The renderer that an overlay names for a column of the message's table, perhaps with arguments: "Balance(QTY)".
/// Throws EQELError for an unknown one, unless the program has no renderers at all.
std::shared_ptr<IVynRender> GetRendererByName(TKelmaMessage& message, TVynColumn* column, const QString& spec);

/// The name and the text between the parentheses of "Name(text)", both trimmed; any other text is a name alone.
std::pair<QString, QString> SplitCall(const QString& text);

}  // namespace salvent
