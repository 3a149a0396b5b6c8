#pragma once

#include <QStringList>

#include "foundation/xml/XmlObjects.h"

// Options are child elements of one node, each named after its option and holding the value as its text.
namespace salvent {

/// An option whose element is missing or can't be read keeps its value: a damaged file never stops a logon.
void LoadOptionValues(const TXmlNode& node, const TPublished& options);

/// Other children of the node stay.
void SaveOptionValues(const TXmlNode& node, const TPublished& options);

/// Removes the elements of the named options that are at their defaults.
void DropDefaultOptions(const TXmlNode& node, const TPublished& defaults, const QStringList& names);

}  // namespace salvent
