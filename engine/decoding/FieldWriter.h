#pragma once

#include <string_view>

#include "engine/model/KelmaField.h"
#include "engine/securities/SecurityAttributes.h"

namespace salvent {

/// Decodes the trimmed text of a field into its column of a row that isn't in the table yet.
void WriteNewField(TVynRecord& row, const TKelmaField& field, std::string_view text, const TKelmaSecurityProps& props);
/// WriteNewField as the field's type and its column's make it: chosen once for a reply, instead of at each row.
using TNewFieldWriter = void (*)(TVynRecord& row, const TKelmaField& field, std::string_view text,
                                 const TKelmaSecurityProps& props);
TNewFieldWriter NewFieldWriter(const TKelmaField& field);
/// The same for a row being edited, whose keys stay and whose change columns follow.
void UpdateField(TVynRecord& row, const TKelmaField& field, std::string_view text, const TKelmaSecurityProps& props);

}  // namespace salvent
