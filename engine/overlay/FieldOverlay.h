#pragma once

#include "engine/model/KelmaField.h"
#include "platform/Xml.h"

// What the "Field" elements of an overlay do.
namespace salvent {

/// Changes a field of the engine.
void ConfigureField(TKelmaField& field, const TXmlNode& node);
/// Adds a field to a table that only the terminal has.
void CreateField(TKelmaMessage& table, const TXmlNode& node);
/// Adds a copy of a field of the table's base table.
void DeriveField(TKelmaMessage& table, const TXmlNode& node);

/// Applies "SecCode", "SecBoard" and "ValueSet", which a "Lookup" may also set for its source.
void ConfigureRoles(TKelmaField& field, const TXmlNode& node);

}  // namespace salvent
