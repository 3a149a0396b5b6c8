#pragma once

#include <vector>

#include <QStringList>

#include "platform/FlagSet.h"
#include "store/VynFwd.h"

namespace salvent {

enum class TColumnMapOption {
  cmShowReference,    ///< Takes lookup columns beside their keys.
  cmLookupKeySuffix,  ///< Marks the captions of lookup keys.
};
using enum TColumnMapOption;
using TColumnMapOptions = FlagSet<TColumnMapOption>;

struct TColumnMapEntry {
  TVynColumn* Column;
  QString Caption;
};

/// The columns named in `fields`, where blank entries and those beginning with ";" are skipped and an unknown name
/// throws. Without fields: the visible columns that aren't `hidden`, in the order in which the table was built.
/// A visible lookup column stands for its key. `naming` holds name=caption pairs.
std::vector<TColumnMapEntry> BuildColumnMap(const TVynTable& source, const QStringList& fields,
                                            const QStringList& hidden = {}, const QStringList& naming = {},
                                            TColumnMapOptions options = {});

/// The caption from `naming`, else the display label.
QString ColumnCaption(const TVynColumn& column, const QStringList& naming, bool markLookupKey);

}  // namespace salvent
