#pragma once

#include "platform/Xml.h"

// Style sets as they stand in desktop layouts and column templates. Only what the user has changed is stored.
namespace salvent {

class TKelmaStyles;

/// Replaces everything in the node.
void SaveStyles(const TXmlNode& node, const TKelmaStyles& styles);
/// Reports exactly one change. A bad colour throws EConvertError and leaves the styles as they were.
void LoadStyles(const TXmlNode& node, TKelmaStyles& styles);

}  // namespace salvent
