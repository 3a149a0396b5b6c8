#pragma once

#include "engine/model/KelmaMessage.h"

// The attributes that several kinds of overlay element have.
namespace salvent {

/// Whether the element is to be passed over, instead of failing, when it doesn't fit the engine's interface.
bool IsOptional(const TXmlNode& node);
/// The attribute in the user's language.
QString LocalizedAttr(const TXmlNode& node, const char* name, const QString& fallback = {});
/// Whether the user's language is written in Latin letters.
bool ShowsLatinTexts();

/// Whether the interface has all that the element's "Requires" lists: fields of this table, or "TABLE.FIELD", or
/// "TABLE.". False for an absent element.
bool CheckRequires(const TKelmaMessage& table, const TXmlNode& node);

/// The type with that name without its prefix. Throws for an unknown one.
TTEFieldType ParseFieldType(const QString& name, const TKelmaMessage& table, const QString& field);
int DefaultFieldSize(TTEFieldType type);

/// Reads "false", "true" or "admin"; the fallback is for an empty text.
TVynVisibility ParseVisibility(const QString& text, TVynVisibility fallback, const TKelmaMessage& table,
                               const QString& field);
[[noreturn]] void ThrowBadVisibility(const QString& text, const TKelmaMessage& table, const QString& field,
                                     const QString& source);
[[noreturn]] void ThrowModifierNotAllowed(const QString& modifier, const TKelmaMessage& table, const QString& field,
                                          const QString& source);

/// Applies "Alias" and "Rename" to an item of the list, and returns whether it was renamed.
template <class T>
bool ConfigureAlias(T& item, const TKelmaList<T>& list, const TXmlNode& node) {
  item.Alias = node.GetAttr("Alias");
  if (!node.GetBoolAttr("Rename")) return false;
  if (item.Alias.isEmpty()) {
    throw EQELError(Format("Rename requires \"Alias\" attribute for %s.%s", list.OwnerName(), item.Name),
                    "TKelmaField.Configure");
  }
  list.CheckRename(item, item.Alias);
  item.Name = item.Alias;
  return true;
}

}  // namespace salvent
